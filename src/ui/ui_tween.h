/*
 * Holds the settings, state and interface of an element that animates one property in and out.
 * Each kind of property has three stored values, and the private Value enum says which of them
 * Begin, Animate, Apply and Snap are to use. Member functions act on one element, while the static
 * ones act on the active elements with a given id. The state flags change with Show, Hide, the Set
 * methods and the end of a tween.
 */
#pragma once

#include <string>

#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "services/tween/ease.h"
#include "services/tween/tween.h"

namespace engine {
// Only pointers and Refs to these classes appear here, so declaring them is enough.
class Billboard;
class Graphic;
class RectTransform;
}  // namespace engine

/// Shows and hides one interface element by animating one of its properties between a
/// show-start, a show-target and a hide value. Elements are addressed by their id, `tweenName`.
class UITween : public engine::Component {
public:
    // Begin and Snap test for the range 0 to 4 by number, so a new kind needs those tests widened
    // too.
    enum class UITweenType { uiPosition = 0, uiScale = 1, uiRotate = 2, uiRectTransfrom = 3, uiColor = 4 };

    UITweenType tweenType = UITweenType::uiPosition;
    std::string tweenName;
    float showTime = 0.5f;    ///< Seconds.
    float hideTime = 0.5f;    ///< Seconds.
    float showDelayTime = 0;  ///< Seconds.
    float hideDelayTime = 0;  ///< Seconds.
    tween::Ease showEase = tween::Ease::Linear;
    // When true, showAnimationCurve takes the place of showEase; the hide side works the same way.
    bool useShowAnmation = false;
    bool useHideAnmation = false;
    engine::AnimationCurve showAnimationCurve;
    engine::AnimationCurve hideAnimationgCurve;
    tween::Ease hideEase = tween::Ease::Linear;
    // Covers the tween, the delayed message and the delay before a follow-up, which keeps them on
    // one clock.
    bool ignoreTimeScale = true;
    int showLoopTime = 1;
    tween::LoopType showLoopType = tween::LoopType::Restart;
    int hideLoopTime = 1;
    tween::LoopType hideLoopType = tween::LoopType::Restart;
    bool autoPlay = false;
    bool autoPlayThisID = false;
    bool isTweening = false;
    // The motion then starts where the element stands, and the start value is not applied.
    bool isRelated = false;
    // Read only for uiPosition, as isSprite is only for uiColor.
    bool isTransfromPosition = false;
    bool isSprite = false;
    bool isShow = false;
    bool isHide = false;
    // While false, the follow-up ids and delays below have no effect.
    bool useTweenOverCall = false;
    // An empty id starts nothing.
    std::string ShowOverNextIDToPlayer;
    std::string HideOverNextIDToPlayer;
    float ShowOverNextIDToPlayerDelay = 0;
    float HideOverNextIDToPlayerDelay = 0;
    bool showOverIsUseShow = true;
    bool HideOverIsUseShow = true;
    // Only the group that matches tweenType is used. Positions are anchored, or local if
    // isTransfromPosition is set or there is no rect.
    engine::Vec3 showStartPosition{0}, showTargetPosition{0}, hidePosition{0};
    engine::Vec3 showStartAngle{0}, showTargetAngle{0}, hideAngle{0};
    engine::Vec3 showStartScale{0}, showTargetScale{0}, hideScale{0};
    engine::Vec2 showStartSize{0}, showTargetSize{0}, hideSize{0};
    // Alpha is 0 by default, so a uiColor element with untouched colours becomes fully
    // transparent.
    engine::Color showStartColor{0, 0, 0, 0}, showTargetColor{0, 0, 0, 0}, hideColor{0, 0, 0, 0};
    engine::Ref<UITween> saveInPlay;

    static void ShowTween(const std::string& id);
    static void HideTween(const std::string& id);
    static void SetTweenShow(const std::string& id);
    static void SetTweenTarget(const std::string& id);
    static void SetTweenHide(const std::string& id);
    static bool GetIsTweening(const std::string& id);

    void Show();
    void Hide();
    void SetShow();
    void SetTarget();
    void SetHide();
    void TweenOver();
    void ShowOverPlayNextTween();
    void HideOverPlayNextTween();
    void ShowUIByName();
    void HideUIByName();

    engine::RectTransform* GetRectTrandform();
    engine::Graphic* GetImage();
    engine::Billboard* GetSpriteRender();

    static void Describe(engine::Type<UITween>& type);

    void OnCreate() override;
    void Start() override;

private:
    enum class Value { ShowStart, ShowTarget, Hide };
    // The settings of one direction. Begin fills it by position, so the order of the fields must
    // not change alone.
    struct Motion {
        float duration, delay;
        int loops;
        tween::LoopType loopType;
        bool useCurve;
        tween::Ease ease;
        // Points at a curve inside the component and is read only when useCurve is true.
        const engine::AnimationCurve* curve;
    };
    static void ForEach(const std::string& id, void (UITween::*op)());
    void Begin(bool show);
    void Apply(Value which);
    void Animate(Value from, Value to, const Motion& motion);
    void Snap(Value which);
    const engine::Entity* AnimatedTarget();
    void SendLater(float delay, const char* message);

    // Both are filled on first use by their getters, so go through those.
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Graphic> image;
};
