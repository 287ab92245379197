/*
 * Declares components that begin a tween when they start and can be stopped or restarted through
 * StartTween and EndTween. The text and colour ones hold a float that the tween moves and Refresh
 * displays; the others hold only settings and write to the rectangle directly. Position and scale
 * share their logic in RectVectorAnimation and differ only in the property that Read and Write
 * reach. Delay, duration, ease, loop settings and end value are handed over by StartTween, so a
 * change to them needs a new start.
 */
#pragma once

#include <string>

#include "engine/core/gradient.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "services/tween/tween.h"

namespace engine {
class Graphic;
class RectTransform;
class Text;
}  // namespace engine

/// How a rotation tween turns.
enum class RotateMode { Fast = 0, FastBeyond360 = 1, WorldAxisAdd = 2, LocalAxisAdd = 3 };

template <>
struct engine::EnumNames<RotateMode> {
    // Listed in the order of the enumerators' values, so a change to one list must be made in the
    // other: 2 is WorldAxisAdd in both.
    static constexpr const char* names[] = {"Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd"};
};

/// Types a text out, character by character.
class TextAnimation : public engine::Component {
public:
    float delay = 0;
    engine::Ref<engine::Text> item;
    std::string tipInfo;
    // A float so that it can be tweened; Refresh drops the fraction.
    float currentLength = 0;
    float duration = 1;
    // startValue and endValue are text lengths. With both left at 0 nothing is shown; an endValue
    // of 5 types out the first five characters.
    float startValue = 0;
    float endValue = 0;
    tween::Ease easeType = tween::Ease::Linear;
    int loopCount = -1;
    tween::LoopType loopType = tween::LoopType::Restart;

    void StartTween();
    void EndTween();
    static void Describe(engine::Type<TextAnimation>& type);
    void Start() override { StartTween(); }
    void OnDestroy() override { EndTween(); }

    /// Shows what the tweened value stands for.
    void Refresh();
};

/// Turns a rectangle's local Euler angles between two values.
class RotationAnimation : public engine::Component {
public:
    float delay = 0;
    float duration = 1;
    engine::Ref<engine::RectTransform> item;
    engine::Vec3 startValue{0};
    // The final angles in degrees for the two Fast modes, but a turn added to startValue for the
    // two Add modes.
    engine::Vec3 endValue{0};
    RotateMode rotateMode = RotateMode::Fast;
    tween::Ease easeType = tween::Ease::Linear;
    int loopCount = -1;
    tween::LoopType loopType = tween::LoopType::Restart;

    void StartTween();
    void EndTween();
    static void Describe(engine::Type<RotationAnimation>& type);
    void Start() override { StartTween(); }
    void OnDestroy() override { EndTween(); }
};

/// Loops one vector property of a rectangle between two values.
class RectVectorAnimation : public engine::Component {
public:
    float delay = 0;
    float duration = 1;
    engine::Ref<engine::RectTransform> item;
    engine::Vec3 startValue{0};
    engine::Vec3 endValue{0};
    tween::Ease easeType = tween::Ease::Linear;
    int loopCount = -1;
    tween::LoopType loopType = tween::LoopType::Restart;

    void StartTween();
    void EndTween();
    static void Describe(engine::Type<RectVectorAnimation>& type);
    void Start() override { StartTween(); }
    void OnDestroy() override { EndTween(); }

protected:
    // Read and Write must reach the same property: StartTween puts the start value in through
    // Write, and the tween gets it back through Read.
    virtual engine::Vec3 Read(const engine::RectTransform& r) const = 0;
    virtual void Write(engine::RectTransform& r, const engine::Vec3& v) const = 0;
};

/// Moves a rectangle's anchored position between two values.
class AnchorPositionAnimation : public RectVectorAnimation {
public:
    static void Describe(engine::Type<AnchorPositionAnimation>& type);

protected:
    engine::Vec3 Read(const engine::RectTransform& r) const override;
    void Write(engine::RectTransform& r, const engine::Vec3& v) const override;
};

/// Scales a rectangle between two values.
class ScaleAnimation : public RectVectorAnimation {
public:
    static void Describe(engine::Type<ScaleAnimation>& type);

protected:
    engine::Vec3 Read(const engine::RectTransform& r) const override;
    void Write(engine::RectTransform& r, const engine::Vec3& v) const override;
};

/// Runs a graphic's colour along a gradient.
class ColorAniamtion : public engine::Component {
public:
    float delay = 0;
    float duration = 1;
    engine::Ref<engine::Graphic> item;
    // Position on colorGradient. StartTween resets it to startValue, and the running tween
    // overwrites it.
    float currentValue = 0;
    float startValue = 0;
    float endValue = 1;
    tween::Ease easeType = tween::Ease::Linear;
    int loopCount = -1;
    tween::LoopType loopType = tween::LoopType::Restart;
    engine::Gradient colorGradient;

    void StartTween();
    void EndTween();
    static void Describe(engine::Type<ColorAniamtion>& type);
    void Start() override { StartTween(); }

    /// Shows what the tweened value stands for.
    void Refresh();
};
