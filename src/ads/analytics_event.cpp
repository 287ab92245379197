/*
 * Turns words, counters and plain names into one normalised event name and passes it to the
 * analytics service. The word patterns and the counters end in LogEventName, which leads to
 * LogEventHit, where the name is cleaned up. It then goes straight to LogToAnalytics or, while the
 * run is young or earlier events still wait, into a queue that the AnalyticsSington component
 * empties from its Update. Queue and starter belong to the run, so callers of the static methods
 * need no object of their own. The starter also configures the service once its dependency check
 * succeeds.
 */
#include "ads/analytics_event.h"

// Reachable by name: AnalyticsEvent's fields "analyticsKeyWord", "sendAnalyticsEvnet" and its
// method "LogAnalyticsEvent"; AnalyticsSington's run-time "initialised" and "dependencyStatus".

#include <algorithm>
#include <limits>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/system/settings_store.h"
#include "services/analytics/analytics_service.h"

namespace {

engine::Engine& Game() { return engine::Engine::Current(); }
// The hold in LogEventHit and the due times in the queue are both read from this clock, so they
// can be compared directly, and a change of the game's time scale moves neither.
double RealTime() { return Game().GetClock().RealTimeSinceStartup(); }
/// Seconds as a log line shows them, to a float's precision.
std::string Seconds(double t) { return engine::ShortestText(static_cast<float>(t)); }

// The backward search ends at the last non-blank character, and base() turns that into the
// position just after it. For a text of blanks only, b is the end and e the beginning, so the b <
// e test yields an empty string instead of a reversed range.
std::string Trim(const std::string& s) {
    // The parameter is unsigned because std::isspace is undefined for negative values, which a
    // plain char can hold for bytes outside ASCII.
    auto space = [](unsigned char c) { return std::isspace(c) != 0; };
    auto b = std::find_if_not(s.begin(), s.end(), space);
    auto e = std::find_if_not(s.rbegin(), s.rend(), space).base();
    return b < e ? std::string(b, e) : std::string();
}

// Sign-up method and user id that every visit carries; minimum visit 10 s, idle end 30 min.
constexpr const char* kSignUpMethod = "Google";
constexpr const char* kUserId = "txrh_yzdt_775";
constexpr double kMinimumVisitSeconds = 10;
constexpr double kIdleTimeoutSeconds = 30 * 60;

}  // namespace

// ---- Names ----

std::string AnalyticsEvent::InfoBuilder(const std::vector<std::string>& words) {
    // A space follows a word by its position, not by what comes after it: {"Unlock", "",
    // "Clicked"} gives "Unlock Clicked", while {"Map", ""} gives "Map " with a space at the end.
    // LogEventHit trims that space away.
    std::string out;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i].empty()) continue;
        out += words[i];
        if (i + 1 < words.size()) out += ' ';
    }
    return out;
}

// Takes the name by value because it is rewritten in steps. The order matters: trimming comes
// before the replacement, or blanks at the ends would turn into underscores, and the test for an
// empty name comes before front() is read. " Unlock Map Clicked " becomes "Unlock_Map_Clicked".
void AnalyticsEvent::LogEventHit(std::string eventName, const std::string& parameterName, int64_t parameterValue) {
    eventName = Trim(eventName);
    std::replace(eventName.begin(), eventName.end(), ' ', '_');
    double now = RealTime();
    if (eventName.empty()) {
        engine::LogError("Error Empty Event Name. " + Seconds(now));
        return;
    }
    // Tested after the replacement, so a digit, an underscore or a non-ASCII byte at the front
    // gets the header: "3 Stars" has become "3_Stars" and leaves as "Event_3_Stars".
    if (std::string_view(eventStartLetters).find(eventName.front()) == std::string_view::npos) {
        engine::LogError("Event Name Start with letter, change from " + eventName + " to " + eventStartHeader +
                         eventName + " --> " + Seconds(now));
        eventName = eventStartHeader + eventName;
    }
    if (now >= kStartUpHold) {
        // Behind any still held back, so that the service sees events in the order raised.
        if (AnalyticsSington::DeferredCount() > 0)
            AnalyticsSington::Defer(0, std::move(eventName), parameterName, parameterValue);
        else
            LogToAnalytics(eventName, parameterName, parameterValue);
        return;
    }
    // Called for its effect: the queue is emptied from a starter's Update, so one has to exist
    // before anything is put in it.
    AnalyticsSington::Sington();
    // Aims one second past the end of the hold whatever the moment of the call: at 4 s the delay
    // is 10 - 4 + 1 = 7, at 9 s it is 2, and both events fall due at 11 s.
    double delay = kStartUpHold - now + 1;
    engine::LogError(" delay " + Seconds(delay) + "s action bacause too early whill cause crash" + Seconds(now));
    AnalyticsSington::Defer(delay, std::move(eventName), parameterName, parameterValue);
}

void AnalyticsEvent::LogEventName(const std::vector<std::string>& words) { LogEventHit(InfoBuilder(words), "", 0); }

void AnalyticsEvent::LogEventName(const std::string& eventCategory) { LogEventHit(eventCategory, "", 0); }

void AnalyticsEvent::LogToAnalytics(const std::string& eventName, const std::string& parameterName,
                                    int64_t parameterValue) {
    // Sington() makes the starter if there is none yet, so the first event after the hold also
    // sets the service's start-up going.
    if (!AnalyticsSington::Sington()) {
        engine::LogError("AnalyticsSington is missing: the event " + eventName + " is dropped");
        return;
    }
    auto* service = analytics::AnalyticsService::Current();
    if (!service) return;  // A run without an analytics service reports nothing.
    // An empty parameter name selects the form without a parameter, and the value is then ignored.
    // The LogEventName overloads rely on this when they pass "" and 0.
    if (parameterName.empty())
        service->LogEvent(eventName);
    else
        service->LogEvent(eventName, parameterName, parameterValue);
}

// ---- Counters ----

int AnalyticsEvent::AddAndGetCountValue(const std::string& countPrefsKey) {
    auto& store = Game().Settings();
    // A counter at the top stays there rather than turning negative.
    int n = store.GetInt(countPrefsKey, 0);
    if (n < std::numeric_limits<int>::max()) ++n;
    // Stored before it is returned, and a key never used reads as 0, so the first call returns 1
    // and the next 2.
    store.SetInt(countPrefsKey, n);
    return n;
}

// The counter's key is the text before the number is filled in; keyed by the finished name, each
// count would start a counter of its own. On the third call "Level {0}" becomes "Level 3" and
// "Play" becomes "Play 3", which LogEventHit turns into "Level_3" and "Play_3". The count rises
// even if the event itself is held back.
void AnalyticsEvent::LogEventCount(const std::string& eventName) {
    if (eventName.empty()) return;
    int n = AddAndGetCountValue(eventName);
    std::string name =
        eventName.find("{0}") != std::string::npos ? engine::Format(eventName, n) : eventName + " " + std::to_string(n);
    LogEventName(name);
}

// Only the item key is tested. "Shop" with "Open" counts under "Shop_Open", and the second call is
// reported as "Shop_Open_2".
void AnalyticsEvent::LogEventCount(const std::string& itemKey, const std::string& eventType) {
    if (itemKey.empty()) return;
    LogEventCount(itemKey + "_" + eventType);
}

std::string AnalyticsEvent::GetFullAnalyticsKeyName(const std::string& menuAnalyticsName,
                                                    const std::string& itemAnalyticsKey) {
    return menuAnalyticsName + " " + itemAnalyticsKey;
}

// Taking a callback lets the caller put off building the event until the flag is known to be set.
// An empty function is skipped, since calling one would throw.
void AnalyticsEvent::CheckLogEvent(bool send, const std::function<void()>& analyticsEvent) {
    if (send && analyticsEvent) analyticsEvent();
}

// The tests run from left to right: the pointer is checked before the item is asked whether it is
// alive, and a dead item's flag is not consulted.
void AnalyticsEvent::CheckLogEvent(const AnalyticsEvent* item, const std::function<void()>& analyticsEvent) {
    if (item && item->IsAlive() && item->sendAnalyticsEvnet && analyticsEvent) analyticsEvent();
}

// This instance's flag is tested here only for its own call; the static methods have no instance
// and report regardless of it.
void AnalyticsEvent::LogAnalyticsEvent(const std::string& eventCategory) {
    if (sendAnalyticsEvnet) LogEventName(eventCategory);
}

void AnalyticsEvent::LogSampleAnalytics() {
    auto* service = analytics::AnalyticsService::Current();
    if (!service) return;
    for (const auto& n : service->PredefinedNames()) engine::LogError(n.constant + "：" + n.value);
}

// ---- Word patterns ----

void AnalyticsEvent::LogItemShowEvent(const std::string& itemType) { LogEventName({itemType, _show}); }
// The patterns put the item first and the action last, so names for one item share a beginning:
// "Map" with "Desert" is reported as "Map_Desert_Show". An empty keyword drops out in InfoBuilder,
// which makes the result equal to that of the shorter overload.
void AnalyticsEvent::LogItemShowEvent(const std::string& itemType, const std::string& keyword) {
    LogEventName({itemType, keyword, _show});
}
void AnalyticsEvent::LogItemShowMenuEvent(const std::string& itemType) { LogEventName({itemType, _showMenu}); }
// The action word holds a space of its own, which LogEventHit replaces like the others: "Map" with
// "Desert" ends as "Map_Desert_Show_Menu".
void AnalyticsEvent::LogItemShowMenuEvent(const std::string& itemType, const std::string& keyword) {
    LogEventName({itemType, keyword, _showMenu});
}
void AnalyticsEvent::LogItemClickEvent(const std::string& itemType) { LogEventName({itemType, _clicked}); }
void AnalyticsEvent::LogItemClickEvent(const std::string& itemType, const std::string& keyword) {
    LogEventName({itemType, keyword, _clicked});
}
void AnalyticsEvent::LogItemClickEvent(const std::string& itemType, const std::string& keyword,
                                       const std::string& buttonType) {
    LogEventName({itemType, keyword, buttonType, _clicked});
}
void AnalyticsEvent::LogItemSuccessEvent(const std::string& itemType) { LogEventName({itemType, _success}); }
void AnalyticsEvent::LogItemSuccessEvent(const std::string& itemType, const std::string& keyword) {
    LogEventName({itemType, keyword, _success});
}
void AnalyticsEvent::LogItemSuccessEvent(const std::string& itemType, const std::string& keyword,
                                         const std::string& buttonType) {
    LogEventName({itemType, keyword, buttonType, _success});
}
void AnalyticsEvent::LogUnlockItemShowMenuEvent(const std::string& itemType) {
    LogEventName({_unlock, itemType, _showMenu});
}
void AnalyticsEvent::LogUnlockItemShowMenuEvent(const std::string& itemType, const std::string& keyword) {
    LogEventName({_unlock, itemType, keyword, _showMenu});
}
// With two arguments the second is the means of unlocking, not a keyword as in the two-argument
// show-menu form. A keyword goes between the two in the longer overload: "Map", "Desert", "Coins"
// gives "Unlock_Map_Desert_Coins_Clicked".
void AnalyticsEvent::LogUnlockItemClickEvent(const std::string& itemType, const std::string& unlockType) {
    LogEventName({_unlock, itemType, unlockType, _clicked});
}
void AnalyticsEvent::LogUnlockItemClickEvent(const std::string& itemType, const std::string& keyword,
                                             const std::string& unlockType) {
    LogEventName({_unlock, itemType, keyword, unlockType, _clicked});
}
void AnalyticsEvent::LogUnlockItemSuccessEvent(const std::string& itemType, const std::string& unlockType) {
    LogEventName({_unlock, itemType, unlockType, _success});
}
void AnalyticsEvent::LogUnlockItemSuccessEvent(const std::string& itemType, const std::string& keyword,
                                               const std::string& unlockType) {
    LogEventName({_unlock, itemType, keyword, unlockType, _success});
}
void AnalyticsEvent::LogUnlockGameModeShowMenu(const std::string& keyword, const std::string& unlockType) {
    LogEventName({std::string(_gameMode) + keyword, unlockType, _showMenu});
}
// "Race" with "Coins" is reported as "Unlock_GameMode_Race_Coins_Clicked"; the success form
// differs only in its last word.
void AnalyticsEvent::LogUnlockGameModeClick(const std::string& keyword, const std::string& unlockType) {
    LogEventName({_unlock, _gameMode, keyword, unlockType, _clicked});
}
void AnalyticsEvent::LogUnlockGameModeSuccess(const std::string& keyword, const std::string& unlockType) {
    LogEventName({_unlock, _gameMode, keyword, unlockType, _success});
}

// The strings are the look-up keys, so renaming a C++ member must leave its string as it is or
// callers by name lose it.
void AnalyticsEvent::Describe(engine::Type<AnalyticsEvent>& type) {
    type.Field("analyticsKeyWord", &AnalyticsEvent::analyticsKeyWord)
        .Field("sendAnalyticsEvnet", &AnalyticsEvent::sendAnalyticsEvnet)
        .Method("LogAnalyticsEvent", &AnalyticsEvent::LogAnalyticsEvent)
        .Method("LogSampleAnalytics", &AnalyticsEvent::LogSampleAnalytics);
}

// ---- The starter ----

AnalyticsSington* AnalyticsSington::Sington() {
    // A starter that has gone reads as null here, and a new one is made. Events still waiting are
    // not lost with the old one, because the queue is kept apart from it and the new starter's
    // Update carries on with it.
    if (auto* live = instance->Get()) return live;
    auto& o = Game().CreateObject("AnalyticsSington");
    auto& starter = o.AddComponent<AnalyticsSington>();
    Game().DontDestroyOnLoad(o);
    // Recorded here, without waiting for Start to do it, so that the next call finds this starter
    // instead of making a second.
    instance = engine::Ref<AnalyticsSington>(&starter);
    return &starter;
}

std::string AnalyticsSington::DependencyStatusName() const {
    return analytics::StatusName(static_cast<analytics::DependencyStatus>(DependencyStatus()));
}

void AnalyticsSington::Defer(double delay, std::string name, std::string parameter, int64_t value) {
    double due = RealTime() + delay;
    // An event never falls due before the one queued ahead of it, which keeps the queue sorted by
    // due time. If the last one is due at 11 s, an event raised at 10.5 s with no delay is moved
    // from 10.5 to 11 and so cannot overtake it.
    if (!deferred->empty()) due = std::max(due, deferred->back().due);
    deferred->push_back({due, std::move(name), std::move(parameter), value});
}

void AnalyticsSington::Start() {
    // A starter placed in a scene registers itself if none is live. One that finds another
    // registered leaves at the test below, so the dependency check is not begun twice by two live
    // starters.
    if (!instance->Get()) instance = engine::Ref<AnalyticsSington>(this);
    auto* service = analytics::AnalyticsService::Current();
    if (!service || instance->Get() != this) return;
    // The check answers on the service's worker thread: only the shared state and the
    // service's own settings are touched there.
    std::shared_ptr<CheckState> state = state_;
    // The callback captures the shared state by value and not this, so it can still write its
    // result after the component is gone.
    service->CheckAndFixDependenciesAsync([state, service](analytics::DependencyStatus status) {
        // Stored before the test, so that a failed check can be read through DependencyStatusName
        // too.
        state->status = static_cast<int>(status);
        if (status != analytics::DependencyStatus::Available) {
            engine::LogError(std::string("Could not resolve all analytics dependencies: ") +
                             analytics::StatusName(status));
            return;
        }
        engine::LogInfo("Enabling data collection.");
        service->SetAnalyticsCollectionEnabled(true);
        engine::LogInfo("Set user properties.");
        service->SetUserProperty(service->SignUpMethodProperty(), kSignUpMethod);
        service->SetUserId(kUserId);
        service->SetMinimumSessionDuration(kMinimumVisitSeconds);
        service->SetSessionTimeoutDuration(kIdleTimeoutSeconds);
        // Set last: whoever reads true knows that the calls above have been made. A failed check
        // returns earlier and leaves it false.
        state->initialised = true;
    });
}

void AnalyticsSington::HandOffDue() {
    auto& queue = *deferred;
    if (queue.empty()) return;
    double now = RealTime();
    // Taken out first: a hand-off may defer nothing more, but it may log and so re-enter.
    std::vector<Deferred> due;
    // The predicate is true for events that must still wait, so those move to the front and the
    // due ones to the tail, each group in its old order. At 11.2 s, due times 11, 11 and 11.5
    // leave the last in the queue and hand off the first two as they were raised.
    auto split = std::stable_partition(queue.begin(), queue.end(), [now](const Deferred& d) { return d.due > now; });
    due.assign(std::make_move_iterator(split), std::make_move_iterator(queue.end()));
    queue.erase(split, queue.end());
    for (auto& d : due) AnalyticsEvent::LogToAnalytics(d.name, d.parameter, d.value);
}

void AnalyticsSington::Update() {
    // Adopts the role when the registered starter has gone. Only the registered one empties the
    // queue, however many are live.
    if (!instance->Get()) instance = engine::Ref<AnalyticsSington>(this);
    if (instance->Get() == this) HandOffDue();
}

// Both setters do nothing, so the two values can be read by name but a write has no effect; they
// come from the check's state alone.
void AnalyticsSington::Describe(engine::Type<AnalyticsSington>& type) {
    type.Property(
            "initialised", [](const AnalyticsSington& a) { return a.IsInitialised(); }, [](AnalyticsSington&, bool) {},
            false)
        .Property(
            "dependencyStatus", [](const AnalyticsSington& a) { return a.DependencyStatusName(); },
            [](AnalyticsSington&, const std::string&) {}, false);
}
