#pragma once

#include <string>
#include <vector>

#include "ads/sdk_component.h"
#include "engine/core/run_local.h"
#include "engine/scene/type.h"

class AdNetworkManagers;
class DropDownItem;
class ScrollableText;
class SDKBannerAdComponent;
namespace engine {
class InputField;
class RectTransform;
class Text;
class Toggle;
}  // namespace engine

/// The ad console: drives the network wrapper from buttons and prints the wrapper's log.
class AdsTestDemo : public SDKComponent {
public:
    engine::Ref<ScrollableText> console;
    engine::Ref<AdNetworkManagers> manager;
    engine::Ref<engine::Toggle> adapterDebugToggle;
    engine::Ref<engine::Toggle> autoFetchToggle;
    engine::Ref<engine::Toggle> houseAdWhileNoInterstitialToggle;

    void Append(const std::string& text);
    void ToggleAdNetworkDebug(bool flag);
    void ToggleAutoFetch(bool flag);
    void ToggleShowHouseAdsWhileNoInterstitialAd(bool flag);
    void ValidateIntegration();
    void FetchAds();
    void ShowBannerAd();
    void DisplayBanenrWithoutLoad();
    void LoadBannerAd(bool hide);
    void HideBannerAd();
    void DestoryBanner();
    void ShowInterstitialAd();
    void ShowInterstitialHouseAd();
    void ShowRewardVideo();
    void OnRewardAdCompleted() override;

    static void Describe(engine::Type<AdsTestDemo>& type);

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Listen();
    int listener_ = -1;
    engine::Ref<AdNetworkManagers> listened_;
};

/// The banner bench: changes a banner component's size, position and house-banner option from
/// drop-down lists and reloads it.
class SDKBannarTest : public engine::Component {
public:
    engine::Ref<SDKBannerAdComponent> admobBannerLoader;
    std::vector<engine::Ref<DropDownItem>> bannerSizeTypeItemList;
    std::vector<engine::Ref<DropDownItem>> positionTypeItemList;
    std::vector<engine::Ref<DropDownItem>> bannerPromotOptionTypeItemList;

    void ChangeAdmobBannerSizeType(DropDownItem& item);
    void ChangeLayoutPosition(DropDownItem& item);
    void ChangeAdmobBannerPromotOptionType(DropDownItem& item);
    void CloseBannerAd();
    void ShowBannerAd();

    static void Describe(engine::Type<SDKBannarTest>& type);

protected:
    void Start() override;
};

/// The general ad test scene: scene switching, interstitials, the rating prompt, time scale and
/// analytics buttons, and a dot that follows taps so that a frozen game shows at once.
class SDKDemoScene : public engine::Component {
public:
    engine::Ref<engine::RectTransform> dot;
    float speed = 30;
    std::string coverSceneName;
    std::string gameScenName;
    engine::Ref<engine::InputField> levelInputField;
    engine::Ref<engine::InputField> levelIndexInputField;
    engine::Ref<engine::Text> timeScaleText;
    static inline engine::RunLocal<int> count{0};

    void ShowAd();
    void LevelIndexChange();
    void LoadCoverScene();
    void LoadGameScene();
    void LoadLevel(const std::string& name);
    void Reload();
    void TriggerComplete();
    void ShowWinmenuButton();
    void ShowRateme();
    void ResetShowRateme();
    void SetTimeScaleFreeze();
    void SetTimeScaleNormal();
    void QuitGame();
    void TestAnalytics();
    void TestAnalytics(const std::string& eventString);
    void DeleteAllPrefs();

    static void Describe(engine::Type<SDKDemoScene>& type);

protected:
    void OnCreate() override;
    void Start() override;
    void Update() override;

private:
    engine::Vec2 target_{0, 0};
};
