#pragma once

#include <functional>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "promotion/promot_records.h"

namespace engine {
class Text;
}
class TimeFreezer;

namespace PromotSystem {

/// The full-screen popup of the maker's promoted games: after the splash, in place of an
/// interstitial, from the more-games links. It decides only whether it may be shown, and runs
/// exactly one of its caller's two callbacks when it closes.
class PromotMoreGamesList : public engine::Component {
public:
    struct ResourceReadyConfig {
        int gameCount = 0;
        std::vector<PromotResourceType> resourceTypes;
        static void Describe(engine::Type<ResourceReadyConfig>& type);
    };
    using Callback = std::function<void()>;

    std::vector<engine::Ref<engine::Text>> gameTitles;
    bool destroyToClose = true;
    engine::Ref<TimeFreezer> timeFreezer;
    float hideItemDelay = 0.5f;  ///< Seconds of real time between a successful close and the hide.
    engine::Ref<engine::SceneObject> rootItem;
    bool waitForOtherAction = true;
    float defaultMaxTimeout = 10;  ///< Seconds of real time.
    float currentMaxTimeout = 0;
    bool inCheckShowTimeoutCondition = true;
    float startCheckTime = 0;
    float currentCheckTime = 0;
    bool requireResourceReady = false;
    std::vector<ResourceReadyConfig> landscapeResourceReadyConfig;
    std::vector<ResourceReadyConfig> portraitResourceReadyConfig;

    static PromotMoreGamesList* Instance();

    bool readyToShow();
    void readyToShow(bool value);
    bool InShowingPromotMoregameList() const;
    float TimeValue() const;

    void InitWithCheckTimeout() { InitWithCheckTimeout(defaultMaxTimeout); }
    void InitWithCheckTimeout(float maxTimeoutDuratio);
    void ShowAndCheck(Callback showSuccessCallback, Callback showFailCallback, bool forceTimeOut);
    void ShowAndCheckAfterTimeout(Callback success, Callback fail) {
        ShowAndCheck(std::move(success), std::move(fail), false);
    }
    void ShowAndCheckRightNow(Callback success, Callback fail) {
        ShowAndCheck(std::move(success), std::move(fail), true);
    }
    void CloseGameList();
    void DisplayGameList();
    bool CheckGameListReadyToShow();
    bool CheckGameResouceReadyCondition();

    /// Readiness was reached once in this run; the minimum wait before the first check.
    static bool& cachePreReadyToShow();
    static float& minWaitForInit();

    static void Describe(engine::Type<PromotMoreGamesList>& type);

protected:
    void Start() override;
    void Update() override;

private:
    static bool CheckWaitTime();
    void HideItems();
    bool _readyToShow = false;
    Callback _showSuccessCallback;
    Callback _showFailCallback;
};

}  // namespace PromotSystem
