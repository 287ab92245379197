/*
 * Handles the title, help and exit dialog buttons, which reach these methods by the names given in
 * each Describe. Moves between title and help fade through ChangeScene, while the garage is
 * entered through Loading. The back key is polled each frame by CheckExitGame, which creates the
 * exit dialog and keeps a reference to it, so a second press adds no second dialog. The dialog
 * then logs the chosen button and either asks the engine to quit or destroys itself.
 */
#include "shell/cover.h"

#include "ads/analytics_event.h"
#include "ads/house_ad_widgets.h"
#include "ads/sdk_manager.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/selectable.h"
#include "gameplay/data/main.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_more_games_list.h"
#include "shell/scene_changes.h"
#include "ui/ui_tween.h"

// Reachable by name (buttons):
//   Cover::OnSetting, OnCloseSetting, OnHelp, OnPlayer
//   HelpCtrl::OnBack, OnPlay
//   ExitGame::Yes, No, ShowMoreGame, LogButtonClickEvent

namespace {
/// Cover change per second of the plain menu fades.
constexpr float kFadeSpeed = 2;
// Shared by the key check and the TakeKey call in CheckExitGame::Update, which must name the same
// key.
constexpr const char* kBackKey = "Escape";

/// The interstitial that goes before the exit dialog.
void RequestInterstitial() { SDKManager::ShowInterstitialAdByCheckAllAdTypes(false, "", true); }
}  // namespace

// ---- Title ----

void Cover::Describe(engine::Type<Cover>& type) {
    type.State("isSettingOpen", &Cover::isSettingOpen)
        .Field("music", &Cover::music)
        .Field("sound", &Cover::sound)
        .Method("OnSetting", &Cover::OnSetting)
        .Method("OnCloseSetting", &Cover::OnCloseSetting)
        .Method("OnHelp", &Cover::OnHelp)
        .Method("OnPlayer", &Cover::OnPlayer);
}

void Cover::Start() {
    UITween::ShowTween("Cover");
    Main::Sington();
}

// Works as a toggle: the first press shows the panel, the next hides it.
void Cover::OnSetting() {
    isSettingOpen = !isSettingOpen;
    if (isSettingOpen)
        UITween::ShowTween("Setting");
    else
        UITween::HideTween("Setting");
}

// Clearing the flag here makes the next OnSetting open the panel instead of hiding it again.
void Cover::OnCloseSetting() {
    UITween::HideTween("Setting");
    isSettingOpen = false;
}

void Cover::OnHelp() { ChangeScene::StartChange("Help", kFadeSpeed); }

// A missing key reads as 0, so the first press leads to the help scene and stores 1; later presses
// go straight to the garage. OnHelp leaves the key alone, so reading the help from its own button
// does not use up this first visit.
void Cover::OnPlayer() {
    auto& store = GetEngine().Settings();
    if (store.GetInt(kFirstTimeKey, 0) != 0) {
        Loading::LoadScene("Garage", "Loading");
        return;
    }
    ChangeScene::StartChange("Help", kFadeSpeed);
    store.SetInt(kFirstTimeKey, 1);
}

// ---- Help ----

void HelpCtrl::Describe(engine::Type<HelpCtrl>& type) {
    type.Method("OnBack", &HelpCtrl::OnBack).Method("OnPlay", &HelpCtrl::OnPlay);
}

void HelpCtrl::OnEnable() { UITween::ShowTween("Help"); }

void HelpCtrl::OnBack() { ChangeScene::StartChange("Cover", kFadeSpeed); }

void HelpCtrl::OnPlay() { Loading::LoadScene("Garage", "Loading"); }

// ---- Back key ----

void CheckExitGame::Describe(engine::Type<CheckExitGame>& type) {
    type.Field("showAdaBeforeDialog", &CheckExitGame::showAdaBeforeDialog)
        .Field("exitGamePrefab", &CheckExitGame::exitGamePrefab)
        .State("exitGameInstance", &CheckExitGame::exitGameInstance);
}

void CheckExitGame::Update() {
    // Checked before the key, so a missing template is reported without a press; warned_ keeps it
    // to one line instead of one per frame.
    if (exitGamePrefab.empty() && !warned_) {
        engine::LogError(Object().Name() + " --> Null ExitGame Prefab");
        warned_ = true;
    }
    auto& input = engine::Input::Get();
    if (!input.GetKeyDown(kBackKey)) return;
    auto& game = GetEngine();
    // A substring match: a scene whose name merely contains "Loading" blocks the dialog too.
    if (game.Scenes().ActiveName().find("Loading") != std::string::npos) return;
    if (exitGameInstance) return;
    // The more-games views handle the key themselves.
    auto* promot = PromotSystem::PromotSystemManagers::Instance();
    if (promot && promot->InShowingPromotMoregames()) return;
    auto* list = PromotSystem::PromotMoreGamesList::Instance();
    if (list && list->InShowingPromotMoregameList()) return;
    // The warning above does not return, so this stops the press before an ad is requested for a
    // dialog that cannot be made.
    if (exitGamePrefab.empty()) return;
    if (showAdaBeforeDialog) RequestInterstitial();
    engine::SceneObject* dialog = game.Instantiate(exitGamePrefab);
    if (!dialog) return;
    dialog->SetName("ExitGame");
    exitGameInstance = engine::Ref<engine::SceneObject>(dialog);
    input.TakeKey(kBackKey);  // The same press must not also close the dialog it opened.
}

// ---- Exit dialog ----

void ExitGame::Describe(engine::Type<ExitGame>& type) {
    type.Field("menuAnalyticsName", &ExitGame::menuAnalyticsName)
        .Field("moreGamesPublisherPageFlag", &ExitGame::moreGamesPublisherPageFlag)
        .Field("dialogType", &ExitGame::dialogType)
        .Method("Yes", &ExitGame::Yes)
        .Method("No", &ExitGame::No)
        .Method("ShowMoreGame", &ExitGame::ShowMoreGame)
        .Method("QuitGame", &ExitGame::QuitGame)
        .Method("LogButtonClickEvent", &ExitGame::LogButtonClickEvent);
}

void ExitGame::Start() {
    if (!menuAnalyticsName.empty()) AnalyticsEvent::LogEventCount(menuAnalyticsName + " display times {0}");
}

// With the default name, "close" logs "exit page close tap times {0}". An empty menuAnalyticsName
// turns the logging off.
void ExitGame::LogButtonClickEvent(const std::string& buttonType) {
    if (!menuAnalyticsName.empty())
        AnalyticsEvent::LogEventCount(menuAnalyticsName + " " + buttonType + " tap times {0}");
}

void ExitGame::Yes() {
    LogButtonClickEvent("exit");
    QuitGame();
}

void ExitGame::No() {
    LogButtonClickEvent("close");
    GetEngine().Destroy(Object());
}

// The destroy comes last because the call before it still reads this dialog's fields.
void ExitGame::ShowMoreGame() {
    LogButtonClickEvent("moregames");
    MoreGameButton::OpenMoreGames(moreGamesPublisherPageFlag, dialogType, "");
    GetEngine().Destroy(Object());
}

// ---- Interstitial on creation ----

void SetScreen::Describe(engine::Type<SetScreen>&) {}

void SetScreen::OnCreate() {
    RequestInterstitial();
    engine::LogError("SetScreen -> " + Object().Name() + " --> Wait for delete ");
    engine::LogError("SetScreen");
}

// Static, so it needs no dialog and takes the engine from Current().
void ExitGame::QuitGame() {
    engine::LogInfo("Application.Quit ();");
    engine::Engine::Current().RequestQuit();
}
