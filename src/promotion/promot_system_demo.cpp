/*
 * Drives a test panel: it fills the controls from the promotion manager and a banner component,
 * and turns control changes and button presses into calls on them. Start takes the manager and
 * runs FillControls a second later; from then on the drop-downs call the overloads that take a
 * DropDownItem, and those for platform and bundle hand on to the int or string overload. Platform
 * and bundle changes end in manager->Init(true), banner changes in CheckReload. The widget
 * references are optional and tested before use, so a panel with only some of them set still
 * works.
 */
#include "promotion/promot_system_demo.h"

#include <algorithm>

#include "ads/banner_components.h"
#include "ads/sdk_manager.h"
#include "services/tween/tween.h"
#include "shell/dialogs.h"
#include "ui/drop_down_item.h"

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
    // No method here looks the manager up again, so with no instance at this point the operations
    // that go through manager do nothing.
    manager = engine::Ref<PromotSystemManagers>(PromotSystemManagers::Instance());
    if (bundleInput && manager) bundleInput->SetText(manager->bundle());
    // A second on real time, so that the manager has started.
    engine::Ref<PromotSystemDemo> self(this);
    tween::Service::Get().DelayedCall(1.0f, [self] {
        // The panel may be gone by the time the second is over, so the captured reference is
        // tested first.
        if (self) self->FillControls();
    });
}

namespace {

/// The platform names in the order of their values, from Unknown (-1) on.
std::vector<std::string> PlatformNames() {
    // Entry i holds the name of value i - 1: index 0 is -1 and index 3 is 2.
    // ChangePlatform(DropDownItem&) undoes that shift, so the start value must change in both
    // places. A platform above 2 is not offered until the bound is raised.
    std::vector<std::string> names;
    for (int p = -1; p <= 2; ++p) names.emplace_back(PlatformName(static_cast<PromotPlatformType>(p)));
    return names;
}

// FillControls and ChangeBannerPosition compare against these same spellings, so a renamed entry
// has to be renamed there too.
const char* kPositions[] = {"TOP", "BOTTOM"};

/// Calls `handler` with the drop-down that raised the event.
engine::Event::Listener OnDropDown(const engine::Ref<PromotSystemDemo>& self,
                                   void (PromotSystemDemo::*handler)(DropDownItem&)) {
    return [self, handler](std::span<const engine::Value> args) {
        if (!self || args.empty()) return;
        // The cast gives null for an argument that is not a DropDownItem, and the event is then
        // dropped.
        if (auto* item = dynamic_cast<DropDownItem*>(args[0].AsEntity())) (self.Get()->*handler)(*item);
    };
}

}  // namespace

// Each control gets its value before its listener, so nothing raised while filling reaches the
// handlers. Every run adds listeners, so a second run would register them again.
void PromotSystemDemo::FillControls() {
    engine::Ref<PromotSystemDemo> self(this);
    if (platform && manager) {
        platform->Init(PlatformNames(), PlatformName(manager->platform()));
        platform->ValueChangeEvent.AddListener(OnDropDown(
            self, static_cast<void (PromotSystemDemo::*)(DropDownItem&)>(&PromotSystemDemo::ChangePlatform)));
    }
    if (bundleDrowDown && manager) {
        // Works on a copy of the list and appends the current bundle if it is missing, so that the
        // selected value is one of the choices: {a, b} with current bundle c becomes {a, b, c},
        // with c shown.
        std::vector<std::string> list = bundleDrowDown->itemList;
        if (std::find(list.begin(), list.end(), manager->bundle()) == list.end()) list.push_back(manager->bundle());
        bundleDrowDown->Init(list, manager->bundle());
        bundleDrowDown->ValueChangeEvent.AddListener(
            OnDropDown(self, static_cast<void (PromotSystemDemo::*)(DropDownItem&)>(&PromotSystemDemo::ChangeBundle)));
    }
    if (bannerType && bannerAdItem) {
        // The component keeps its size in BannerType while the list names PromotBannerType. Values
        // are cast by number, here and back in ChangeBannerType, so both enums must keep the same
        // numbering.
        bannerType->Init(DropDownItem::GetEnumStringList<PromotBannerType>(),
                         BannerTypeName(static_cast<PromotBannerType>(bannerAdItem->ShowOption.Size)));
        bannerType->ValueChangeEvent.AddListener(OnDropDown(self, &PromotSystemDemo::ChangeBannerType));
    }
    if (bannerPosition && bannerAdItem) {
        bannerPosition->Init(std::vector<std::string>(std::begin(kPositions), std::end(kPositions)),
                             bannerAdItem->ShowOption.Position == ads::BannerPosition::Bottom ? "BOTTOM" : "TOP");
        bannerPosition->ValueChangeEvent.AddListener(OnDropDown(self, &PromotSystemDemo::ChangeBannerPosition));
    }
    if (CullInstallFlagToggle && manager) {
        // Shows the manager's present flag without raising the change event, so listeners already
        // on the toggle do not take it for a click.
        CullInstallFlagToggle->SetIsOnWithoutNotify(manager->cullInstalledGames());
        engine::Ref<PromotSystemManagers> m = manager;
        // Holds the manager instead of the panel, as it needs nothing else. Unlike a bundle or
        // platform change, this does not call Init.
        CullInstallFlagToggle->onValueChanged.AddListener([m](std::span<const engine::Value> args) {
            if (m && !args.empty()) m->SetCullInstallFlag(args[0].AsBool());
        });
    }
}

void PromotSystemDemo::ShowTip(const std::string& info) {
    MessageBox::ShowTip(info, "OK", [] {
        // The box is looked up when the button is pressed, since it may have gone by then.
        if (auto* box = MessageBox::Instance()) box->CloseMessageBox();
    });
}

// Turns the chosen text back into a value: the name at index 2 gives 2 - 1 = 1. Text that matches
// no name is ignored.
void PromotSystemDemo::ChangePlatform(DropDownItem& dropDown) {
    auto names = PlatformNames();
    auto it = std::find(names.begin(), names.end(), dropDown.Value());
    if (it != names.end()) ChangePlatform(static_cast<int>(it - names.begin()) - 1);
}

void PromotSystemDemo::AddBundle() {
    if (!bundleInput || !bundleDrowDown) return;
    std::string id = bundleInput->GetText();
    std::vector<std::string> list = bundleDrowDown->itemList;
    // Empty and already listed ids are ignored, so the list keeps no duplicates from here.
    if (id.empty() || std::find(list.begin(), list.end(), id) != list.end()) return;
    list.push_back(id);
    // Keeps the present selection: the new id only becomes selectable, and the manager's bundle
    // does not change.
    bundleDrowDown->Init(list, bundleDrowDown->Value());
}

void PromotSystemDemo::ChangeBundle(DropDownItem& dropDown) { ChangeBundle(dropDown.Value()); }

void PromotSystemDemo::ChangeBannerType(DropDownItem& dropDown) {
    PromotBannerType size;
    // size has no value until TryGetEnumValue returns true; the early return keeps it from being
    // read before that.
    if (!bannerAdItem || !dropDown.TryGetEnumValue(size)) return;
    bannerAdItem->ShowOption.Size = static_cast<BannerType>(size);
    CheckReload();
}

void PromotSystemDemo::ChangeBannerPosition(DropDownItem& dropDown) {
    if (!bannerAdItem) return;
    const std::string& name = dropDown.Value();
    // Any other text has to be turned away here, because the choice below would take it for
    // Bottom.
    if (name != "TOP" && name != "BOTTOM") return;
    bannerAdItem->ShowOption.Position = name == "TOP" ? ads::BannerPosition::Top : ads::BannerPosition::Bottom;
    CheckReload();
}

void PromotSystemDemo::CheckReload() {
    // Callers write ShowOption first. Closing must come before loading, or the banner just
    // requested would be the one closed.
    HideBannerAd();
    ShowBannerAd();
}

void PromotSystemDemo::HideBannerAd() {
    if (bannerAdItem) bannerAdItem->CloseBanner();
}

void PromotSystemDemo::ShowBannerAd() {
    if (bannerAdItem) bannerAdItem->LoadBannerAd();
}

// Goes through SDKManager, whereas ShowHouseInterstitial asks the promotion manager.
void PromotSystemDemo::ShowInterstitialAds() {
    if (auto* sdk = SDKManager::Instance())
        sdk->ShowInterstitialAds(SDKManager::InterstitialAdsType::InterstitialHouseAd);
}

void PromotSystemDemo::MoreGamesList_InitWithCheckTimeout() {
    PromotMoreGamesList* list = PromotMoreGamesList::Instance();
    if (!list) PromotDebug::LogError("Null Promot MoreGames List");
    // Logged with or without a list: this error-level line marks the call and is no sign of
    // failure.
    PromotDebug::LogError("MoreGamesList_InitWithCheckTimeout");
    if (list) list->InitWithCheckTimeout(list->defaultMaxTimeout);
}

void PromotSystemDemo::MoreGameList_ShowAndCheck(bool forceTimeOut) {
    PromotMoreGamesList* list = PromotMoreGamesList::Instance();
    if (!list) PromotDebug::LogError("Null Promot MoreGames List");
    PromotDebug::LogError(std::string("MoreGameList_ShowAndCheck,  forceTimeOut") + TrueFalse(forceTimeOut));
    if (!list) return;
    std::string head = std::string("Show MoreGameList With forceTimeOut:") + TrueFalse(forceTimeOut);
    // The callbacks may run after this method has returned, so they hold the panel reference and
    // their own copy of head, giving a tip such as "Show MoreGameList With forceTimeOut:True
    // Success".
    engine::Ref<PromotSystemDemo> self(this);
    list->ShowAndCheck(
        [self, head] {
            if (self) self->ShowTip(head + " Success");
        },
        [self, head] {
            if (self) self->ShowTip(head + " Fail");
        },
        forceTimeOut);
}

// The two calls run back to back, the time-out window being started first. Without a list both
// only log, and no tip appears.
void PromotSystemDemo::MoreGameList_ShowWithDelay() {
    MoreGamesList_InitWithCheckTimeout();
    MoreGameList_ShowAndCheck(false);
}

void PromotSystemDemo::ChangePlatform(int platform) {
    if (!manager) return;
    // The value must be stored before Init runs the manager's chain again. It is cast without a
    // range check, so callers pass a PromotPlatformType number, such as -1 for Unknown.
    manager->platform(static_cast<PromotPlatformType>(platform));
    Init();
}

void PromotSystemDemo::Init() {
    if (manager) manager->Init(true);
}

// Does not add the bundle to bundleDrowDown; AddBundle does that.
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

// Uses options of its own, with the type fixed to Banner; the bannerType and bannerPosition
// drop-downs affect only bannerAdItem.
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
    // The two texts are joined with nothing between them, so startHead must hold the whole prefix,
    // such as "mailto:". A missing field counts as empty text.
    std::string link = (startHead ? startHead->GetText() : "") + (targetEmail ? targetEmail->GetText() : "");
    PromotDebug::PrintMessage("SendEmail:" + link + " --> Time " +
                              engine::ShortestText(static_cast<float>(GetEngine().GetClock().Time())));
    engine::OpenAddress(link);
}

// ChangePlatform and ChangeBundle are overloaded, so a cast picks the one published by name: the
// int and the string version, not those taking a DropDownItem.
void PromotSystemDemo::Describe(engine::Type<PromotSystemDemo>& type) {
    type.Field("startHead", &PromotSystemDemo::startHead)
        .Field("targetEmail", &PromotSystemDemo::targetEmail)
        .Field("bundleDrowDown", &PromotSystemDemo::bundleDrowDown)
        .Field("bundleInput", &PromotSystemDemo::bundleInput)
        .Field("platform", &PromotSystemDemo::platform)
        .Field("bannerType", &PromotSystemDemo::bannerType)
        .Field("bannerPosition", &PromotSystemDemo::bannerPosition)
        .Field("bannerAdItem", &PromotSystemDemo::bannerAdItem)
        .Field("CullInstallFlagToggle", &PromotSystemDemo::CullInstallFlagToggle)
        .Method("MoreGamesList_InitWithCheckTimeout", &PromotSystemDemo::MoreGamesList_InitWithCheckTimeout)
        .Method("MoreGameList_ShowAndCheck", &PromotSystemDemo::MoreGameList_ShowAndCheck)
        .Method("MoreGameList_ShowWithDelay", &PromotSystemDemo::MoreGameList_ShowWithDelay)
        .Method("ShowTip", &PromotSystemDemo::ShowTip)
        .Method("ChangePlatform", static_cast<void (PromotSystemDemo::*)(int)>(&PromotSystemDemo::ChangePlatform))
        .Method("Init", &PromotSystemDemo::Init)
        .Method("ChangeBundle",
                static_cast<void (PromotSystemDemo::*)(const std::string&)>(&PromotSystemDemo::ChangeBundle))
        .Method("AddBundle", &PromotSystemDemo::AddBundle)
        .Method("CheckReload", &PromotSystemDemo::CheckReload)
        .Method("HideBannerAd", &PromotSystemDemo::HideBannerAd)
        .Method("ShowBannerAd", &PromotSystemDemo::ShowBannerAd)
        .Method("ShowInterstitialAds", &PromotSystemDemo::ShowInterstitialAds)
        .Method("ChangeBundleFromInput", &PromotSystemDemo::ChangeBundleFromInput)
        .Method("ShowHouseInterstitial", &PromotSystemDemo::ShowHouseInterstitial)
        .Method("ShowFullScreenInterstitial", &PromotSystemDemo::ShowFullScreenInterstitial)
        .Method("ShowHouseBanner", &PromotSystemDemo::ShowHouseBanner)
        .Method("HideHouseBanner", &PromotSystemDemo::HideHouseBanner)
        .Method("OpenMoreGamesWindow", &PromotSystemDemo::OpenMoreGamesWindow)
        .Method("SendEmail", &PromotSystemDemo::SendEmail);
}

}  // namespace PromotSystem
