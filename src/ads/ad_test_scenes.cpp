/*
 * Drives the ads and related services by hand from three test components. AdsTestDemo turns
 * toggles and buttons into calls on the ad wrapper and SDKManager, and copies the wrapper's log
 * lines to an on-screen console. SDKBannarTest fills drop-down lists from a banner loader's
 * settings, writes choices back and reloads the banner. SDKDemoScene moves a dot towards the last
 * press, changes scenes and time scale, and keeps a count that goes out with analytics events and
 * picks the kind of interstitial. The handlers check their references and managers for null and do
 * nothing when one is absent.
 */
#include "ads/ad_test_scenes.h"

#include <charconv>

#include "ads/ad_network_managers.h"
#include "ads/analytics_event.h"
#include "ads/banner_components.h"
#include "ads/sdk_manager.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "shell/cover.h"
#include "shell/rateme.h"
#include "shell/scene_changes.h"
#include "shell/time_manager.h"
#include "ui/drop_down_item.h"
#include "ui/scrollable_text.h"

// ---- AdsTestDemo ----

void AdsTestDemo::Start() {
    // A manager set through the field takes precedence; otherwise the wrapper is found or created.
    // It may still be null, and then the handlers that use it do nothing.
    if (!manager) manager = AdNetworkManagers::Instance();
    if (manager) {
        // The toggles take the current settings without notifying, so filling the panel does not
        // call the toggle handlers back.
        if (adapterDebugToggle) adapterDebugToggle->SetIsOnWithoutNotify(manager->showDebugLog);
        if (autoFetchToggle) autoFetchToggle->SetIsOnWithoutNotify(manager->autoRefetchWhileFetchFail);
    }
    if (houseAdWhileNoInterstitialToggle)
        if (auto* sdk = SDKManager::Instance())
            houseAdWhileNoInterstitialToggle->SetIsOnWithoutNotify(sdk->showHouseAdWhileNoInterstitialAds);
    Listen();
}

void AdsTestDemo::OnEnable() {
    // Before the first frame Start takes the wrapper and listens; afterwards each enabling does.
    if (manager) Listen();
}

void AdsTestDemo::Listen() {
    // A listener number of 0 or more means already listening. Start and OnEnable may both come
    // here, and without this check each log line could reach the console twice.
    if (listener_ >= 0 || !manager) return;
    engine::Ref<AdsTestDemo> self(this);
    // Remembered apart from manager, so OnDisable unregisters from the wrapper that issued the
    // number even if the field has changed since.
    listened_ = manager;
    listener_ = manager->additionLogInfo.AddListener([self](std::span<const engine::Value> args) {
        // The log line is the event's first argument. The reference check covers a panel destroyed
        // while still registered.
        if (self && !args.empty()) self->Append(args[0].AsString());
    });
}

void AdsTestDemo::OnDisable() {
    // The wrapper may have been destroyed in the meantime, and then there is nothing to unregister
    // from. Both fields are reset either way, so that the next OnEnable can listen again.
    if (listener_ >= 0 && listened_) listened_->additionLogInfo.RemoveListener(listener_);
    listener_ = -1;
    listened_ = nullptr;
}

void AdsTestDemo::Append(const std::string& text) {
    // The prefix is the number of messages held before this one, so the first line on an empty
    // console starts with "0--> ".
    if (console) console->Append(std::to_string(console->messages.size()) + "--> " + text);
}

void AdsTestDemo::ToggleAdNetworkDebug(bool flag) {
    // Does nothing when the flag already has this value. Otherwise the wrapper's own log and the
    // network adapters' debugging change together; switching off also stops the lines that feed
    // this console.
    if (!manager || manager->showDebugLog == flag) return;
    manager->showDebugLog = flag;
    manager->SetAdaptersDebug(flag);
}

void AdsTestDemo::ToggleAutoFetch(bool flag) {
    if (manager) manager->autoRefetchWhileFetchFail = flag;
}

void AdsTestDemo::ToggleShowHouseAdsWhileNoInterstitialAd(bool flag) {
    if (auto* sdk = SDKManager::Instance()) sdk->showHouseAdWhileNoInterstitialAds = flag;
}

void AdsTestDemo::ValidateIntegration() {
    if (manager) manager->validateIntegration();
}

void AdsTestDemo::FetchAds() {
    if (manager) manager->FetchAds();
}

void AdsTestDemo::ShowBannerAd() {
    // Asks for the banner with the options last requested from the wrapper, so the panel needs no
    // position or size of its own.
    if (auto* sdk = SDKManager::Instance()) sdk->ShowBannerAd(*AdNetworkManagers::preBannerShowOptions);
}

// Takes exactly the same path as ShowBannerAd.
void AdsTestDemo::DisplayBanenrWithoutLoad() { ShowBannerAd(); }

void AdsTestDemo::LoadBannerAd(bool hide) {
    if (auto* sdk = SDKManager::Instance()) sdk->LoadBannerAd(*AdNetworkManagers::preBannerShowOptions, hide);
}

void AdsTestDemo::HideBannerAd() {
    if (auto* sdk = SDKManager::Instance()) sdk->HideBannerAd();
}

void AdsTestDemo::DestoryBanner() {
    if (auto* sdk = SDKManager::Instance()) sdk->DestroyBannerAd();
}

void AdsTestDemo::ShowInterstitialAd() {
    if (auto* sdk = SDKManager::Instance()) sdk->ShowInterstitialAds(SDKManager::InterstitialAdsType::InterstitialAd);
}

void AdsTestDemo::ShowInterstitialHouseAd() {
    if (auto* sdk = SDKManager::Instance())
        sdk->ShowInterstitialAds(SDKManager::InterstitialAdsType::InterstitialHouseAd);
}

void AdsTestDemo::ShowRewardVideo() {
    if (auto* sdk = SDKManager::Instance()) sdk->WatchRewardAd(this);
}

// Writes straight to the console and not through the wrapper, so the line appears even when the
// wrapper's log is off.
void AdsTestDemo::OnRewardAdCompleted() { Append("OnRewardAdCompleted"); }

void AdsTestDemo::Describe(engine::Type<AdsTestDemo>& type) {
    type.Base<SDKComponent>()
        .Field("console", &AdsTestDemo::console)
        .Field("manager", &AdsTestDemo::manager)
        .Field("adapterDebugToggle", &AdsTestDemo::adapterDebugToggle)
        .Field("autoFetchToggle", &AdsTestDemo::autoFetchToggle)
        .Field("houseAdWhileNoInterstitialToggle", &AdsTestDemo::houseAdWhileNoInterstitialToggle)
        .Method("Append", &AdsTestDemo::Append)
        .Method("ToggleAdNetworkDebug", &AdsTestDemo::ToggleAdNetworkDebug)
        .Method("ToggleAutoFetch", &AdsTestDemo::ToggleAutoFetch)
        .Method("ToggleShowHouseAdsWhileNoInterstitialAd", &AdsTestDemo::ToggleShowHouseAdsWhileNoInterstitialAd)
        .Method("ValidateIntegration", &AdsTestDemo::ValidateIntegration)
        .Method("FetchAds", &AdsTestDemo::FetchAds)
        .Method("ShowBannerAd", &AdsTestDemo::ShowBannerAd)
        .Method("DisplayBanenrWithoutLoad", &AdsTestDemo::DisplayBanenrWithoutLoad)
        .Method("LoadBannerAd", &AdsTestDemo::LoadBannerAd)
        .Method("HideBannerAd", &AdsTestDemo::HideBannerAd)
        .Method("DestoryBanner", &AdsTestDemo::DestoryBanner)
        .Method("ShowInterstitialAd", &AdsTestDemo::ShowInterstitialAd)
        .Method("ShowInterstitialHouseAd", &AdsTestDemo::ShowInterstitialHouseAd)
        .Method("ShowRewardVideo", &AdsTestDemo::ShowRewardVideo);
}

// ---- SDKBannarTest ----

namespace {

/// The ad network's banner positions by name, in the order of the list.
constexpr const char* kPositionNames[] = {"TOP", "BOTTOM"};

// Skips empty references and keeps the order of the rest. The pointers are meant for immediate
// use, so callers build the list anew each time.
std::vector<DropDownItem*> Items(const std::vector<engine::Ref<DropDownItem>>& list) {
    std::vector<DropDownItem*> out;
    for (const auto& item : list)
        if (item) out.push_back(item.Get());
    return out;
}

}  // namespace

void SDKBannarTest::Start() {
    if (!admobBannerLoader) return;
    const BannerShowOptions& options = admobBannerLoader->ShowOption;
    engine::Ref<SDKBannarTest> self(this);
    // Turns a member function into an event listener. The listener ignores the call when this
    // component is gone, when there are no arguments, or when the first argument is not a
    // DropDownItem.
    auto listen = [self](void (SDKBannarTest::*handler)(DropDownItem&)) {
        return [self, handler](std::span<const engine::Value> args) {
            if (!self || args.empty()) return;
            if (auto* item = dynamic_cast<DropDownItem*>(args[0].AsEntity())) (self.Get()->*handler)(*item);
        };
    };
    auto sizes = DropDownItem::GetEnumStringList<BannerType>();
    // The enum value serves as the index of the selected name, so the list must follow the enum's
    // values from 0 upwards. The promotion option below relies on the same rule.
    DropDownItem::Init(sizes, sizes[static_cast<size_t>(options.Size)], Items(bannerSizeTypeItemList));
    // Listeners are added once, here. The change handlers repeat Init to move the selection but do
    // not add listeners again.
    DropDownItem::AddListener(listen(&SDKBannarTest::ChangeAdmobBannerSizeType), Items(bannerSizeTypeItemList));

    std::vector<std::string> positions(std::begin(kPositionNames), std::end(kPositionNames));
    // Any position other than Bottom is shown as "TOP".
    DropDownItem::Init(positions, options.Position == ads::BannerPosition::Bottom ? "BOTTOM" : "TOP",
                       Items(positionTypeItemList));
    DropDownItem::AddListener(listen(&SDKBannarTest::ChangeLayoutPosition), Items(positionTypeItemList));

    auto promot = DropDownItem::GetEnumStringList<SDKBannerAdComponent::PromotBannerOption>();
    DropDownItem::Init(promot, promot[static_cast<size_t>(admobBannerLoader->promotBannerOption)],
                       Items(bannerPromotOptionTypeItemList));
    DropDownItem::AddListener(listen(&SDKBannarTest::ChangeAdmobBannerPromotOptionType),
                              Items(bannerPromotOptionTypeItemList));
}

void SDKBannarTest::ChangeAdmobBannerSizeType(DropDownItem& item) {
    if (!admobBannerLoader) return;
    BannerType size;
    // The size is read only after the conversion has succeeded. If it fails, the old size and
    // selection stay, and the banner is still reloaded with them.
    if (item.TryGetEnumValue(size)) {
        admobBannerLoader->ShowOption.Size = size;
        DropDownItem::Init(DropDownItem::GetEnumStringList<BannerType>(), item.Value(), Items(bannerSizeTypeItemList));
    }
    admobBannerLoader->LoadBannerAd();
}

void SDKBannarTest::ChangeLayoutPosition(DropDownItem& item) {
    if (!admobBannerLoader) return;
    const std::string& name = item.Value();
    // Accepts exactly the two names in kPositionNames, including their case. Any other text is
    // logged as an error and leaves the position as it was, and the reload below still happens.
    if (name == "TOP" || name == "BOTTOM") {
        admobBannerLoader->ShowOption.Position = name == "TOP" ? ads::BannerPosition::Top : ads::BannerPosition::Bottom;
        DropDownItem::Init(std::vector<std::string>(std::begin(kPositionNames), std::end(kPositionNames)), name,
                           Items(positionTypeItemList));
    } else {
        engine::LogError("Parse Value(" + name + ") to  EnumType(BannerPosition) Exception :not a name of it [" +
                         item.Object().Name() + "]");
    }
    admobBannerLoader->LoadBannerAd();
}

void SDKBannarTest::ChangeAdmobBannerPromotOptionType(DropDownItem& item) {
    if (!admobBannerLoader) return;
    try {
        // The banner is closed while the loader still has its old promotion option; only then is
        // the option replaced and the banner loaded again.
        admobBannerLoader->CloseBanner();
        SDKBannerAdComponent::PromotBannerOption option;
        if (item.TryGetEnumValue(option)) {
            admobBannerLoader->promotBannerOption = option;
            DropDownItem::Init(DropDownItem::GetEnumStringList<SDKBannerAdComponent::PromotBannerOption>(),
                               item.Value(), Items(bannerPromotOptionTypeItemList));
        }
        admobBannerLoader->LoadBannerAd();
    } catch (const std::exception& e) {
        // A standard exception from any of these steps ends here as a log line. If it came before
        // LoadBannerAd, the reload is skipped.
        engine::LogError(std::string("ChangeAdmobBannerPromotOptionType: ") + e.what());
    }
}

void SDKBannarTest::CloseBannerAd() {
    if (admobBannerLoader) admobBannerLoader->CloseBanner();
}

void SDKBannarTest::ShowBannerAd() {
    if (admobBannerLoader) admobBannerLoader->LoadBannerAd();
}

void SDKBannarTest::Describe(engine::Type<SDKBannarTest>& type) {
    // The three change handlers are absent because Start attaches them through member pointers and
    // not by name.
    type.Field("admobBannerLoader", &SDKBannarTest::admobBannerLoader)
        .Field("bannerSizeTypeItemList", &SDKBannarTest::bannerSizeTypeItemList)
        .Field("positionTypeItemList", &SDKBannarTest::positionTypeItemList)
        .Field("bannerPromotOptionTypeItemList", &SDKBannarTest::bannerPromotOptionTypeItemList)
        .Method("CloseBannerAd", &SDKBannarTest::CloseBannerAd)
        .Method("ShowBannerAd", &SDKBannarTest::ShowBannerAd);
}

// ---- SDKDemoScene ----

void SDKDemoScene::OnCreate() {
    if (!IsEnabled()) return;
    // A substring match: with gameScenName "Level", a scene called "Level2" also shows an ad. A
    // disabled component has already returned.
    if (SceneLoading::GetCurrentSceneName().find(gameScenName) != std::string::npos) ShowAd();
}

void SDKDemoScene::ShowAd() {
    auto* sdk = SDKManager::Instance();
    if (!sdk) return;
    // A count of exactly 1 picks the house ad; 0, 2 and higher pick the network interstitial. The
    // SDK's own fallback setting is passed along with either kind.
    auto kind = *count == 1 ? SDKManager::InterstitialAdsType::InterstitialHouseAd
                            : SDKManager::InterstitialAdsType::InterstitialAd;
    sdk->ShowInterstitialAds(kind, sdk->showHouseAdWhileNoInterstitialAds);
}

void SDKDemoScene::Start() {
    engine::LogInfo("SDKDemoScene -> Start ");
    if (dot) {
        engine::Vec3 p = dot->GetTransform().Position();
        // Starting the target at the dot's own position keeps it still until the first press.
        target_ = {p.x, p.y};
    }
    AnalyticsEvent::LogEventHit("Change Scene", "Count:", *count);
    if (levelIndexInputField) levelIndexInputField->SetText(std::to_string(*count));
}

void SDKDemoScene::LevelIndexChange() {
    int value = 0;
    if (levelIndexInputField) {
        // The text is held in a local because from_chars works on pointers into it.
        const std::string text = levelIndexInputField->GetText();
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
        // The whole text must be a number that fits an int: "12" gives 12, while "12a", an empty
        // field, a leading space or an overflowing number gives 0. A minus sign is accepted. A
        // missing input field also sets the count to 0.
        if (ec != std::errc() || end != text.data() + text.size()) value = 0;
    }
    count = value;
}

void SDKDemoScene::Update() {
    const auto& input = engine::Input::Get();
    for (const auto& pointer : input.Pointers()) {
        // If several pointers are pressed in the same frame, the first in the list sets the
        // target. Holding or dragging does not move it.
        if (pointer.pressedThisFrame) {
            target_ = pointer.position;
            break;
        }
    }
    if (dot) {
        engine::Vec3 p = dot->GetTransform().Position();
        engine::Vec2 now{p.x, p.y};
        engine::Vec2 delta = target_ - now;
        float length = std::sqrt(delta.x * delta.x + delta.y * delta.y);
        float step = speed * GetEngine().GetClock().DeltaTime();
        // Moves by at most one step and lands on the target when it is within reach, which
        // prevents overshooting and a division by zero at distance 0. With speed 100 and a frame
        // of 0.02 s the step is 2; at distance 10 the dot covers 2/10 of the way. A step of 0
        // leaves a distant dot in place.
        engine::Vec2 next = length <= step || length <= 0 ? target_ : now + delta * (step / length);
        // The movement is flat, so the dot keeps its own z.
        dot->GetTransform().SetPosition({next.x, next.y, p.z});
    }
    if (timeScaleText) timeScaleText->SetText("Time scale " + engine::ShortestText(TimeManager::scale()));
}

void SDKDemoScene::LoadCoverScene() { SceneLoading::LoadLevel(coverSceneName); }
void SDKDemoScene::LoadGameScene() { SceneLoading::LoadLevel(gameScenName); }
void SDKDemoScene::LoadLevel(const std::string& name) { SceneLoading::LoadLevel(name); }
// Loads the current scene again by its name, through the same call as any other scene change.
void SDKDemoScene::Reload() { SceneLoading::LoadLevel(SceneLoading::GetCurrentSceneName()); }

void SDKDemoScene::TriggerComplete() {
    engine::Ref<SDKDemoScene> self(this);
    if (auto* rateme = RatemeLevelHandler::Instance()) {
        // Without an input field the level text is empty. The callback holds a reference, so it
        // does nothing if this scene object is gone when it runs.
        rateme->CompleteLevel(levelInputField ? levelInputField->GetText() : std::string(), [self] {
            if (self) self->ShowWinmenuButton();
        });
    }
}

void SDKDemoScene::ShowWinmenuButton() {
    engine::LogInfo("Show Winmenu Buttons");
    // Goes straight on to the rating dialog after the log line.
    ShowRateme();
}

void SDKDemoScene::ShowRateme() {
    if (auto* rateme = RatemeLevelHandler::Instance()) rateme->ShowRatemeDialog();
}

void SDKDemoScene::ResetShowRateme() {
    if (auto* sdk = SDKManager::Instance()) sdk->ResetRateme();
}

void SDKDemoScene::SetTimeScaleFreeze() { TimeManager::set_scale(0); }
void SDKDemoScene::SetTimeScaleNormal() { TimeManager::set_scale(1); }
void SDKDemoScene::QuitGame() { ExitGame::QuitGame(); }

// The version without arguments takes its event name from the level input field, or an empty name
// when there is no field.
void SDKDemoScene::TestAnalytics() { TestAnalytics(levelInputField ? levelInputField->GetText() : std::string()); }

void SDKDemoScene::TestAnalytics(const std::string& eventString) {
    // Raised before logging, so the first call from 0 reports 1. That same value makes the next
    // ShowAd choose the house ad. The level index field is not refreshed here.
    count = *count + 1;
    AnalyticsEvent::LogEventHit(eventString, "Count:", *count);
}

// Clears the whole settings store, not just values belonging to this demo.
void SDKDemoScene::DeleteAllPrefs() { GetEngine().Settings().DeleteAll(); }

void SDKDemoScene::Describe(engine::Type<SDKDemoScene>& type) {
    // TestAnalytics has two overloads, so the casts at the end choose one each, and the version
    // with a parameter is registered under its own name, "TestAnalyticsWith".
    type.Field("dot", &SDKDemoScene::dot)
        .Field("speed", &SDKDemoScene::speed)
        .Field("coverSceneName", &SDKDemoScene::coverSceneName)
        .Field("gameScenName", &SDKDemoScene::gameScenName)
        .Field("levelInputField", &SDKDemoScene::levelInputField)
        .Field("levelIndexInputField", &SDKDemoScene::levelIndexInputField)
        .Field("timeScaleText", &SDKDemoScene::timeScaleText)
        .Method("ShowAd", &SDKDemoScene::ShowAd)
        .Method("LevelIndexChange", &SDKDemoScene::LevelIndexChange)
        .Method("LoadCoverScene", &SDKDemoScene::LoadCoverScene)
        .Method("LoadGameScene", &SDKDemoScene::LoadGameScene)
        .Method("LoadLevel", &SDKDemoScene::LoadLevel)
        .Method("Reload", &SDKDemoScene::Reload)
        .Method("TriggerComplete", &SDKDemoScene::TriggerComplete)
        .Method("ShowWinmenuButton", &SDKDemoScene::ShowWinmenuButton)
        .Method("ShowRateme", &SDKDemoScene::ShowRateme)
        .Method("ResetShowRateme", &SDKDemoScene::ResetShowRateme)
        .Method("SetTimeScaleFreeze", &SDKDemoScene::SetTimeScaleFreeze)
        .Method("SetTimeScaleNormal", &SDKDemoScene::SetTimeScaleNormal)
        .Method("QuitGame", &SDKDemoScene::QuitGame)
        .Method("TestAnalytics", static_cast<void (SDKDemoScene::*)()>(&SDKDemoScene::TestAnalytics))
        .Method("TestAnalyticsWith",
                static_cast<void (SDKDemoScene::*)(const std::string&)>(&SDKDemoScene::TestAnalytics))
        .Method("DeleteAllPrefs", &SDKDemoScene::DeleteAllPrefs);
}
