#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/type.h"
#include "promotion/promot_placements.h"
#include "services/ads/ad_network.h"

/// How large the network banner is: screen-wide and adaptive, or the standard strip. The house
/// banner uses the same type, so that it can take the network banner's size as it is.
using BannerType = PromotSystem::PromotBannerType;

/// Where and how large the network banner is.
struct BannerShowOptions {
    ads::BannerPosition Position = ads::BannerPosition::Top;
    BannerType Size = BannerType::SmartBanner;

    BannerShowOptions() = default;
    BannerShowOptions(ads::BannerPosition targetPosition, BannerType targetSize)
        : Position(targetPosition), Size(targetSize) {}

    /// The network's size for this banner type.
    static ads::BannerSize GetBannerSize(const BannerShowOptions& options);
    static void Describe(engine::Type<BannerShowOptions>& type);
};

/// The only component that talks to the ad network: it starts the network once a run, keeps
/// the banner's state, shows interstitials and rewarded videos, turns the network's events into
/// state and reloads, and hands the one reward back to its requester.
class AdNetworkManagers : public engine::Component {
public:
    std::string appKey;                     ///< The key the ad network gave the game.
    bool autoRefetchWhileFetchFail = true;  ///< Reload at once after a failed banner or interstitial load.
    bool showDebugLog = true;
    std::vector<engine::Ref<engine::SceneObject>> lockBannerItems;  ///< Objects that keep the banner hidden.
    bool inited = false;
    std::function<void()> rewardVideoCompleteCallBack;
    engine::Event additionLogInfo;  ///< With each line the wrapper logs.

    static inline engine::RunLocal<bool> isBannerWantShowNow{false};
    static inline engine::RunLocal<bool> bannerLoaded{false};
    static inline engine::RunLocal<BannerShowOptions> preBannerShowOptions;
    static inline engine::RunLocal<engine::Ref<AdNetworkManagers>> instance;
    static inline engine::RunLocal<bool> firstInit{true};

    static AdNetworkManagers* Instance();
    static std::string GetTargetName() { return "AdNetworkManagers"; }
    static void RenameInstance();

    void FetchIntrstitialAd();
    void ShowInterstitialAds();
    static bool IsInterstitialAdReady();
    void ShowInterstitialHouseAd();
    void FetchAds();

    void ShowRewardAd(std::function<void()> rewardCallback);
    static bool IsRewardAdReady();
    void CompleteRewardVideo();

    void ShowBannerAd(const BannerShowOptions* options);
    void ShowBannerAd() { ShowBannerAd(nullptr); }
    void HideBannerAd();
    void DestroyBannerAd();
    void LoadBanner(const BannerShowOptions& options, bool hide);
    void FetchBannerAd();
    static void LockBanner(engine::SceneObject& item);
    static void UnLockBanner(engine::SceneObject& item);

    static bool IsWantShowShowBanner() { return *isBannerWantShowNow; }
    static bool HasLockByItems();
    static bool IsWaitingLoadingBanner();
    static bool IsInShowingBanner();
    static bool IsWaitingBySpecialItem(const engine::SceneObject* item);
    static bool IsBannerAdReady() { return *bannerLoaded; }
    static bool IsBannerAdReady(const BannerShowOptions& options);
    static ads::BannerPosition preBannerPosition() { return preBannerShowOptions->Position; }
    static BannerType preBannerSize() { return preBannerShowOptions->Size; }

    bool CheckIsLockBanner();
    bool CheckIsOnlyLockBySpecialItem(const engine::SceneObject* item);
    void ClearNullLockBannerItems();

    static bool CompareShowOptions(const BannerShowOptions& a, const BannerShowOptions& b);
    static void CopyShowOptions(BannerShowOptions& target, const BannerShowOptions& value);
    static std::string GetOptionsInfo(const BannerShowOptions& options);

    void validateIntegration();
    /// The network's adapter debugging, which the wrapper switches on at start with its log.
    void SetAdaptersDebug(bool on);
    /// Writes one of the wrapper's log lines, when its log is on.
    void Append(const std::string& text);

    static void Describe(engine::Type<AdNetworkManagers>& type);

    void OnCreate() override;
    void OnApplicationPause(bool paused) override;

private:
    void AddListenerEvents();
    void OnNetworkEvent(const ads::AdEvent& e);
    static ads::AdNetwork* Network() { return ads::AdNetwork::Current(); }
};
