/*
 * Provides the scene components around rewarded ads: a watch button with two looks, a scale effect
 * for buttons and a no-ad notice. The watch button polls SDKManager in Update, keeps the answer in
 * adStateFlag and swaps its two objects when it changes. A tap acts on that stored flag, either
 * starting the ad or invoking onNoAvailable, and OnRewardAdCompleted later passes the reward on
 * through OnReward.
 */
#include "ads/sdk_component.h"

// Reachable by name: SDKComponent's "FreashData", "OnRewardAdCompleted"; the two-state button's
// "OnClickWatchVideo", "NoAdOnClick", "CheckVidwoAdPreloadState" and its events "onNoAvailable",
// "OnReward"; NoADAvailable's "OnClick".

#include <algorithm>

#include "ads/analytics_event.h"
#include "ads/sdk_manager.h"
#include "engine/scene/engine.h"
#include "shell/dialogs.h"

namespace {
constexpr float kBreathSpeed = 0.2f;  ///< Scale change per second of game time.
}

void SDKComponent::Describe(engine::Type<SDKComponent>& type) {
    type.Method("FreashData", &SDKComponent::FreashData)
        .Method("TwPostSucceeded", &SDKComponent::TwPostSucceeded)
        .Method("FBPostSucceeded", &SDKComponent::FBPostSucceeded)
        .Method("OnRewardAdCompleted", &SDKComponent::OnRewardAdCompleted);
}

// ---- Two-state watch button ----

void WatchAdButtonWithTwoStates::ToggleActive(engine::SceneObject* object, bool flag) {
    if (object && object->IsActiveSelf() != flag) object->SetActive(flag);
}

void WatchAdButtonWithTwoStates::SetAdState() {
    ToggleActive(availableObject.Get(), adStateFlag);
    ToggleActive(noAvailableObject.Get(), !adStateFlag);
    // Remembers the state on show; CheckAdState compares with it to avoid needless switching.
    preAdStateFalg = adStateFlag;
}

// With ignorePreState true the objects are set again even if readiness has not changed, which
// repairs a look altered from outside.
void WatchAdButtonWithTwoStates::CheckAdState(bool ignorePreState) {
    adStateFlag = SDKManager::IsRewardAdReady();
    if (ignorePreState || adStateFlag != preAdStateFalg) SetAdState();
}

void WatchAdButtonWithTwoStates::OnCreate() {
    // Uses the stored flag without asking the manager; the first Update brings in the real
    // readiness.
    if (IsEnabled()) SetAdState();
}

void WatchAdButtonWithTwoStates::Update() { CheckAdState(false); }

void WatchAdButtonWithTwoStates::OnClickWatchVideo() {
    if (onClickWatchVideoAnalyticsAction) onClickWatchVideoAnalyticsAction();
    // Logged before the readiness test, so taps with no ad available are counted as well.
    AnalyticsEvent::LogEventCount(analyticsKeyWord, "tap times {0}");
    if (adStateFlag) {
        // With the flag set but no manager, nothing more happens: onNoAvailable belongs to the
        // other branch only.
        if (auto* sdk = SDKManager::Instance()) sdk->WatchRewardAd(this);
    } else {
        onNoAvailable.Invoke();
    }
}

void WatchAdButtonWithTwoStates::NoAdOnClick() {
    InfoWindowsCtrl::AddInfo(&Object(), InfoWindowsCtrl::notAdCheckinternet, "", true, "");
}

void WatchAdButtonWithTwoStates::OnRewardAdCompleted() {
    AnalyticsEvent::LogEventCount(analyticsKeyWord, "success times {0}");
    // Readiness is checked before the event, so OnReward listeners find the button already showing
    // whether another ad is ready.
    CheckAdState(false);
    OnReward.Invoke();
}

void WatchAdButtonWithTwoStates::Describe(engine::Type<WatchAdButtonWithTwoStates>& type) {
    using W = WatchAdButtonWithTwoStates;
    type.Base<SDKComponent>()
        .Field("analyticsKeyWord", &W::analyticsKeyWord)
        .Field("availableObject", &W::availableObject)
        .Field("noAvailableObject", &W::noAvailableObject)
        .Field("onNoAvailable", &W::onNoAvailable)
        .Field("OnReward", &W::OnReward)
        .State("adStateFlag", &W::adStateFlag)
        .State("preAdStateFalg", &W::preAdStateFalg)
        .Method("OnClickWatchVideo", &W::OnClickWatchVideo)
        .Method("NoAdOnClick", &W::NoAdOnClick)
        .Method("CheckVidwoAdPreloadState", &W::CheckVidwoAdPreloadState)
        .Method("CheckAdState", &W::CheckAdState)
        .Method("SetAdState", &W::SetAdState);
}

// ---- Breathing effect ----

void WatchAdGetRewardButtonEffect::Update() {
    auto& clock = GetEngine().GetClock();
    float dt = clock.DeltaTime();
    // While not pressed clickDir is 0 and the target is nowValue itself. Pressed, with nowValue 1
    // and clickvalue 0.1, it is 1 + 1 * 0.1 * 1 = 1.1.
    float target = nowValue + nowValue * clickvalue * static_cast<float>(clickDir);
    auto& t = GetTransform();
    engine::Vec3 current = t.LocalScale();
    engine::Vec3 wanted(target);
    engine::Vec3 step = wanted - current;
    float distance = glm::length(step);
    // Moves the scale by at most dt, measured along the 3D vector. From 1 to 1.1 on all axes the
    // distance is about 0.173, so it takes about 0.17 s. Taking the target directly once it is
    // within reach prevents overshoot and a division by zero.
    t.SetLocalScale(distance <= dt || distance <= 0 ? wanted : current + step * (dt / distance));
    // The press reaction above works even with IsAnimate off; only the breathing stops here.
    if (!IsAnimate) return;
    // nowValue swings between 1 and 1 + animteValue. With animteValue 0.1, one way takes 0.1 / 0.2
    // = 0.5 s. The direction turns only after a limit is passed, so the value can exceed it by one
    // frame's step.
    nowValue += dt * static_cast<float>(nowDir) * kBreathSpeed;
    if (nowValue > animteValue + 1) nowDir = -1;
    if (nowValue < 1) nowDir = 1;
}

void WatchAdGetRewardButtonEffect::OnPointerDown(engine::PointerEvent&) {
    // Only the direction is set here; Update moves the scale towards the new target over the next
    // frames.
    if (clickEffect) clickDir = 1;
}

void WatchAdGetRewardButtonEffect::OnPointerUp(engine::PointerEvent&) {
    if (clickEffect) clickDir = 0;
}

void WatchAdGetRewardButtonEffect::Describe(engine::Type<WatchAdGetRewardButtonEffect>& type) {
    using W = WatchAdGetRewardButtonEffect;
    type.Base<engine::PointerHandler>()
        .Field("clickEffect", &W::clickEffect)
        .Field("IsAnimate", &W::IsAnimate)
        .Field("animteValue", &W::animteValue)
        .Field("clickvalue", &W::clickvalue)
        .State("nowValue", &W::nowValue)
        .State("nowDir", &W::nowDir)
        .State("clickDir", &W::clickDir);
}

// ---- No-video notice ----

void NoADAvailable::OnClick() {
    // Gives the same notice as the watch button's NoAdOnClick, for objects without that button.
    InfoWindowsCtrl::AddInfo(&Object(), InfoWindowsCtrl::notAdCheckinternet, "", true, "");
}

void NoADAvailable::Describe(engine::Type<NoADAvailable>& type) { type.Method("OnClick", &NoADAvailable::OnClick); }
