#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ads/analytics_event.h"
#include "ads/sdk_manager.h"
#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "engine/widgets/pointer.h"

namespace engine {
class Image;
}
class UiAnimation;

/// The new-games panel: a house interstitial with one preloaded game picture and its link.
/// Without a picture it hands over to the more-games popup instead of showing itself.
class InterstitalHouseAdPanel : public AnalyticsEvent {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::SceneObject> itemRoot;
    engine::Ref<engine::Image> newGamePanelImage;
    bool setNativeSize = true;
    std::string newGamePanelImageSprite;
    std::string newGamePanelGameLink;
    std::vector<engine::Ref<engine::SceneObject>> newGameReadyItems;
    std::vector<engine::Ref<engine::SceneObject>> newGameNoReadyItems;
    Action onCloseCallback;
    bool initHide = true;

    /// The panel made last.
    static inline engine::RunLocal<engine::Ref<InterstitalHouseAdPanel>> instance;

    static void Show(const std::string& analyticsKeyWord, Action actionAfterClose, bool showMoreGamesWhileNoReady,
                     bool showPublisherPage);
    void ShowNewGamesPanel(Action actionAfterClose, bool showMoreGamesWhileNoReady, bool showPublisherPage);
    void OnClickNewGame();
    void CloseNewGamesPanel();
    void TogglePanel(bool flag);

    static void Describe(engine::Type<InterstitalHouseAdPanel>& type);
    void OnCreate() override;
    void Start() override;
};

/// Opens the new-games panel when released.
class InterstitalHouseAdPanelButton : public engine::PointerHandler {
public:
    std::string analyticsKeyWord;
    bool showMoreGamesWhileNoReady = true;
    bool showPublisherPage = false;

    unsigned Handles() const override { return kUp; }
    void OnPointerUp(engine::PointerEvent&) override;
    static void Describe(engine::Type<InterstitalHouseAdPanelButton>& type);
};

/// The more-games button: one look while promoted games are there and another while not; a tap
/// opens the more-games view, or the publisher page when there is nothing to show.
class MoreGameButton : public engine::PointerHandler {
public:
    engine::Ref<engine::SceneObject> promotStateObject;
    engine::Ref<engine::SceneObject> unPromotStateObject;
    std::string analyticsKeyWord;
    bool showPublisherPage = false;
    MoreGameDialogType dialogType = MoreGameDialogType::SplashMoreGameList;
    bool currentPromotFlag = false;

    static void OpenMoreGames(bool publisherPageFlag, MoreGameDialogType dialogType, const std::string& keyWrod);
    void FreshPromotState();
    void SetStateObject();
    static void ToggleActive(engine::SceneObject* item, bool flag);

    unsigned Handles() const override { return kUp; }
    void OnPointerUp(engine::PointerEvent&) override;
    static void Describe(engine::Type<MoreGameButton>& type);
    void Start() override;
    void Update() override;
};

/// Draws the eye to the more-games button at intervals while the popup list is ready, also
/// while the game is paused.
class MoreGameAnimation : public engine::Component {
public:
    engine::Ref<engine::SceneObject> hasObject;
    engine::Ref<engine::SceneObject> noObject;
    float timeDuration = 0;  ///< Seconds of real time between plays.
    engine::Ref<UiAnimation> yoAnimation;
    std::string uitweenname = "pimuShake";
    float timer = 0;
    bool isPlaying = false;

    void EndPlayAnimation();

    static void Describe(engine::Type<MoreGameAnimation>& type);
    void Start() override;
    void Update() override;
};
