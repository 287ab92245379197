#include "shell/watch_ad_reward.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "ads/analytics_event.h"
#include "ads/sdk_manager.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"

// Reachable by name:
//   WatchAdGetReward::OnWatchVideo   the watch button

namespace {
constexpr double kDay = 86400;
/// Seconds after a reward within which a second one is the same reward.
constexpr float kRewardGuard = 0.5f;
constexpr const char* kCanWatch = "CanWatch";
constexpr const char* kLastReTime = "LastReTime";
constexpr const char* kCanWatchTimes = "CanWatchTimes";

/// Clock values below this were kept by day of the year alone (before whole dates).
constexpr double kDayOfYearClocks = 367 * kDay;

/// The stored end of a cool-down; nothing when the text is not a number.
std::optional<double> ReadClock(const std::string& text) {
    double v = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}
}  // namespace

void WatchAdGetReward::Describe(engine::Type<WatchAdGetReward>& type) {
    type.Base<SDKComponent>()
        .Field("analyticsKeyWord", &WatchAdGetReward::analyticsKeyWord)
        .Field("keyWord", &WatchAdGetReward::keyWord)
        .Field("watchAdButton", &WatchAdGetReward::watchAdButton)
        .Field("noAdButton", &WatchAdGetReward::noAdButton)
        .Field("waitAdButton", &WatchAdGetReward::waitAdButton)
        .Field("text", &WatchAdGetReward::text)
        .Field("watchTimes", &WatchAdGetReward::watchTimes)
        .Field("waitTime", &WatchAdGetReward::waitTime)
        .State("nowAdState", &WatchAdGetReward::nowAdState)
        .State("wait", &WatchAdGetReward::wait)
        .State("lastTime", &WatchAdGetReward::lastTime)
        .State("keepTime", &WatchAdGetReward::keepTime)
        .Field("OnReward", &WatchAdGetReward::OnReward)
        .Field("autoAddWatchAdButtonEffect", &WatchAdGetReward::autoAddWatchAdButtonEffect)
        .Method("OnWatchVideo", &WatchAdGetReward::OnWatchVideo)
        .Method("FreshButtonState", &WatchAdGetReward::FreshButtonState);
}

double WatchAdGetReward::Clock() {
    auto& clock = engine::Engine::Current().GetClock();
    std::tm t = clock.LocalDate();
    // Whole dates: the count runs on across the turn of a year, and a clock put back reads earlier.
    return static_cast<double>(clock.LocalDayNumber()) * kDay + t.tm_hour * 3600.0 + t.tm_min * 60.0 + t.tm_sec;
}

double WatchAdGetReward::Remaining(double now) {
    double left = lastTime - now;
    if (left > waitTime) {
        // The clock was put back: the cool-down runs its whole length from now, neither ending
        // early nor waiting for the old date to come round again.
        lastTime = now + waitTime;
        GetEngine().Settings().SetString(Key(kLastReTime), engine::ShortestText(lastTime));
        left = waitTime;
    }
    return left;
}

double WatchAdGetReward::FromStoredClock(double stored) {
    if (stored >= kDayOfYearClocks) return stored;
    // Kept by day of the year: on that day this year, or last year when that lies far ahead.
    auto& clock = GetEngine().GetClock();
    double firstOfYear = static_cast<double>(clock.LocalDayNumber() - clock.LocalDate().tm_yday) * kDay;
    double end = firstOfYear + stored - kDay;
    if (end - Clock() > waitTime) {
        std::tm lastJan1{};
        lastJan1.tm_year = clock.LocalDate().tm_year - 1;
        lastJan1.tm_mday = 1;
        end = static_cast<double>(engine::Clock::DayNumber(lastJan1)) * kDay + stored - kDay;
    }
    return end;
}

void WatchAdGetReward::Start() {
    auto& store = GetEngine().Settings();
    if (autoAddWatchAdButtonEffect) {
        if (watchAdButton) watchAdButton->Object().GetOrAddComponent<WatchAdGetRewardButtonEffect>();
        for (auto* b : {waitAdButton.Get(), noAdButton.Get()})
            if (b) b->Object().GetOrAddComponent<WatchAdGetRewardButtonEffect>().IsAnimate = false;
    }
    if (watchAdButton) {
        engine::Ref<WatchAdGetReward> self(this);
        watchAdButton->onClick.AddListener([self] {
            if (self) self->OnWatchVideo();
        });
    }
    nowAdState = SDKManager::IsRewardAdReady();
    wait = false;
    if (store.GetInt(Key(kCanWatch), 1) != 1) {
        // An end that cannot be read means there is no cool-down.
        if (auto end = ReadClock(store.GetString(Key(kLastReTime)))) {
            lastTime = FromStoredClock(*end);
            wait = true;
        } else {
            store.SetInt(Key(kCanWatch), 1);
        }
    }
    FreshButtonState();
}

void WatchAdGetReward::ToggleButton(engine::Button* button, bool active) {
    if (button && button->Object().IsActiveSelf() != active) button->Object().SetActive(active);
}

void WatchAdGetReward::FreshButtonState() {
    ToggleButton(watchAdButton.Get(), nowAdState && !wait);
    ToggleButton(noAdButton.Get(), !nowAdState && !wait);
    ToggleButton(waitAdButton.Get(), wait);
}

void WatchAdGetReward::Update() {
    nowAdState = SDKManager::IsRewardAdReady();
    if (wait) {
        double left = Remaining(Clock());
        if (left <= 0) {
            wait = false;
            GetEngine().Settings().SetInt(Key(kCanWatch), 1);
        } else if (text) {
            int whole = static_cast<int>(left);
            char buf[16];
            std::snprintf(buf, sizeof buf, "%02d:%02d", whole / 60, whole % 60);
            text->SetText(buf);
        }
    }
    FreshButtonState();
    if (keepTime > 0) keepTime -= GetEngine().GetClock().UnscaledDeltaTime();
}

void WatchAdGetReward::OnWatchVideo() {
    if (!analyticsKeyWord.empty()) AnalyticsEvent::LogEventCount(analyticsKeyWord + " tap times {0}");
    if (auto* ads = SDKManager::Instance()) ads->WatchRewardAd(this);
}

void WatchAdGetReward::OnRewardAdCompleted() {
    if (!analyticsKeyWord.empty()) AnalyticsEvent::LogEventCount(analyticsKeyWord + " success times {0}");
    engine::LogInfo(Object().Name() + "OnRewardAdCompleted");
    if (keepTime > 0) return;
    keepTime = kRewardGuard;
    auto& store = GetEngine().Settings();
    double end = Clock() + waitTime;
    store.SetString(Key(kLastReTime), engine::ShortestText(end));
    int times = store.GetInt(Key(kCanWatchTimes), 0) + 1;
    if (times < watchTimes) {
        store.SetInt(Key(kCanWatchTimes), times);
        wait = false;
    } else {
        store.SetInt(Key(kCanWatch), 0);
        store.SetInt(Key(kCanWatchTimes), 0);
        wait = true;
    }
    nowAdState = SDKManager::IsRewardAdReady();
    lastTime = end;
    FreshButtonState();
    OnReward.Invoke();
}
