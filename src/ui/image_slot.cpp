/*
 * Drives the gauge in two steps. FreshInfo turns a value into targetPercent, a level from 0 to 1,
 * and moves the target fill and pole there at once; Update then walks currentPercent towards it,
 * and FreshPercentInfo redraws whatever follows the shown level. Init stores the maximum before
 * calling FreshInfo, which divides by it. Widget and tween references are tested before use, so a
 * gauge may be built from just some of them.
 */
#include "ui/image_slot.h"

#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"
#include "ui/ui_tween.h"

void ImageSlot::Init(float max, float target) {
    currentSlot = 0;
    maxSlot = max;
    targetSlot = target;
    // A target of 3 against a maximum of 10 fills this image to 0.3. FreshInfo leaves it alone, so
    // a new target needs another Init.
    if (targetMaxImage) targetMaxImage->SetFillAmount(max != 0 ? target / max : 0.0f);
    FreshInfo(0, true);
}

void ImageSlot::FreshInfo(float currentValue, bool refreshImmediately) {
    currentSlot = currentValue;
    // A maximum of 0 reads as an empty gauge rather than a division by zero.
    targetPercent = maxSlot != 0 ? engine::Clamp01(currentValue / maxSlot) : 0.0f;
    if (currentTargetImage) currentTargetImage->SetFillAmount(targetPercent);
    if (targetPoleImage) targetPoleImage->GetTransform().SetLocalPosition(PoleAt(targetPercent));
    // An immediate refresh makes both levels equal, so the next Update finds nothing to move.
    if (refreshImmediately) {
        currentPercent = targetPercent;
        FreshPercentInfo();
    }
}

engine::Vec3 ImageSlot::PoleAt(float level) const {
    return engine::Lerp(targetPoleStartLocalPosition, targetPoleEndLocalPosition, level);
}

std::string ImageSlot::Number(float v) const { return engine::Format("{0:" + strFormat + "}", v); }

void ImageSlot::FreshPercentInfo() {
    if (text) {
        // The first flag set wins, in the order percent, current, total. Apart from percent, the
        // text prints raw values: 12 against a maximum of 10 reads 12 while the fill stops at 1.
        std::string s;
        if (onlyShowPercent)
            s = Number(currentPercent) + trail;
        else if (onlyShowCurrent)
            s = Number(currentSlot) + trail;
        else if (onlyShowTotal)
            s = Number(targetSlot) + trail;
        else
            s = head + Number(currentSlot) + middle + Number(targetSlot) + trail;
        text->SetText(s);
    }
    if (currentImage) currentImage->SetFillAmount(currentPercent);
    if (currentPoleImage) currentPoleImage->GetTransform().SetLocalPosition(PoleAt(currentPercent));
    if (colorChangeImage) colorChangeImage->SetColor(engine::Lerp(normalColor, warningColor, currentPercent));
    // The Euler angles are blended before the conversion, so a pointer going from 0 to 270 degrees
    // passes 135 at level 0.5 instead of taking the shorter way round.
    if (rotationPointer)
        rotationPointer->SetLocalRotation(engine::EulerToQuat(
            engine::Lerp(targetRotationPointerStartRotation, targetRotationPointerEndRotation, currentPercent)));
}

void ImageSlot::Update() {
    // Tests the level as the last frame left it, and does so before the early return, so the
    // warning countdown goes on while the gauge is at rest.
    ToggleWarning(currentPercent >= warningFillValue.x && currentPercent <= warningFillValue.y);
    if (currentPercent == targetPercent) {
        ToggleFillTweening(upFillTweening, false);
        ToggleFillTweening(downFillTweening, false);
        return;
    }
    float dt = GetEngine().GetClock().DeltaTime();
    // The step is a share of the gauge, not a number of slots: a speed of 0.5 over 0.02 seconds
    // moves it by 0.01. MoveTowards does not overshoot, which lets the equality test above
    // succeed.
    currentPercent = engine::MoveTowards(currentPercent, targetPercent, maxDelataSpeed * dt);
    FreshPercentInfo();
    ToggleFillTweening(currentPercent > targetPercent ? downFillTweening : upFillTweening, true);
}

// The isTweening tests make this fit for calling every frame: a running tween is not restarted and
// a stopped one is not hidden again.
void ImageSlot::ToggleFillTweening(const std::vector<engine::Ref<UITween>>& tweens, bool on) {
    for (const auto& t : tweens) {
        if (!t) continue;
        if (on && !t->isTweening) t->Show();
        if (!on && t->isTweening) t->SetHide();
    }
}

void ImageSlot::ToggleWarning(bool inside) {
    if (!warningImage) return;
    auto& t = warningImage->GetTransform();
    if (!inside) {
        if (t.LocalScale() != engine::Vec3(0)) t.SetLocalScale(engine::Vec3(0));
        return;
    }
    if (t.LocalScale() != engine::Vec3(1)) t.SetLocalScale(engine::Vec3(1));
    if (warningTimeLeft <= 0) return;
    warningTimeLeft -= GetEngine().GetClock().DeltaTime();
    if (warningTimeLeft <= 0 && warningTween && !warningTween->isTweening) warningTween->Show();
}

void ImageSlot::Describe(engine::Type<ImageSlot>& type) {
    type.Field("head", &ImageSlot::head)
        .Field("middle", &ImageSlot::middle)
        .Field("trail", &ImageSlot::trail)
        .Field("onlyShowPercent", &ImageSlot::onlyShowPercent)
        .Field("onlyShowTotal", &ImageSlot::onlyShowTotal)
        .Field("onlyShowCurrent", &ImageSlot::onlyShowCurrent)
        .Field("text", &ImageSlot::text)
        .Field("strFormat", &ImageSlot::strFormat)
        .Field("maxSlot", &ImageSlot::maxSlot)
        .Field("targetSlot", &ImageSlot::targetSlot)
        .Field("currentSlot", &ImageSlot::currentSlot)
        .Field("currentImage", &ImageSlot::currentImage)
        .Field("currentTargetImage", &ImageSlot::currentTargetImage)
        .Field("targetMaxImage", &ImageSlot::targetMaxImage)
        .Field("colorChangeImage", &ImageSlot::colorChangeImage)
        .Field("normalColor", &ImageSlot::normalColor)
        .Field("warningColor", &ImageSlot::warningColor)
        .Field("targetPercent", &ImageSlot::targetPercent)
        .Field("currentPercent", &ImageSlot::currentPercent)
        .Field("targetPoleImage", &ImageSlot::targetPoleImage)
        .Field("currentPoleImage", &ImageSlot::currentPoleImage)
        .Field("targetPoleStartLocalPosition", &ImageSlot::targetPoleStartLocalPosition)
        .Field("targetPoleEndLocalPosition", &ImageSlot::targetPoleEndLocalPosition)
        .Field("rotationPointer", &ImageSlot::rotationPointer)
        .Field("targetRotationPointerStartRotation", &ImageSlot::targetRotationPointerStartRotation)
        .Field("targetRotationPointerEndRotation", &ImageSlot::targetRotationPointerEndRotation)
        .Field("warningImage", &ImageSlot::warningImage)
        .Field("warningTimeLeft", &ImageSlot::warningTimeLeft)
        .Field("warningTween", &ImageSlot::warningTween)
        .Field("warningFillValue", &ImageSlot::warningFillValue)
        .Field("maxDelataSpeed", &ImageSlot::maxDelataSpeed)
        .Field("upFillTweening", &ImageSlot::upFillTweening)
        .Field("downFillTweening", &ImageSlot::downFillTweening)
        .Method("Init", &ImageSlot::Init)
        .Method("FreshInfo", &ImageSlot::FreshInfo)
        .Method("FreshPercentInfo", &ImageSlot::FreshPercentInfo)
        .Method("ToggleWarning", &ImageSlot::ToggleWarning);
}
