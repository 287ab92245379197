#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "engine/widgets/pointer.h"

namespace engine {
class Scene;
}  // namespace engine

/// Asks for a store rating now and then: only after a few newly completed levels since the
/// last time, a limited number of times, and never after the player said never.
class RatemeLevelHandler : public engine::Component {
public:
    using Action = std::function<void()>;
    static constexpr const char* kTemplate = "RatemeLevelHandler";
    static constexpr const char* nowLevelPrefsKey = "Rateme_nowLevel";
    static constexpr const char* preLevelPrefsKey = "Rateme_preLevel";
    static constexpr const char* nowShowRatemeCountPrefsKey = "Rateme_nowShowRateme";

    int showRatemeLevelInterval = 3;
    int showRatemeCountLimit = 2;
    bool countLimitOnlyCurrentPlay = true;
    bool countLevelOnlyCurrentPlay = false;
    bool hasTwoLevel = true;
    bool onlyShowDiaglogAfterGameCompleteMenu = true;
    std::vector<std::string> nowLevelIds;
    std::vector<std::string> preLevelIds;
    bool canShowDialgoNow = false;
    bool sceneChangeFlagWhileDelay = false;
    Action onCloseCallBack;
    static inline engine::RunLocal<engine::Ref<RatemeLevelHandler>> instance;

    static RatemeLevelHandler* GetInstance();
    static RatemeLevelHandler* Instance() { return GetInstance(); }
    static RatemeLevelHandler* UnSafeInstance() { return instance->Get(); }

    void CompleteLevel(const std::string& levelId, Action callBack);
    void CompleteLevelWithoutDialog(const std::string& levelId);
    void ShowRatemeDialogWithCheck();
    void ShowRatemeDialog();
    void OnRatemeDialogClose();
    void CheckLevelTrigger();
    void UpdatePreLevel();
    void AddShowRateMe();
    void OnShowRateMe();
    static void ResetPlayerPrefs();
    static int PlayedLevelCount();
    static std::string List2String(const std::vector<std::string>& list);
    static std::vector<std::string> String2List(const std::string& text);
    /// The ids of a stored text, split at ",": the list form reads through it.
    static std::vector<std::string> String2Array(const std::string& text);

    static void Describe(engine::Type<RatemeLevelHandler>& type);
    void OnCreate() override;
    void Update() override;

private:
    static bool NeverAsk();
    engine::Scene* lastScene_ = nullptr;
};

/// The star panel of the rating box: any star opens the store page; never and later close.
class StarHandler : public engine::Component {
public:
    std::string menuAnalyticsName = "rating";
    engine::Ref<engine::SceneObject> StarRoot;
    std::string SelectedSprite;
    std::string UnselectedSprite;

    void StarClicked();
    void NeverClicked();
    void MaybeClicked();
    void HoverStar(int id);
    void HoverExitStar(int id);

    static void Describe(engine::Type<StarHandler>& type);
    void OnEnable() override;
    void Start() override;

private:
    void Count(const char* button) const;
    void Close();
    void ShowStars(int id, const std::string& sprite);
};

/// One star of the panel.
class StarButton : public engine::PointerHandler {
public:
    int ID = 0;
    engine::Ref<StarHandler> Handler;

    unsigned Handles() const override { return kEnter | kExit | kClick; }
    void OnPointerEnter(engine::PointerEvent&) override;
    void OnPointerExit(engine::PointerEvent&) override;
    void OnPointerClick(engine::PointerEvent&) override;

    static void Describe(engine::Type<StarButton>& type);
};

/// Opens the store's rating page when released.
class RatemeButton : public engine::PointerHandler {
public:
    static void ShowGameRatePage();

    unsigned Handles() const override { return kUp; }
    void OnPointerUp(engine::PointerEvent&) override { ShowGameRatePage(); }

    static void Describe(engine::Type<RatemeButton>& type);
};
