/*
 * Holds the scene side of interstitials: a button that mirrors availability, a run-wide list of
 * objects to shrink out of the way, and a component that requests an ad from Start. The button
 * polls SDKManager through CheckAvailable and hands the answer to ApplyState, which swaps two
 * lists of objects. The conflict components add their transforms to one shared list when enabled,
 * and HideAllConflictObjects works on that list without needing an instance.
 */
#include "ads/interstitial_widgets.h"

// Reachable by name: InterstitialAdStateButton's "ShowInterstitialAds"; the conflict registry's
// "HideAllConflictObjects" and "Reset".

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"

// ---- State button ----

bool InterstitialAdStateButton::CheckAvailable() {
    // All three flags are refreshed even when only one decides the result, since they are kept as
    // component state.
    isInterstitialAdReadyFlag = SDKManager::IsInterstitialAdReady();
    isInterstitialHouseAdReadyFlag = SDKManager::IsInterstitialHouseAdReady();
    isFullScreenInterstitialHouseAdReadyFlag = SDKManager::IsFullScreenInterstitialHouseAdReady();
    // Here adType is ignored. If only the full-screen house ad is ready and adType is
    // InterstitialHouseAd, the result is true with auto-detection and false without it.
    if (autoDetectAdStateAndChangeType)
        return isInterstitialAdReadyFlag || isInterstitialHouseAdReadyFlag || isFullScreenInterstitialHouseAdReadyFlag;
    switch (adType) {
        case SDKManager::InterstitialAdsType::InterstitialAd:
            return isInterstitialAdReadyFlag;
        case SDKManager::InterstitialAdsType::InterstitialHouseAd:
            return isInterstitialHouseAdReadyFlag;
        case SDKManager::InterstitialAdsType::FullScreenInterstitialHouseAd:
            return isFullScreenInterstitialHouseAdReadyFlag;
    }
    // Reached only when adType holds a value outside the cases above; that counts as unavailable.
    return false;
}

void InterstitialAdStateButton::ApplyState(bool flag) {
    adStateFlag = flag;
    // Records what is now shown, so that Update can compare against it and leave the lists alone
    // until availability changes.
    preAdStateFalg = flag;
    for (const auto& item : availableStateItems)
        if (auto* o = item.Get(); o && o->IsActiveSelf() != flag) o->SetActive(flag);
    for (const auto& item : noAvailableStateItems)
        if (auto* o = item.Get(); o && o->IsActiveSelf() == flag) o->SetActive(!flag);
}

// Applies without comparing. preAdStateFalg starts as true, so Update alone would skip the first
// setup when an ad is already available.
void InterstitialAdStateButton::Start() { ApplyState(CheckAvailable()); }

void InterstitialAdStateButton::Update() {
    bool available = CheckAvailable();
    if (available != preAdStateFalg) ApplyState(available);
}

void InterstitialAdStateButton::ShowInterstitialAds() {
    // Passes the auto-detect choice along with adType; without a manager the click does nothing.
    if (auto* sdk = SDKManager::Instance()) sdk->ShowInterstitialAds(adType, autoDetectAdStateAndChangeType);
}

void InterstitialAdStateButton::Describe(engine::Type<InterstitialAdStateButton>& type) {
    using B = InterstitialAdStateButton;
    type.Field("adType", &B::adType)
        .Field("autoDetectAdStateAndChangeType", &B::autoDetectAdStateAndChangeType)
        .Field("availableStateItems", &B::availableStateItems)
        .Field("noAvailableStateItems", &B::noAvailableStateItems)
        .State("adStateFlag", &B::adStateFlag)
        .State("preAdStateFalg", &B::preAdStateFalg)
        .State("isInterstitialAdReadyFlag", &B::isInterstitialAdReadyFlag)
        .State("isInterstitialHouseAdReadyFlag", &B::isInterstitialHouseAdReadyFlag)
        .State("isFullScreenInterstitialHouseAdReadyFlag", &B::isFullScreenInterstitialHouseAdReadyFlag)
        .Method("ShowInterstitialAds", &B::ShowInterstitialAds);
}

// ---- Conflict registry ----

void InterstitialAdConflictObjects::OnEnable() {
    // Each enable appends again, with no check for duplicates: two objects enabled twice give four
    // entries. Hiding copes with this, as the second entry finds the scale already zero.
    auto& all = *allConflictObjects;
    all.insert(all.end(), conflictObjects.begin(), conflictObjects.end());
}

void InterstitialAdConflictObjects::Reset() { conflictObjects.emplace_back(&GetTransform()); }

void InterstitialAdConflictObjects::HideAllConflictObjects() {
    auto& all = *allConflictObjects;
    // Dead references go first, so the logged count covers living transforms only.
    std::erase_if(all, [](const auto& r) { return !r.IsAlive(); });
    engine::LogInfo(
        engine::Format("{0}InterstitialAdConflictObjects --> HideAllConflictObjects : Count  {1} --> Time : {2}",
                       "InterstitialAdConflictObjects", static_cast<int>(all.size()),
                       static_cast<float>(engine::Engine::Current().GetClock().Time())));
    // The previous scale is not saved and the objects stay active, so bringing one back means
    // setting its scale elsewhere.
    for (const auto& r : all)
        if (auto* t = r.Get(); t && t->LocalScale() != engine::Vec3(0)) t->SetLocalScale(engine::Vec3(0));
}

void InterstitialAdConflictObjects::Describe(engine::Type<InterstitialAdConflictObjects>& type) {
    type.Field("conflictObjects", &InterstitialAdConflictObjects::conflictObjects)
        .Method("HideAllConflictObjects", &InterstitialAdConflictObjects::HideAllConflictObjects)
        .Method("Reset", &InterstitialAdConflictObjects::Reset);
}

// ---- Scene-start request ----

void showad::Start() {
    SDKManager::ShowInterstitialAdByCheckAllAdTypes(false, "", true);
    engine::LogError("showad -> " + Object().Name() + " --> Wait for delete ");
}

void showad::Describe(engine::Type<showad>&) {}
