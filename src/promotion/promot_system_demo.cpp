#include "promotion/promot_system_demo.h"

#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/system/address_opener.h"
#include "engine/widgets/selectable.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_more_games_list.h"
#include "promotion/promot_placements.h"

// Reached by name: every public operation, from the panel's buttons.

namespace PromotSystem {

namespace {
const char* TrueFalse(bool b) { return b ? "True" : "False"; }
}  // namespace

void PromotSystemDemo::Start() {
    manager = engine::Ref<PromotSystemManagers>(PromotSystemManagers::Instance());
    if (CullInstallFlagToggle && manager) {
        CullInstallFlagToggle->SetIsOnWithoutNotify(manager->cullInstalledGames());
        engine::Ref<PromotSystemManagers> m = manager;
        CullInstallFlagToggle->onValueChanged.AddListener([m](std::span<const engine::Value> args) {
            if (m && !args.empty()) m->SetCullInstallFlag(args[0].AsBool());
        });
    }
    if (bundleInput && manager) bundleInput->SetText(manager->bundle());
}

void PromotSystemDemo::MoreGamesList_InitWithCheckTimeout() {
    PromotMoreGamesList* list = PromotMoreGamesList::Instance();
    if (!list) PromotDebug::LogError("Null Promot MoreGames List");
    PromotDebug::LogError("MoreGamesList_InitWithCheckTimeout");
    if (list) list->InitWithCheckTimeout(list->defaultMaxTimeout);
}

void PromotSystemDemo::MoreGameList_ShowAndCheck(bool forceTimeOut) {
    PromotMoreGamesList* list = PromotMoreGamesList::Instance();
    if (!list) PromotDebug::LogError("Null Promot MoreGames List");
    PromotDebug::LogError(std::string("MoreGameList_ShowAndCheck,  forceTimeOut") + TrueFalse(forceTimeOut));
    if (!list) return;
    std::string head = std::string("Show MoreGameList With forceTimeOut:") + TrueFalse(forceTimeOut);
    list->ShowAndCheck([head] { PromotDebug::PrintMessage(head + " Success"); },
                       [head] { PromotDebug::PrintMessage(head + " Fail"); }, forceTimeOut);
}

void PromotSystemDemo::MoreGameList_ShowWithDelay() {
    MoreGamesList_InitWithCheckTimeout();
    MoreGameList_ShowAndCheck(false);
}

void PromotSystemDemo::ChangePlatform(int platform) {
    if (!manager) return;
    manager->platform(static_cast<PromotPlatformType>(platform));
    Init();
}

void PromotSystemDemo::Init() {
    if (manager) manager->Init(true);
}

void PromotSystemDemo::ChangeBundle(const std::string& bundle) {
    if (!manager) return;
    manager->bundle(bundle);
    manager->Init(true);
}

void PromotSystemDemo::ChangeBundleFromInput() {
    if (bundleInput) ChangeBundle(bundleInput->GetText());
}

void PromotSystemDemo::ShowHouseInterstitial() {
    if (manager) manager->ShowInterstitialAds();
}

void PromotSystemDemo::ShowFullScreenInterstitial() {
    if (manager) manager->ShowFullScreenInterstitialAds();
}

void PromotSystemDemo::ShowHouseBanner(bool top) {
    if (manager)
        manager->ShowBannerAd(PromotBannerShowOptions(top ? PromotBannerPosition::Top : PromotBannerPosition::Botton,
                                                      PromotBannerType::Banner));
}

void PromotSystemDemo::HideHouseBanner() {
    if (manager) manager->HideBannerAd();
}

void PromotSystemDemo::OpenMoreGamesWindow() {
    if (manager) manager->OpenPromotMoreGames(false);
}

void PromotSystemDemo::SendEmail() {
    std::string link = (startHead ? startHead->GetText() : "") + (targetEmail ? targetEmail->GetText() : "");
    PromotDebug::PrintMessage("SendEmail:" + link + " --> Time " +
                              engine::ShortestText(static_cast<float>(GetEngine().GetClock().Time())));
    engine::OpenAddress(link);
}

void PromotSystemDemo::Describe(engine::Type<PromotSystemDemo>& type) {
    type.Field("startHead", &PromotSystemDemo::startHead)
        .Field("targetEmail", &PromotSystemDemo::targetEmail)
        .Field("bundleInput", &PromotSystemDemo::bundleInput)
        .Field("CullInstallFlagToggle", &PromotSystemDemo::CullInstallFlagToggle)
        .Method("MoreGamesList_InitWithCheckTimeout", &PromotSystemDemo::MoreGamesList_InitWithCheckTimeout)
        .Method("MoreGameList_ShowAndCheck", &PromotSystemDemo::MoreGameList_ShowAndCheck)
        .Method("MoreGameList_ShowWithDelay", &PromotSystemDemo::MoreGameList_ShowWithDelay)
        .Method("ChangePlatform", &PromotSystemDemo::ChangePlatform)
        .Method("Init", &PromotSystemDemo::Init)
        .Method("ChangeBundle", &PromotSystemDemo::ChangeBundle)
        .Method("ChangeBundleFromInput", &PromotSystemDemo::ChangeBundleFromInput)
        .Method("ShowHouseInterstitial", &PromotSystemDemo::ShowHouseInterstitial)
        .Method("ShowFullScreenInterstitial", &PromotSystemDemo::ShowFullScreenInterstitial)
        .Method("ShowHouseBanner", &PromotSystemDemo::ShowHouseBanner)
        .Method("HideHouseBanner", &PromotSystemDemo::HideHouseBanner)
        .Method("OpenMoreGamesWindow", &PromotSystemDemo::OpenMoreGamesWindow)
        .Method("SendEmail", &PromotSystemDemo::SendEmail);
}

}  // namespace PromotSystem
