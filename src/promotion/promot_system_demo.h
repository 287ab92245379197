#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class InputField;
class Toggle;
}  // namespace engine

class DropDownItem;
class SDKBannerAdComponent;

namespace PromotSystem {

class PromotSystemManagers;

/// The control panel of the promotion test scene: restarts the manager's chain for another
/// bundle or platform, toggles the installed-game cull, tries the more-games popup with and
/// without its time-out window, changes and reloads the banner, opens the house placements and
/// a mail link.
class PromotSystemDemo : public engine::Component {
public:
    engine::Ref<engine::InputField> startHead;
    engine::Ref<engine::InputField> targetEmail;
    engine::Ref<DropDownItem> bundleDrowDown;
    engine::Ref<engine::InputField> bundleInput;
    engine::Ref<DropDownItem> platform;
    engine::Ref<PromotSystemManagers> manager;
    engine::Ref<DropDownItem> bannerType;
    engine::Ref<DropDownItem> bannerPosition;
    engine::Ref<SDKBannerAdComponent> bannerAdItem;
    engine::Ref<engine::Toggle> CullInstallFlagToggle;

    void MoreGamesList_InitWithCheckTimeout();
    void MoreGameList_ShowAndCheck(bool forceTimeOut);
    void MoreGameList_ShowWithDelay();
    void ShowTip(const std::string& info);
    void ChangePlatform(DropDownItem& dropDown);
    void ChangePlatform(int platform);
    void Init();
    void AddBundle();
    void ChangeBundle(DropDownItem& dropDown);
    void ChangeBundle(const std::string& bundle);
    void ChangeBundleFromInput();
    void ChangeBannerType(DropDownItem& dropDown);
    void ChangeBannerPosition(DropDownItem& dropDown);
    void CheckReload();
    void HideBannerAd();
    void ShowBannerAd();
    void ShowInterstitialAds();
    void ShowHouseInterstitial();
    void ShowFullScreenInterstitial();
    void ShowHouseBanner(bool top);
    void HideHouseBanner();
    void OpenMoreGamesWindow();
    void SendEmail();

    static void Describe(engine::Type<PromotSystemDemo>& type);

protected:
    void Start() override;

private:
    /// Fills the drop-downs and the cull toggle from the manager once it has started.
    void FillControls();
};

}  // namespace PromotSystem
