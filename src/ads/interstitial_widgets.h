#pragma once

#include <vector>

#include "ads/sdk_manager.h"
#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

/// A button that shows one look while an interstitial is available and another while none is,
/// and asks for one when clicked.
class InterstitialAdStateButton : public engine::Component {
public:
    SDKManager::InterstitialAdsType adType = SDKManager::InterstitialAdsType::InterstitialHouseAd;
    bool autoDetectAdStateAndChangeType = true;  ///< Any kind counts, and the request may re-choose it.
    std::vector<engine::Ref<engine::SceneObject>> availableStateItems;
    std::vector<engine::Ref<engine::SceneObject>> noAvailableStateItems;
    bool adStateFlag = false;
    bool preAdStateFalg = true;
    bool isInterstitialAdReadyFlag = false;
    bool isInterstitialHouseAdReadyFlag = false;
    bool isFullScreenInterstitialHouseAdReadyFlag = false;

    void ShowInterstitialAds();
    bool CheckAvailable();
    void ApplyState(bool flag);
    void ApplyState() { ApplyState(adStateFlag); }

    static void Describe(engine::Type<InterstitialAdStateButton>& type);
    void Start() override;
    void Update() override;
};

/// Objects that must not cover an interstitial, gathered for the whole run.
class InterstitialAdConflictObjects : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> conflictObjects;
    static inline engine::RunLocal<std::vector<engine::Ref<engine::Transform>>> allConflictObjects;

    /// Shrinks every registered object to nothing.
    static void HideAllConflictObjects();
    /// The scene editor's reset: the component's own transform is one of its objects.
    void Reset();

    static void Describe(engine::Type<InterstitialAdConflictObjects>& type);
    void OnEnable() override;
};

/// Asks for an interstitial when its scene starts.
class showad : public engine::Component {
public:
    static void Describe(engine::Type<showad>& type);
    void Start() override;
};
