/*
 * Runs the house promotion widgets: a new-games panel, the buttons that open it or the more-games
 * view, and an attention animation played at intervals. Callers reach the panel through the static
 * Show, which uses the instance stored by OnCreate; ShowNewGamesPanel then asks SDKManager for a
 * preloaded picture and link, and either opens the panel or goes to MoreGameButton::OpenMoreGames.
 * Later clicks and closes work from the link and callback kept by that show. The more-games button
 * and the animation have no such trigger: they poll readiness in Update and swap their objects
 * through ToggleActive.
 */
#include "ads/house_ad_widgets.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/system/address_opener.h"
#include "engine/widgets/graphic.h"
#include "services/tween/tween.h"
#include "ui/ui_animation.h"
#include "ui/ui_tween.h"

// Reachable by name (buttons):
//   InterstitalHouseAdPanel::OnClickNewGame, CloseNewGamesPanel
//   MoreGameAnimation::EndPlayAnimation

namespace {
/// Seconds of real time between a looping attention animation and the shake.
constexpr float kLoopingAnimationPause = 0.5f;

// Gives 0 when there is no current engine, so a log line can be built without one.
std::string GameTime() {
    auto* engine = engine::Engine::CurrentOrNull();
    return engine::ShortestText(engine ? static_cast<float>(engine->GetClock().Time()) : 0.0f);
}
}  // namespace

// ---- New-games panel ----

void InterstitalHouseAdPanel::Describe(engine::Type<InterstitalHouseAdPanel>& type) {
    type.Base<AnalyticsEvent>()
        .Field("itemRoot", &InterstitalHouseAdPanel::itemRoot)
        .Field("newGamePanelImage", &InterstitalHouseAdPanel::newGamePanelImage)
        .Field("setNativeSize", &InterstitalHouseAdPanel::setNativeSize)
        .Field("newGameReadyItems", &InterstitalHouseAdPanel::newGameReadyItems)
        .Field("newGameNoReadyItems", &InterstitalHouseAdPanel::newGameNoReadyItems)
        .Field("initHide", &InterstitalHouseAdPanel::initHide)
        .State("newGamePanelImageSprite", &InterstitalHouseAdPanel::newGamePanelImageSprite)
        .State("newGamePanelGameLink", &InterstitalHouseAdPanel::newGamePanelGameLink)
        .Method("OnClickNewGame", &InterstitalHouseAdPanel::OnClickNewGame)
        .Method("CloseNewGamesPanel", &InterstitalHouseAdPanel::CloseNewGamesPanel)
        .Method("TogglePanel", &InterstitalHouseAdPanel::TogglePanel);
}

// A panel created later replaces the earlier one here, and Show reaches only the one stored.
void InterstitalHouseAdPanel::OnCreate() { *instance = engine::Ref<InterstitalHouseAdPanel>(this); }

void InterstitalHouseAdPanel::Start() {
    // Showing, closing or toggling the panel clears initHide. A panel opened before its Start has
    // run is therefore not hidden again by it.
    if (!initHide) return;
    initHide = false;
    if (itemRoot) itemRoot->SetActive(false);
}

void InterstitalHouseAdPanel::Show(const std::string& analyticsKeyWord, Action actionAfterClose,
                                   bool showMoreGamesWhileNoReady, bool showPublisherPage) {
    InterstitalHouseAdPanel* panel = instance->Get();
    // With no panel the request ends here: actionAfterClose is neither stored nor called, so a
    // caller must not depend on it running.
    if (!panel) {
        engine::LogError("Null InterstitalHouseAdPanel" + GameTime());
        return;
    }
    // An empty keyword keeps the one the panel already has; any other replaces it and stays for
    // later shows.
    if (!analyticsKeyWord.empty()) panel->analyticsKeyWord = analyticsKeyWord;
    panel->ShowNewGamesPanel(std::move(actionAfterClose), showMoreGamesWhileNoReady, showPublisherPage);
}

void InterstitalHouseAdPanel::ShowNewGamesPanel(Action actionAfterClose, bool showMoreGamesWhileNoReady,
                                                bool showPublisherPage) {
    // Replaces the callback of an earlier show, which is then not run; a null action leaves none.
    onCloseCallback = std::move(actionAfterClose);
    bool ready = SDKManager::GetPreLoadInterstitialAdsInfo(newGamePanelImageSprite, newGamePanelGameLink);
    if (ready && newGamePanelImage) {
        // The sprite goes in before the resize, so that the native size is that of the new
        // picture.
        newGamePanelImage->SetSprite(newGamePanelImageSprite);
        if (setNativeSize) newGamePanelImage->SetNativeSize();
    }
    // On this path the panel's own objects are left as they are. initHide is not cleared either,
    // so a Start still to come hides the root.
    if (!ready && showMoreGamesWhileNoReady) {
        MoreGameButton::OpenMoreGames(showPublisherPage, MoreGameDialogType::SplashMoreGameList, analyticsKeyWord);
        return;
    }
    // The two lists are opposites. With no picture and showMoreGamesWhileNoReady false, the panel
    // still opens, showing the no-ready items.
    for (auto& item : newGameReadyItems) MoreGameButton::ToggleActive(item.Get(), ready);
    for (auto& item : newGameNoReadyItems) MoreGameButton::ToggleActive(item.Get(), !ready);
    // If Start has not run yet, a flag left set would make it hide the root opened on the next
    // line.
    initHide = false;
    if (itemRoot) itemRoot->SetActive(true);
    // The parts are joined without separators: keyword "Menu" with a picture and link "abc" logs
    // "Menuready:TrueGameLink:abc".
    if (sendAnalyticsEvnet)
        LogItemClickEvent("HouseAdNewsPanel", analyticsKeyWord + "ready:" + (ready ? "True" : "False") +
                                                  "GameLink:" + newGamePanelGameLink);
}

void InterstitalHouseAdPanel::OnClickNewGame() {
    if (sendAnalyticsEvnet)
        LogItemClickEvent("HouseAdNewsPanel", analyticsKeyWord + "_OnClickNewGame:" + newGamePanelGameLink);
    // The click event has already been logged by now, so clicks without a link are counted too.
    if (newGamePanelGameLink.empty()) {
        engine::LogInfo("New Game Panel Game Link : is empty . Should not have this event --> Time " + GameTime());
        return;
    }
    engine::LogInfo("New Game Panel Game Link :(" + newGamePanelGameLink + ") --> Time " + GameTime());
    engine::OpenAddress(newGamePanelGameLink);
}

void InterstitalHouseAdPanel::CloseNewGamesPanel() {
    initHide = false;
    if (itemRoot) itemRoot->SetActive(false);
    // Runs after the root is hidden. The callback stays stored, so each further close calls it
    // again until a show replaces it.
    if (onCloseCallback) onCloseCallback();
}

// Changes the root's visibility only: the picture and link are not fetched again and the close
// callback is not run.
void InterstitalHouseAdPanel::TogglePanel(bool flag) {
    initHide = false;
    if (itemRoot) itemRoot->SetActive(flag);
}

void InterstitalHouseAdPanelButton::Describe(engine::Type<InterstitalHouseAdPanelButton>& type) {
    type.Base<engine::PointerHandler>()
        .Field("analyticsKeyWord", &InterstitalHouseAdPanelButton::analyticsKeyWord)
        .Field("showMoreGamesWhileNoReady", &InterstitalHouseAdPanelButton::showMoreGamesWhileNoReady)
        .Field("showPublisherPage", &InterstitalHouseAdPanelButton::showPublisherPage);
}

void InterstitalHouseAdPanelButton::OnPointerUp(engine::PointerEvent&) {
    // The null action also clears a close callback left in the panel by an earlier show.
    InterstitalHouseAdPanel::Show(analyticsKeyWord, nullptr, showMoreGamesWhileNoReady, showPublisherPage);
}

// ---- More-games button ----

void MoreGameButton::Describe(engine::Type<MoreGameButton>& type) {
    type.Base<engine::PointerHandler>()
        .Field("promotStateObject", &MoreGameButton::promotStateObject)
        .Field("unPromotStateObject", &MoreGameButton::unPromotStateObject)
        .Field("analyticsKeyWord", &MoreGameButton::analyticsKeyWord)
        .Field("showPublisherPage", &MoreGameButton::showPublisherPage)
        .Field("dialogType", &MoreGameButton::dialogType)
        .State("currentPromotFlag", &MoreGameButton::currentPromotFlag);
}

void MoreGameButton::OpenMoreGames(bool publisherPageFlag, MoreGameDialogType dialogType, const std::string& keyWrod) {
    // Without a manager the request is dropped silently.
    if (auto* sdk = SDKManager::Instance()) sdk->OpenMoreGames(publisherPageFlag, dialogType, keyWrod);
}

// Accepts null, and calls SetActive only on a real change, which suits the callers that run it
// every frame.
void MoreGameButton::ToggleActive(engine::SceneObject* item, bool flag) {
    if (item && item->IsActiveSelf() != flag) item->SetActive(flag);
}

void MoreGameButton::FreshPromotState() { currentPromotFlag = SDKManager::CheckMoreGameHadLoadPromot(dialogType); }

void MoreGameButton::SetStateObject() {
    ToggleActive(promotStateObject.Get(), currentPromotFlag);
    ToggleActive(unPromotStateObject.Get(), !currentPromotFlag);
}

// The order matters: SetStateObject reads the stored currentPromotFlag, so the flag must be
// refreshed first.
void MoreGameButton::Start() {
    FreshPromotState();
    SetStateObject();
}

void MoreGameButton::Update() {
    FreshPromotState();
    SetStateObject();
}

void MoreGameButton::OnPointerUp(engine::PointerEvent&) {
    OpenMoreGames(showPublisherPage, dialogType, analyticsKeyWord);
}

// ---- More-games attention animation ----

void MoreGameAnimation::Describe(engine::Type<MoreGameAnimation>& type) {
    type.Field("hasObject", &MoreGameAnimation::hasObject)
        .Field("noObject", &MoreGameAnimation::noObject)
        .Field("timeDuration", &MoreGameAnimation::timeDuration)
        .Field("yoAnimation", &MoreGameAnimation::yoAnimation)
        .Field("uitweenname", &MoreGameAnimation::uitweenname)
        .State("timer", &MoreGameAnimation::timer)
        .State("isPlaying", &MoreGameAnimation::isPlaying)
        .Method("EndPlayAnimation", &MoreGameAnimation::EndPlayAnimation);
}

// Starts with the wait already served. With timeDuration 10, a first frame of 0.02 s brings the
// timer to 10.02, which is past 10, and the animation plays at once if the list is ready.
void MoreGameAnimation::Start() { timer = timeDuration; }

void MoreGameAnimation::Update() {
    auto* promotion = SDKManager::promotion->get();
    // A missing promotion client counts as not ready, so noObject is shown.
    bool ready = promotion && promotion->IsMoreGamesListReady();
    MoreGameButton::ToggleActive(hasObject.Get(), ready);
    MoreGameButton::ToggleActive(noObject.Get(), !ready);
    // The timer stands still while hasObject is missing or inactive, so only time with the list
    // ready counts towards the next play.
    if (!hasObject || !hasObject->IsActiveSelf()) return;
    timer += GetEngine().GetClock().UnscaledDeltaTime();
    // isPlaying blocks a second start until EndPlayAnimation clears it. The timer is also zeroed
    // there, so the interval runs from the end of one play to the start of the next.
    if (isPlaying || timer <= timeDuration) return;
    isPlaying = true;
    // The end call can come after this component is gone, so the lambda holds a Ref and tests it
    // instead of using a bare this.
    engine::Ref<MoreGameAnimation> self(this);
    auto end = [self] {
        if (self) self->EndPlayAnimation();
    };
    if (!yoAnimation) {
        EndPlayAnimation();
        return;
    }
    if (yoAnimation->loop == 0) {
        yoAnimation->PlayOnce(end, true);
    } else {
        // A looping animation gets no end callback; the delayed call ends the play instead. With
        // timeDuration 10, plays then start about 10.5 s apart while the list stays ready.
        yoAnimation->PlayOnce(nullptr, true);
        tween::Service::Get().DelayedCall(kLoopingAnimationPause, end).SetTarget(this);
    }
}

// Completes the cycle begun in Update. A play that never gets here leaves isPlaying set, and
// Update starts no other.
void MoreGameAnimation::EndPlayAnimation() {
    timer = 0;
    isPlaying = false;
    UITween::ShowTween(uitweenname);
}
