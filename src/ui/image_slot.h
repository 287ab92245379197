#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class UITween;

/// A gauge: a value against a maximum and a target, shown as fills, marker poles, a colour, a
/// pointer and a text such as 3/10t. The shown level moves towards the value at a bounded speed;
/// tweens run while it rises or falls, and a warning shows inside a band of levels.
class ImageSlot : public engine::Component {
public:
    std::string head;
    std::string middle = "/";
    std::string trail = "t";
    bool onlyShowPercent = false;
    bool onlyShowTotal = false;
    bool onlyShowCurrent = false;
    engine::Ref<engine::Text> text;
    std::string strFormat = "f0";
    float maxSlot = 0;
    float targetSlot = 0;
    float currentSlot = 0;
    engine::Ref<engine::Image> currentImage;
    engine::Ref<engine::Image> currentTargetImage;
    engine::Ref<engine::Image> targetMaxImage;
    engine::Ref<engine::Image> colorChangeImage;
    engine::Color normalColor;
    engine::Color warningColor;
    float targetPercent = 0;
    float currentPercent = -1;
    engine::Ref<engine::Image> targetPoleImage;
    engine::Ref<engine::Image> currentPoleImage;
    engine::Vec3 targetPoleStartLocalPosition{0};
    engine::Vec3 targetPoleEndLocalPosition{0};
    engine::Ref<engine::Transform> rotationPointer;
    engine::Vec3 targetRotationPointerStartRotation{0};  ///< Euler degrees at level 0.
    engine::Vec3 targetRotationPointerEndRotation{0};    ///< Euler degrees at level 1.
    engine::Ref<engine::Image> warningImage;
    float warningTimeLeft = 2;  ///< Seconds inside the band before the warning tween plays.
    engine::Ref<UITween> warningTween;
    engine::Vec2 warningFillValue{0};  ///< The band (low, high) of the shown level, inclusive.
    float maxDelataSpeed = 100;        ///< Levels a second.
    std::vector<engine::Ref<UITween>> upFillTweening;
    std::vector<engine::Ref<UITween>> downFillTweening;

    void Init(float max, float target);
    void FreshInfo(float currentValue, bool refreshImmediately);
    void FreshPercentInfo();
    void ToggleWarning(bool inside);
    static void ToggleFillTweening(const std::vector<engine::Ref<UITween>>& tweens, bool on);

    static void Describe(engine::Type<ImageSlot>& type);
    void Update() override;

private:
    std::string Number(float v) const;
    engine::Vec3 PoleAt(float level) const;
};
