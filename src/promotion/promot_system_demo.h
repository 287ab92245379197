#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class InputField;
class Toggle;
}  // namespace engine

namespace PromotSystem {

class PromotSystemManagers;

/// The control panel of the promotion test scene: restarts the manager's chain for another
/// bundle or platform, toggles the installed-game cull, tries the more-games popup with and
/// without its time-out window, opens the house placements and a mail link.
class PromotSystemDemo : public engine::Component {
public:
    engine::Ref<engine::InputField> startHead;
    engine::Ref<engine::InputField> targetEmail;
    engine::Ref<engine::InputField> bundleInput;
    engine::Ref<engine::Toggle> CullInstallFlagToggle;
    engine::Ref<PromotSystemManagers> manager;

    void MoreGamesList_InitWithCheckTimeout();
    void MoreGameList_ShowAndCheck(bool forceTimeOut);
    void MoreGameList_ShowWithDelay();
    void ChangePlatform(int platform);
    void Init();
    void ChangeBundle(const std::string& bundle);
    void ChangeBundleFromInput();
    void ShowHouseInterstitial();
    void ShowFullScreenInterstitial();
    void ShowHouseBanner(bool top);
    void HideHouseBanner();
    void OpenMoreGamesWindow();
    void SendEmail();

    static void Describe(engine::Type<PromotSystemDemo>& type);

protected:
    void Start() override;
};

}  // namespace PromotSystem
