/*
 * Runs the popup that follows a capture and the gallery button that counts kept pictures.
 * ShowWithCheck loads the picture and brings the popup up; from there either the countdown in
 * Update or one of the two buttons starts a set of tweens. Those end in EndAnimation, which raises
 * the count for a kept picture, closes the popup through Hide(true) and puts the rest pose back
 * for the next one. Hide(true) is also where the manager is unlocked, so further captures depend
 * on reaching it. The button's count is shared by the whole run and mirrored in the settings
 * store.
 */
#include "screenshots/mobile_screenshot_auto_show.h"

#include <algorithm>
#include <filesystem>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "screenshots/mobile_screenshot_manager.h"
#include "screenshots/mobile_screenshot_scroll_view.h"
#include "services/tween/tween.h"
#include "shell/time_manager.h"

// Reachable by name: MobileScreenshotAutoShow.SaveCurrentScreenshot and
// DiscardCurrentScreenshot (its two buttons); MobileScreenshotBrowerButton.ShowScreenshotBrowser
// and ShowScreenshotBrowserWithIndex.

namespace MobileScreenshot {

namespace {

constexpr float kFlightPause = 0.2f;     ///< Seconds between the first phase and the flight.
constexpr float kFadeStepLimit = 0.02f;  ///< Seconds: the auto-hide fade never jumps further a frame.
// Share of the first phase's scale left when the flight ends: at a scale of 0.25 the picture lands
// at 0.25 * 0.125 = 0.03125.
constexpr float kFlightEndShrink = 0.125f;
// Also the floor of the upper bound in the clamp that uses it, so the bounds stay in order even if
// maxAnimationLocalScale is set lower.
constexpr float kMinFlightScale = 0.01f;
constexpr float kDotHideTime = 0.2f;  ///< Seconds.
constexpr float kDotShowTime = 0.5f;  ///< Seconds.
constexpr float kDotPulseScale = 1.2f;
constexpr float kDotPulseTime = 0.2f;  ///< Seconds, each way.

float UnscaledDelta() { return engine::Engine::Current().GetClock().UnscaledDeltaTime(); }

tween::Service& Tweens() { return tween::Service::Get(); }

}  // namespace

// ---- The popup ----

void MobileScreenshotAutoShow::Start() {
    // The rest pose is recorded here because the tweens move, scale and turn the root itself, and
    // EndAnimation needs something to return to. In auto-hide mode the rest position is zero,
    // whatever the scene says.
    if (animationRoot) {
        initLocalPosition = animationRoot->LocalPosition();
        initLocalScale = animationRoot->LocalScale();
        if (autoHide) {
            initLocalPosition = engine::Vec3(0);
            animationRoot->SetLocalPosition(engine::Vec3(0));
        }
    }
    if (bgMask) initBgMaskColor = bgMask->color;
}

// False leaves the popup as it was, and the caller must then unlock the manager itself. True means
// the popup has the picture, and the unlocking waits for Hide(true).
bool MobileScreenshotAutoShow::ShowWithCheck(const ScreenshotData::Ptr& data) {
    // Looked up at a capture rather than in Start, since the button registers itself only in its
    // own Start, which may run later.
    if (!browerButton)
        browerButton = engine::Ref<MobileScreenshotBrowerButton>(MobileScreenshotBrowerButton::Instance());
    if (!enableAutoShow || ScreenshotData::IsNullOrEmpty(data)) return false;
    if (delayShow > 0) {
        // The delayed call holds a reference and tests it, because the popup may be gone when the
        // delay ends.
        engine::Ref<engine::SceneObject> self(&Object());
        Tweens().DelayedCall(delayShow, [self] {
            if (self) self->SetActive(true);
        });
    } else {
        Object().SetActive(true);
    }
    // The previous Hide(true) left the alpha at 0, so without this a second picture would be
    // invisible.
    if (canvasGroup) canvasGroup->alpha = 1;
    if (showElement) showElement->Load(data);
    intervalLeft = autoHideShowDuration;
    if (autoHide) {
        // With the default of 2 seconds the picture stands for 4. The buttons are hidden at each
        // show because EndAnimation switches them on again.
        intervalLeft = 2 * autoHideShowDuration;
        for (auto& b : buttons)
            if (b) b->SetActive(false);
    }
    return true;
}

// Auto-hide runs in phases on intervalLeft. Above 0 it counts down in real time, and the frame
// that crosses 0 calls Hide(false) once, which starts the flight. In later frames the canvas
// fades, and an alpha of 0 closes the popup. Without auto-hide, only the time hold is kept up
// here.
void MobileScreenshotAutoShow::Update() {
    // A hold rather than a scale of its own: when the popup goes, the scale the game asked for
    // meanwhile (0 under a result panel that opened behind it) stands, not a 1 over it.
    if (setTimeScale) TimeManager::FreezeTime(Object());
    if (!autoHide) return;
    if (intervalLeft > 0) {
        intervalLeft -= UnscaledDelta();
        if (intervalLeft <= 0) Hide(false);
        return;
    }
    if (!canvasGroup) return;
    if (canvasGroup->alpha <= 0) {
        Hide(true);
        return;
    }
    // The limit keeps one slow frame from ending the fade at once: with the default 0.5 seconds a
    // frame takes at most 0.02 / 0.5 = 0.04 of the alpha, so the fade needs about 25 frames or
    // more.
    canvasGroup->alpha -= std::clamp(UnscaledDelta(), 0.0f, kFadeStepLimit) / hideTweenDuration;
}

// With true the popup closes at once: object off, time hold released, manager unlocked so that the
// next capture can start. With false in auto-hide mode the picture is kept and flies off first,
// and the closing follows from there.
void MobileScreenshotAutoShow::Hide(bool withoutTween) {
    if (withoutTween) {
        if (canvasGroup) canvasGroup->alpha = 0;
        Object().SetActive(false);
        if (setTimeScale) TimeManager::UnFreezeTime(Object());
        if (auto* manager = MobileScreenshotManager::Instance()) manager->UnlockScreenshotProcess();
    } else if (autoHide) {
        BeginSaveAnimation();
    } else {
        intervalLeft = -1;
    }
}

void MobileScreenshotAutoShow::SaveCurrentScreenshot() { BeginSaveAnimation(); }

void MobileScreenshotAutoShow::DiscardCurrentScreenshot() {
    if (showElement && showElement->data && !showElement->data->path.empty()) {
        // The error code form does not throw, so a failed removal is logged and the popup still
        // slides away. A file that is already gone is no error.
        std::error_code ec;
        std::filesystem::remove(showElement->data->path, ec);
        if (ec) engine::LogError("Discard Screenshot Error : " + ec.message());
    }
    // False keeps the discarded picture out of the gallery button's count.
    BeginHideAnimation(false);
}

void MobileScreenshotAutoShow::SetTurn(float degrees) {
    // The angle is kept as a plain number because a rotation cannot tell -405 degrees from -45,
    // and the relative turns need the running total to add to.
    turn_ = degrees;
    if (animationRoot) animationRoot->SetLocalRotation(glm::angleAxis(glm::radians(degrees), engine::kForward));
}

void MobileScreenshotAutoShow::BeginSaveAnimation() {
    if (!animationRoot) {
        // With nothing to animate, the picture still counts as kept and the popup still closes.
        EndAnimation(true);
        return;
    }
    // d.x is the length of the first phase, d.z that of the whole flight and d.y that of the
    // flight's first turn, so d.y must not exceed d.z. By default the first phase ends at 0.4 s,
    // the flight starts at 0.6 s, changes its turn at 0.85 s and ends at 1.35 s.
    const engine::Vec3& d = saveAnimationDurationVector;
    const engine::Vec3& r = saveAnimationRotationValueVector;
    float endScale = maxAnimationLocalScale;
    engine::Vec3 target(0);
    if (browerButton && browerButton->Object().IsActive() && browerButton->rootTransform) {
        float own = glm::length(animationRoot->Size());
        // The scale that makes the picture's diagonal twice the button's: a button diagonal of 100
        // and a picture diagonal of 2000 give 0.1. A picture without size would divide by zero, so
        // it takes the maximum scale instead.
        float ratio = own > 0 ? 2 * glm::length(browerButton->rootTransform->Size()) / own : maxAnimationLocalScale;
        endScale = std::clamp(ratio, kMinFlightScale, std::max(kMinFlightScale, maxAnimationLocalScale));
        target = browerButton->rootTransform->Position();
    } else if (animationSavePosition) {
        // Used when the gallery button is missing, inactive or has no rectangle. Without this
        // position either, the target stays at the origin.
        target = animationSavePosition->Position();
    }
    engine::RectTransform& root = *animationRoot;
    const engine::Entity* owner = &root.Object();
    // Each turn is relative, so they add up: by default 20 - 45 - 405 = -430 degrees in all.
    auto turn = [this](float by, float duration) -> tween::Tween& {
        return Tweens()
            .To<float>([this] { return GetTurn(); }, [this](float v) { SetTurn(v); }, by, duration)
            .SetRelative()
            .SetUpdate(true)
            .SetTarget(&Object());
    };
    // First phase: shrink, tilt and move to the start point.
    Tweens().Scale(root, engine::Vec3(endScale), d.x).SetUpdate(true).SetTarget(owner);
    turn(r.x, d.x);
    if (animationSaveInitPosition)
        Tweens().Move(root, animationSaveInitPosition->Position(), d.x).SetUpdate(true).SetTarget(owner);
    // The flight into the gallery button.
    float flightStart = d.x + kFlightPause;
    Tweens().Move(root, target, d.z).SetDelay(flightStart).SetEase(saveMoveTweenType).SetUpdate(true).SetTarget(owner);
    Tweens()
        .Scale(root, engine::Vec3(endScale * kFlightEndShrink), d.z)
        .SetDelay(flightStart)
        .SetEase(saveMoveTweenType)
        .SetUpdate(true)
        .SetTarget(owner);
    turn(r.y, d.y).SetDelay(flightStart).SetEase(saveMoveTweenType);
    // The last turn fills the rest of the flight, 0.75 - 0.25 = 0.5 s by default, and so ends
    // together with the move. That is why its completion closes the popup for the whole set.
    turn(r.z, d.z - d.y).SetDelay(flightStart + d.y).SetEase(saveMoveTweenType).OnComplete([this] {
        EndAnimation(true);
    });
    HideBgAndButtons();
}

// The slide takes half of autoHideShowDuration, 1 second by default. saveFlag travels on to
// EndAnimation, where it decides whether the picture is counted.
void MobileScreenshotAutoShow::BeginHideAnimation(bool saveFlag) {
    if (animationRoot && animationHidePosition) {
        Tweens()
            .Move(*animationRoot, animationHidePosition->Position(), autoHideShowDuration * 0.5f)
            .SetUpdate(true)
            .SetTarget(&animationRoot->Object())
            .OnComplete([this, saveFlag] { EndAnimation(saveFlag); });
    } else {
        EndAnimation(saveFlag);
    }
    HideBgAndButtons();
}

void MobileScreenshotAutoShow::HideBgAndButtons() {
    if (bgMask) {
        // The tween's functions hold this reference and test it at each step, since the image may
        // disappear during the fade.
        engine::Ref<engine::Image> mask = bgMask;
        Tweens()
            .To<float>([mask] { return mask ? mask->GetAlpha() : 0.0f; },
                       [mask](float a) {
                           if (mask) mask->SetAlpha(a);
                       },
                       0.0f, autoHideShowDuration * 0.25f)
            .SetUpdate(true)
            .SetTarget(&bgMask->Object());
    }
    // With the buttons off, a second press cannot start another animation over the running one.
    for (auto& b : buttons)
        if (b) b->SetActive(false);
}

void MobileScreenshotAutoShow::EndAnimation(bool addElementFlag) {
    engine::LogInfo("EndShowAnimation");
    if (addElementFlag) MobileScreenshotBrowerButton::AddElementCount(1);
    // The popup is switched off before the pose, mask and buttons are restored, so the jump back
    // is not seen.
    Hide(true);
    for (auto& b : buttons)
        if (b) b->SetActive(true);
    if (bgMask) bgMask->color = initBgMaskColor;
    if (animationRoot) {
        animationRoot->SetLocalPosition(initLocalPosition);
        animationRoot->SetLocalScale(initLocalScale);
        animationRoot->SetLocalRotation(engine::Quat(1, 0, 0, 0));
    }
    // The stored angle must follow the rotation reset above, or the next picture's first turn
    // would begin from the old total.
    turn_ = 0;
}

void MobileScreenshotAutoShow::Reset() {
    Object().SetName(MobileScreenshotManager::GetShortTypeName<MobileScreenshotAutoShow>());
}

void MobileScreenshotAutoShow::Describe(engine::Type<MobileScreenshotAutoShow>& type) {
    using A = MobileScreenshotAutoShow;
    // The recorded rest pose and mask colour are not listed, as Start takes them from the scene.
    type.Field("enableAutoShow", &A::enableAutoShow)
        .Field("autoHideShowDuration", &A::autoHideShowDuration)
        .State("intervalLeft", &A::intervalLeft)
        .Field("showElement", &A::showElement)
        .Field("hideTweenDuration", &A::hideTweenDuration)
        .Field("canvasGroup", &A::canvasGroup)
        .Field("delayShow", &A::delayShow)
        .Field("autoHide", &A::autoHide)
        .Field("setTimeScale", &A::setTimeScale)
        .Field("browerButton", &A::browerButton)
        .Field("maxAnimationLocalScale", &A::maxAnimationLocalScale)
        .Field("animationRoot", &A::animationRoot)
        .Field("animationHidePosition", &A::animationHidePosition)
        .Field("animationSavePosition", &A::animationSavePosition)
        .Field("animationSaveInitPosition", &A::animationSaveInitPosition)
        .Field("buttons", &A::buttons)
        .Field("bgMask", &A::bgMask)
        .Field("saveAnimationDurationVector", &A::saveAnimationDurationVector)
        .Field("saveAnimationRotationValueVector", &A::saveAnimationRotationValueVector)
        .Field("saveMoveTweenType", &A::saveMoveTweenType)
        .Method("SaveCurrentScreenshot", &A::SaveCurrentScreenshot)
        .Method("DiscardCurrentScreenshot", &A::DiscardCurrentScreenshot)
        .Method("Reset", &A::Reset);
}

// ---- The gallery button ----

MobileScreenshotBrowerButton* MobileScreenshotBrowerButton::Instance() { return _instance.Get().Get(); }

// Gives 0 when nothing has been stored yet.
int MobileScreenshotBrowerButton::GetElementCount() {
    return engine::Engine::Current().Settings().GetInt(kCountKey, 0);
}

void MobileScreenshotBrowerButton::SetElementCount(int count) {
    engine::Engine::Current().Settings().SetInt(kCountKey, count);
}

// Every change of the count goes through here: negative values become 0, memory and settings are
// written together, then the button, if there is one, redraws. The overload taking a bool only
// redraws, so the argument's type decides which one runs.
void MobileScreenshotBrowerButton::FreshElementCount(int count) {
    elementCount = std::max(0, count);
    SetElementCount(elementCount);
    if (auto* button = Instance()) button->FreshElementCount(false);
}

// Adds to the count in memory, which the button's Start fills from the settings, so that Start has
// to come first.
void MobileScreenshotBrowerButton::AddElementCount(int count) { FreshElementCount(elementCount.Get() + count); }

void MobileScreenshotBrowerButton::ClearElementCount() { FreshElementCount(0); }

void MobileScreenshotBrowerButton::Reset() {
    rootTransform = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&GetTransform()));
}

void MobileScreenshotBrowerButton::Start() {
    _instance = engine::Ref<MobileScreenshotBrowerButton>(this);
    if (!rootTransform) Reset();
    if (auto* button = GetComponent<engine::Button>()) button->onClick.AddListener([this] { ShowScreenshotBrowser(); });
    // The stored count must be in memory before the redraw reads it. The redraw skips the tween,
    // so the dot is right from the first frame.
    elementCount = GetElementCount();
    FreshElementCount(true);
}

void MobileScreenshotBrowerButton::FreshElementCount(bool withoutTween) {
    int count = elementCount.Get();
    if (targetElementCountText) targetElementCountText->SetText(std::to_string(count));
    if (!dotFlag) return;
    engine::Transform& dot = *dotFlag;
    // A tween still running on the dot would go on writing its scale against the new one.
    tween::Service::Get().Kill(dot.Object());
    if (count <= 0) {
        if (withoutTween)
            dot.SetLocalScale(engine::Vec3(0));
        else
            tween::Service::Get().Scale(dot, engine::Vec3(0), kDotHideTime).SetUpdate(true).SetTarget(&dot.Object());
    } else if (withoutTween) {
        // A dot not at full size grows to 1 in 0.5 s; one already there pulses to 1.2 and back,
        // two loops of 0.2 s. A dot caught in mid-pulse is not at 1 and so takes the growing
        // branch.
        dot.SetLocalScale(engine::Vec3(1));
    } else if (dot.LocalScale() != engine::Vec3(1)) {
        tween::Service::Get()
            .Scale(dot, engine::Vec3(1), kDotShowTime)
            .SetEase(tween::Ease::OutBack)
            .SetUpdate(true)
            .SetTarget(&dot.Object());
    } else {
        tween::Service::Get()
            .Scale(dot, engine::Vec3(kDotPulseScale), kDotPulseTime)
            .SetLoops(2, tween::LoopType::Yoyo)
            .SetUpdate(true)
            .SetTarget(&dot.Object());
    }
}

void MobileScreenshotBrowerButton::ShowScreenshotBrowser() {
    if (auto* manager = MobileScreenshotManager::Instance()) manager->Show(0);
}

void MobileScreenshotBrowerButton::ShowScreenshotBrowserWithIndex() {
    // Read before the call, because the manager's Show sets the count to 0.
    int index = elementCount.Get();
    if (auto* manager = MobileScreenshotManager::Instance()) manager->Show(index);
}

void MobileScreenshotBrowerButton::Describe(engine::Type<MobileScreenshotBrowerButton>& type) {
    using B = MobileScreenshotBrowerButton;
    type.Field("dotFlag", &B::dotFlag)
        .Field("targetElementCountText", &B::targetElementCountText)
        .Field("rootTransform", &B::rootTransform)
        .Method("ShowScreenshotBrowser", &B::ShowScreenshotBrowser)
        .Method("ShowScreenshotBrowserWithIndex", &B::ShowScreenshotBrowserWithIndex)
        .Method("Reset", &B::Reset);
}

}  // namespace MobileScreenshot
