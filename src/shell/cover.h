#pragma once

#include <string>

#include "ads/sdk_manager.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Toggle;
}  // namespace engine

/// The title: play, help, the settings panel and the map cards.
class Cover : public engine::Component {
public:
    static constexpr const char* kFirstTimeKey = "FristTime";

    bool isSettingOpen = false;
    engine::Ref<engine::Toggle> music;
    engine::Ref<engine::Toggle> sound;

    void OnSetting();
    void OnCloseSetting();
    void OnHelp();
    void OnPlayer();

    static void Describe(engine::Type<Cover>& type);
    void Start() override;
};

/// The help scene: the keys and the jobs, then back to the title or on to the garage.
class HelpCtrl : public engine::Component {
public:
    void OnBack();
    void OnPlay();

    static void Describe(engine::Type<HelpCtrl>& type);
    void OnEnable() override;
};

/// In every menu: the back key opens the exit dialog, once.
class CheckExitGame : public engine::Component {
public:
    bool showAdaBeforeDialog = true;
    std::string exitGamePrefab;  ///< The dialog's object template.
    engine::Ref<engine::SceneObject> exitGameInstance;

    static void Describe(engine::Type<CheckExitGame>& type);
    void Update() override;

private:
    bool warned_ = false;
};

/// The exit dialog: leave, stay, or look at more games.
class ExitGame : public engine::Component {
public:
    std::string menuAnalyticsName = "exit page";
    bool moreGamesPublisherPageFlag = false;
    MoreGameDialogType dialogType = MoreGameDialogType::SplashMoreGameList;

    void Yes();
    void No();
    void ShowMoreGame();
    static void QuitGame();
    void LogButtonClickEvent(const std::string& buttonType);

    static void Describe(engine::Type<ExitGame>& type);
    void Start() override;
};

/// Asks for an interstitial as it is made; kept for scenes that still carry it.
class SetScreen : public engine::Component {
public:
    static void Describe(engine::Type<SetScreen>& type);
    void OnCreate() override;
};
