/*
 * Takes one popup from polling for readiness to showing its root item and reporting the result.
 * InitWithCheckTimeout opens a timed window, ShowAndCheck stores the callbacks and releases
 * Update, and Update then shows the root item or closes as failed. Both outcomes end in
 * CloseGameList, which picks the callback from _readyToShow and hides or destroys the object. The
 * cached readiness and the remaining minimum wait live in run-wide statics, so they outlast a
 * popup that is destroyed on close.
 */
#include "promotion/promot_more_games_list.h"

#include "engine/scene/engine.h"
#include "engine/widgets/text.h"
#include "promotion/promot_canvas_orientation.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_detail_fill_item.h"
#include "promotion/promot_managers.h"
#include "promotion/server_connector.h"
#include "services/tween/tween.h"
#include "shell/time_manager.h"

// Reached by name: CloseGameList, for the popup's close control.

namespace PromotSystem {

namespace {

constexpr const char* kTemplate = "PromotMoreGamesList";

struct Statics {
    engine::Ref<PromotMoreGamesList> instance;
    bool cachePreReadyToShow = false;
    float minWaitForInit = 2;  ///< Seconds.
};
engine::RunLocal<Statics> statics;

}  // namespace

bool& PromotMoreGamesList::cachePreReadyToShow() { return statics->cachePreReadyToShow; }

float& PromotMoreGamesList::minWaitForInit() { return statics->minWaitForInit; }

// Creates the popup from its template on first use and keeps it across scene loads. Returns null
// when there is no engine, no instance or no such component on it, so callers must check.
PromotMoreGamesList* PromotMoreGamesList::Instance() {
    Statics& s = *statics;
    if (!s.instance) {
        auto* engine = engine::Engine::CurrentOrNull();
        engine::SceneObject* o = engine ? engine->Instantiate(kTemplate) : nullptr;
        if (!o) return nullptr;
        auto* list = o->GetComponent<PromotMoreGamesList>();
        if (!list) {
            engine->Destroy(*o);
            return nullptr;
        }
        s.instance = engine::Ref<PromotMoreGamesList>(list);
        engine->DontDestroyOnLoad(*o);
        o->SetName(kTemplate);
    }
    return s.instance.Get();
}

float PromotMoreGamesList::TimeValue() const {
    return static_cast<float>(GetEngine().GetClock().RealTimeSinceStartup());
}

// Takes one frame off the shared wait and returns true unless it was already negative on entry.
// From 2 with frames of 0.5 s, five calls return true and the sixth, finding -0.5, returns false.
// Two calls in one frame subtract twice.
bool PromotMoreGamesList::CheckWaitTime() {
    float& wait = minWaitForInit();
    if (wait < 0) return false;
    auto* engine = engine::Engine::CurrentOrNull();
    wait -= engine ? engine->GetClock().UnscaledDeltaTime() : 0;
    return true;
}

// Until the wait has run out the stored flag is returned as it is; after that, a false flag is
// checked again on each call.
bool PromotMoreGamesList::readyToShow() {
    if (!_readyToShow && !CheckWaitTime()) CheckGameListReadyToShow();
    return _readyToShow;
}

// Setting false leaves the run-wide cache alone; clearing it is left to CheckGameListReadyToShow.
void PromotMoreGamesList::readyToShow(bool value) {
    _readyToShow = value;
    if (value) cachePreReadyToShow() = true;
}

bool PromotMoreGamesList::InShowingPromotMoregameList() const {
    return Object().IsActive() && rootItem && rootItem->IsActive();
}

// Without a loaded game list the cache is dropped too, so the resource check has to pass again
// later. With one, a single earlier success is enough to skip that check.
bool PromotMoreGamesList::CheckGameListReadyToShow() {
    auto* m = PromotSystemManagers::Instance();
    bool ready;
    if (!m || !m->hasLoadPromotGameList()) {
        cachePreReadyToShow() = false;
        ready = false;
    } else {
        ready = cachePreReadyToShow() || CheckGameResouceReadyCondition();
    }
    readyToShow(ready);
    return ready;
}

bool PromotMoreGamesList::CheckGameResouceReadyCondition() {
    if (!requireResourceReady) return true;
    auto* m = PromotSystemManagers::Instance();
    if (!m) return false;
    int count = m->promotGamesCount();
    // Any orientation other than LandscapeLeft uses the portrait records; an empty list of records
    // counts as ready.
    const auto& list = PromotCanvasOrientation::screenOrientation() == ScreenOrientation::LandscapeLeft
                           ? landscapeResourceReadyConfig
                           : portraitResourceReadyConfig;
    for (const auto& record : list) {
        if (record.gameCount <= 0 || record.resourceTypes.empty()) continue;
        // The demand is capped at the number of games there are: a record asking for 6 when there
        // are 4 checks only 4.
        if (!m->IsPromotResourceReady(std::min(record.gameCount, count), record.resourceTypes)) return false;
    }
    return true;
}

void PromotMoreGamesList::InitWithCheckTimeout(float maxTimeoutDuratio) {
    // Without a server the list can never become ready: no window to wait out, so a start is
    // never held back by it.
    inCheckShowTimeoutCondition = maxTimeoutDuratio > 0 && !ServerConnector::addressIP().empty();
    currentMaxTimeout = maxTimeoutDuratio;
    startCheckTime = TimeValue();
    CheckGameListReadyToShow();
    // Update may poll, but must neither show nor close until ShowAndCheck clears this.
    waitForOtherAction = true;
    PromotDetailFillItem::SetActive(rootItem.Get(), false);
    PromotDetailFillItem::SetActive(&Object(), inCheckShowTimeoutCondition);
}

// When ready, this only activates the object and Update shows the root item. When not, an open
// window lets Update go on polling, and a closed one runs the fail callback before this returns.
// The window counts from InitWithCheckTimeout: opened at 100 s with a timeout of 10, a call at 107
// leaves about 3 s.
void PromotMoreGamesList::ShowAndCheck(Callback showSuccessCallback, Callback showFailCallback, bool forceTimeOut) {
    _showSuccessCallback = std::move(showSuccessCallback);
    _showFailCallback = std::move(showFailCallback);
    bool ready = readyToShow();
    waitForOtherAction = false;
    if (ready || forceTimeOut) inCheckShowTimeoutCondition = false;
    if (ready) {
        PromotDetailFillItem::SetActive(&Object(), true);
        return;
    }
    PromotDetailFillItem::SetActive(rootItem.Get(), false);
    PromotDetailFillItem::SetActive(&Object(), inCheckShowTimeoutCondition);
    if (!inCheckShowTimeoutCondition) CloseGameList();
}

void PromotMoreGamesList::Start() {
    for (auto& label : gameTitles)
        if (label) label->SetText(GetEngine().Config().productName);
}

void PromotMoreGamesList::Update() {
    // Called for the countdown alone; the result is ignored, so the polling below also runs during
    // the minimum wait.
    CheckWaitTime();
    if (!_readyToShow) CheckGameListReadyToShow();
    if (inCheckShowTimeoutCondition) {
        float now = TimeValue();
        currentCheckTime = now;
        if (_readyToShow || startCheckTime + currentMaxTimeout < now)
            inCheckShowTimeoutCondition = false;
        else
            return;
    }
    if (waitForOtherAction) return;
    if (!_readyToShow) {
        CloseGameList();
        return;
    }
    if (rootItem && !rootItem->IsActiveSelf()) DisplayGameList();
}

void PromotMoreGamesList::DisplayGameList() {
    readyToShow(true);
    PromotDetailFillItem::SetActive(rootItem.Get(), true);
    PromotDetailFillItem::SetActive(&Object(), true);
}

void PromotMoreGamesList::CloseGameList() {
    inCheckShowTimeoutCondition = false;
    bool shown = _readyToShow;
    Callback picked = shown ? _showSuccessCallback : _showFailCallback;
    // Both are cleared before the call, so a second close, even one made from inside the callback,
    // finds nothing to run.
    _showSuccessCallback = nullptr;
    _showFailCallback = nullptr;
    if (picked) {
        try {
            picked();
        } catch (const std::exception& e) {
            PromotDebug::LogError(std::string(" Close Game List") + (shown ? " Success" : " Fail ") +
                                  " Callback Exception : " + e.what());
        }
    }
    // Keeps Update from acting again while the object is still active during the hide delay.
    waitForOtherAction = true;
    if (timeFreezer) timeFreezer->UnFreezeTime();
    if (shown && hideItemDelay > 0) {
        engine::Ref<PromotMoreGamesList> self(this);
        tween::Service::Get()
            .DelayedCall(hideItemDelay,
                         [self] {
                             if (self) self->HideItems();
                         })
            .SetTarget(this);
    } else {
        HideItems();
    }
}

// After a successful close the delay drops to zero, so a popup that is kept hides at once next
// time. destroyToClose applies only to a ready popup; a failed one is just deactivated and can be
// asked again.
void PromotMoreGamesList::HideItems() {
    if (_readyToShow) hideItemDelay = 0;
    PromotDetailFillItem::SetActive(rootItem.Get(), false);
    if (destroyToClose && _readyToShow)
        GetEngine().Destroy(Object());
    else
        PromotDetailFillItem::SetActive(&Object(), false);
}

void PromotMoreGamesList::ResourceReadyConfig::Describe(engine::Type<ResourceReadyConfig>& type) {
    type.Field("gameCount", &ResourceReadyConfig::gameCount)
        .Field("resourceTypes", &ResourceReadyConfig::resourceTypes);
}

void PromotMoreGamesList::Describe(engine::Type<PromotMoreGamesList>& type) {
    type.Field("gameTitles", &PromotMoreGamesList::gameTitles)
        .Field("destroyToClose", &PromotMoreGamesList::destroyToClose)
        .Field("timeFreezer", &PromotMoreGamesList::timeFreezer)
        .Field("hideItemDelay", &PromotMoreGamesList::hideItemDelay)
        .Field("rootItem", &PromotMoreGamesList::rootItem)
        .Field("defaultMaxTimeout", &PromotMoreGamesList::defaultMaxTimeout)
        .Field("requireResourceReady", &PromotMoreGamesList::requireResourceReady)
        .Field("landscapeResourceReadyConfig", &PromotMoreGamesList::landscapeResourceReadyConfig)
        .Field("portraitResourceReadyConfig", &PromotMoreGamesList::portraitResourceReadyConfig)
        .State("waitForOtherAction", &PromotMoreGamesList::waitForOtherAction)
        .State("inCheckShowTimeoutCondition", &PromotMoreGamesList::inCheckShowTimeoutCondition)
        .Method("CloseGameList", &PromotMoreGamesList::CloseGameList)
        .Method("InitWithCheckTimeout",
                static_cast<void (PromotMoreGamesList::*)()>(&PromotMoreGamesList::InitWithCheckTimeout))
        .Method("InShowingPromotMoregameList", &PromotMoreGamesList::InShowingPromotMoregameList);
}

}  // namespace PromotSystem
