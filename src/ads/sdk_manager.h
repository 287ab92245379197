#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

class AppInfos;
class PublisherInfos;
class SDKComponent;
struct BannerShowOptions;
class SDKBannerAdComponent;
namespace PromotSystem {
struct PromotBannerShowOptions;
enum class PromotBannerType;
}  // namespace PromotSystem
namespace ads {
enum class BannerPosition;
}

/// Which more-games view opens.
enum class MoreGameDialogType { TapSperatorMoreGame = 0, SplashMoreGameList = 1 };

/// What the facade asks of the promotion client: its house interstitials, its more-games views
/// and its store addresses. The promotion client registers one when it starts; without one a
/// run has no house ads and the store pages configured on AppInfos and PublisherInfos serve.
class PromotionSide {
public:
    virtual ~PromotionSide() = default;
    virtual bool IsEnabled() const = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual bool IsFullScreenInterstitialReady() const = 0;
    virtual void ShowInterstitial() = 0;
    virtual void ShowFullScreenInterstitial() = 0;
    virtual bool IsMoreGamesListReady() const = 0;
    virtual void ShowMoreGamesListNow() = 0;
    virtual bool HasPromotedGames() const = 0;
    virtual void OpenGameList(MoreGameDialogType dialogType) = 0;
    virtual std::string GameUrl() const = 0;
    virtual std::string AccountUrl() const = 0;
    virtual void OpenGameMarketPage() = 0;
    virtual void OpenAccountPage() = 0;
    /// Rewrites an app or publisher store address for the platform and opens it.
    virtual void OpenMarketPage(const std::string& address) = 0;
};

/// The game's only door to advertising: interstitials, rewarded videos and banners, the two
/// ad switches kept in the settings store, and the store links.
class SDKManager : public engine::Component {
public:
    enum class InterstitialAdsType { InterstitialHouseAd = 0, InterstitialAd = 1, FullScreenInterstitialHouseAd = 2 };

    bool showHouseAdWhileNoInterstitialAds = false;
    bool isAdmobBannerOpen = true;        ///< The banner switch, kept as "IsBannerOpen".
    bool isAdmobInterstitialOpen = true;  ///< The interstitial switch, kept as "IsInterstitialOpen".
    engine::Ref<PublisherInfos> publisherInfos;
    engine::Ref<AppInfos> appInfos;
    engine::Ref<SDKComponent> rewardResultMessTarget;
    engine::Ref<engine::SceneObject> specialPromotBannerOptionBanenr;

    static inline engine::RunLocal<engine::Ref<SDKManager>> instance;
    static inline engine::RunLocal<bool> firstInit{true};
    static constexpr int64_t epochStart = 0;  ///< 1970-01-01 00:00:00 UTC, in Unix seconds.
    static constexpr const char* dateTimeFullStringFormat = "{0}/{1:D2}/{2:D2} {3:D2}:{4:D2}:{5:D2}.{6:D3}";
    static constexpr const char* kBannerSwitchKey = "IsBannerOpen";
    static constexpr const char* kInterstitialSwitchKey = "IsInterstitialOpen";

    /// How a deployment configures the two switches before the settings store is read.
    struct SwitchDefaults {
        bool banner = true;
        bool interstitial = true;
    };
    static inline engine::RunLocal<SwitchDefaults> switchDefaults;
    /// The promotion client of the run, when it has registered.
    static inline engine::RunLocal<std::shared_ptr<PromotionSide>> promotion;

    static SDKManager* Instance();

    void InitAd();
    void CheckRequireItems();

    void OpenAdMobeBannerAllTheTime();
    void CloseAdMobeBannerAllTheTime();
    void OpenAdMobeInterstitialAllTheTime();
    void CloseAdMobeInterstitialAllTheTime();
    /// Every live SDKComponent re-reads the switches.
    void FreashSDKComponents();

    static bool IsInterstitialAdReady();
    static bool IsInterstitialHouseAdReady();
    static bool IsFullScreenInterstitialHouseAdReady();
    static bool IsBannerAdReady();
    static bool IsBannerAdReady(const BannerShowOptions& options);

    // Banners: the network's, and the house banner that stands in for it.
    void LoadBannerAd(const BannerShowOptions& options, bool hide);
    void ShowBannerAd(const BannerShowOptions& options);
    void HideBannerAd();
    void DestroyBannerAd();
    static void LockBanner(engine::SceneObject& item);
    static void UnLockBanner(engine::SceneObject& item);
    void AddSpecialPromotBannerOptionComponent(SDKBannerAdComponent& target);
    void RemoveSpecialPromotBannerOptionComponent(SDKBannerAdComponent& target);
    /// Each frame: whether the house banner fills the banner's place, and where.
    static void CheckPromotBannerState(engine::SceneObject* specialitem);
    /// True when the house options already match the network banner's; otherwise corrects them.
    static bool CheckBannerOptions(ads::BannerPosition position, PromotSystem::PromotBannerType size,
                                   PromotSystem::PromotBannerShowOptions& options);
    static bool IsRewardAdReady();

    // Interstitials.
    static void ShowInterstitialAdByCheckAllAdTypes(bool ignoreMoreGameList, const std::string& menuAnalyticsName,
                                                    bool allowUseRewardAdForInterstitial);
    void ShowInterstitialAds(InterstitialAdsType adType, bool autoDetectAdStateAndChangeType);
    void ShowInterstitialAds(InterstitialAdsType adType) {
        ShowInterstitialAds(adType, showHouseAdWhileNoInterstitialAds);
    }
    InterstitialAdsType DetectTargetAdType(InterstitialAdsType sourceAdType);
    /// The re-choice itself, from the three readiness answers and a draw of 0 to 99.
    static InterstitialAdsType DetectTargetAdType(InterstitialAdsType source, bool network, bool house,
                                                  bool fullScreenHouse, int draw);
    static bool GetPreLoadInterstitialAdsInfo(std::string& sprite, std::string& link);

    // Rewarded videos.
    void WatchRewardAd(SDKComponent* target);
    void WatchRewardAdComplete();

    // Rating page, more games and publisher pages.
    void ShowGameRatePage();
    bool IsRatemeDisabled() const;
    void ResetRateme();
    std::string GetGameMarketUrl();
    void OpenMoreGames(bool publisherPageFlag, MoreGameDialogType dialogType, const std::string& keyWrod);
    void GoToPublisherPage();
    void OpenGameList(MoreGameDialogType dialogType);
    static bool CheckMoreGameHadLoadPromot(MoreGameDialogType dialogType);
    void OpenTwitter();
    void OpenFacebook();
    /// A store address, through the promotion client when there is one.
    static void OpenStorePage(const std::string& address);

    // Time.
    static int64_t TotalSecondFormTimeStart();
    static int64_t TotalSecondFormTimeStart(int64_t unixSeconds);
    static int64_t TotalSecondFormTimeStart(int64_t unixSeconds, int64_t startUnixSeconds);
    /// Unix time with milliseconds, in UTC.
    static std::string DateTimeToFullString(double unixSeconds);

    static void Describe(engine::Type<SDKManager>& type);
    void Update() override;
    /// Added or reset in the scene editor: the object takes the facade's name.
    void Reset();

    void OnCreate() override;

private:
    void SetSwitch(const char* key, bool on, bool& field, const char* operation);
};

namespace engine {
template <class T>
struct EnumNames;
template <>
struct EnumNames<SDKManager::InterstitialAdsType> {
    static constexpr const char* names[] = {"InterstitialHouseAd", "InterstitialAd", "FullScreenInterstitialHouseAd"};
};
template <>
struct EnumNames<MoreGameDialogType> {
    static constexpr const char* names[] = {"TapSperatorMoreGame", "SplashMoreGameList"};
};
}  // namespace engine
