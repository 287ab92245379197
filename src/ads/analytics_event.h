#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

/// The one road by which the game reports named events: builders that join words into names,
/// counters kept in the settings store, one normalisation of every name, and a start-up guard
/// that holds back what is raised in the first seconds of a run.
class AnalyticsEvent : public engine::Component {
public:
    std::string analyticsKeyWord;    ///< The menu or item word a derived component puts first.
    bool sendAnalyticsEvnet = true;  ///< False: this instance's own logging does nothing.

    static constexpr const char* eventStartHeader = "Event_";
    static constexpr const char* eventStartLetters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    /// Seconds of real time after start-up before events may reach the service.
    static constexpr double kStartUpHold = 10;

    static constexpr const char* _unlock = "Unlock";
    static constexpr const char* _upgrade = "Upgrade";
    static constexpr const char* _vehicle = "Vehicle";
    static constexpr const char* _map = "Map";
    static constexpr const char* _paint = "Paint";
    static constexpr const char* _wheel = "Wheel";
    static constexpr const char* _gameMode = "GameMode";
    static constexpr const char* _unlockVehicle = "UnlockVehicle";
    static constexpr const char* _unlockScene = "UnlockMap";
    static constexpr const char* _unlockPaint = "UnlockPaint";
    static constexpr const char* _unlockWheel = "UnlockWheel";
    static constexpr const char* _unlockGameMode = "UnlockGameMode";
    static constexpr const char* _upgradeVehicle = "UpgradeVehicle";
    static constexpr const char* _freeCoin = "Free Coins";
    static constexpr const char* _addOil = "Add Oil";
    static constexpr const char* _flyGift = "Fly Gift";
    static constexpr const char* _clicked = "Clicked";
    static constexpr const char* _success = "Success";
    static constexpr const char* _coins = "Coins";
    static constexpr const char* _watchAd = "Watch Ad";
    static constexpr const char* _gold = "Gold";
    static constexpr const char* _by = "By";
    static constexpr const char* _byCoins = "ByCoins";
    static constexpr const char* _byWatchAd = "ByWatch Ad";
    static constexpr const char* _byGold = "ByGold";
    static constexpr const char* _show = "Show";
    static constexpr const char* _showMenu = "Show Menu";
    static constexpr const char* _showButton = "Show Button";
    static constexpr const char* _inGamePlay = "InGamePlay";
    static constexpr const char* _houseAdBaner = "HouseAdBanner";
    static constexpr const char* _houseAdNewsPanel = "HouseAdNewsPanel";
    static constexpr const char* _houseAdInterstitial = "HouseAdInterstitial";

    /// Normalises the name and reports it, holding it back while the run is young.
    static void LogEventHit(std::string eventName, const std::string& parameterName, int64_t parameterValue);
    static void LogEventName(const std::vector<std::string>& words);
    static void LogEventName(const std::string& eventCategory);
    /// The words joined by single spaces, empty words skipped.
    static std::string InfoBuilder(const std::vector<std::string>& words);
    /// Counts the template under its own text and reports it with the count filled in.
    static void LogEventCount(const std::string& eventName);
    /// The same under itemKey + "_" + eventType; nothing for an empty item key.
    static void LogEventCount(const std::string& itemKey, const std::string& eventType);
    static int AddAndGetCountValue(const std::string& countPrefsKey);
    static std::string GetFullAnalyticsKeyName(const std::string& menuAnalyticsName,
                                               const std::string& itemAnalyticsKey);
    static void CheckLogEvent(bool sendAnalyticsEvnet, const std::function<void()>& analyticsEvent);
    static void CheckLogEvent(const AnalyticsEvent* item, const std::function<void()>& analyticsEvent);
    /// The hand-off to the analytics service; it normalises nothing.
    static void LogToAnalytics(const std::string& eventName, const std::string& parameterName, int64_t parameterValue);

    void LogAnalyticsEvent(const std::string& eventCategory);
    /// A diagnostic: one error-log line for each name the analytics service predefines.
    void LogSampleAnalytics();

    static void LogItemShowEvent(const std::string& itemType);
    static void LogItemShowEvent(const std::string& itemType, const std::string& keyword);
    static void LogItemShowMenuEvent(const std::string& itemType);
    static void LogItemShowMenuEvent(const std::string& itemType, const std::string& keyword);
    static void LogItemClickEvent(const std::string& itemType);
    static void LogItemClickEvent(const std::string& itemType, const std::string& keyword);
    static void LogItemClickEvent(const std::string& itemType, const std::string& keyword,
                                  const std::string& buttonType);
    static void LogItemSuccessEvent(const std::string& itemType);
    static void LogItemSuccessEvent(const std::string& itemType, const std::string& keyword);
    static void LogItemSuccessEvent(const std::string& itemType, const std::string& keyword,
                                    const std::string& buttonType);
    static void LogUnlockItemShowMenuEvent(const std::string& itemType);
    static void LogUnlockItemShowMenuEvent(const std::string& itemType, const std::string& keyword);
    static void LogUnlockItemClickEvent(const std::string& itemType, const std::string& unlockType);
    static void LogUnlockItemClickEvent(const std::string& itemType, const std::string& keyword,
                                        const std::string& unlockType);
    static void LogUnlockItemSuccessEvent(const std::string& itemType, const std::string& unlockType);
    static void LogUnlockItemSuccessEvent(const std::string& itemType, const std::string& keyword,
                                          const std::string& unlockType);
    static void LogUnlockGameModeShowMenu(const std::string& keyword, const std::string& unlockType);
    static void LogUnlockGameModeClick(const std::string& keyword, const std::string& unlockType);
    static void LogUnlockGameModeSuccess(const std::string& keyword, const std::string& unlockType);

    static void Describe(engine::Type<AnalyticsEvent>& type);
};

/// Starts the analytics service once a run and hands events to it. Events held back at
/// start-up wait here, on real time, so that neither a scene change nor a fade that stops
/// every tween can lose them.
class AnalyticsSington : public engine::Component {
public:
    /// What the worker thread of the service's check writes; shared, so that it outlives
    /// this component if the run ends while the check is under way.
    struct CheckState {
        std::atomic<int> status{static_cast<int>(analyticsStatusUnknown)};
        std::atomic<bool> initialised{false};
        static constexpr int analyticsStatusUnknown = 4;  ///< The service's "unavailable for another reason".
    };

    static inline engine::RunLocal<engine::Ref<AnalyticsSington>> instance;

    /// The live starter, made on first use and kept across scene changes.
    static AnalyticsSington* Sington();

    bool IsInitialised() const { return state_->initialised.load(); }
    int DependencyStatus() const { return state_->status.load(); }
    std::string DependencyStatusName() const;

    /// Hands an event to the service after `delay` seconds of real time.
    static void Defer(double delay, std::string name, std::string parameter, int64_t value);
    static size_t DeferredCount() { return deferred->size(); }

    static void Describe(engine::Type<AnalyticsSington>& type);

    void Start() override;
    void Update() override;

private:
    struct Deferred {
        double due;  ///< Real seconds since start-up.
        std::string name, parameter;
        int64_t value;
    };
    /// Kept for the run, not by one starter, so a starter that goes cannot take them along.
    static inline engine::RunLocal<std::vector<Deferred>> deferred;
    void HandOffDue();

    std::shared_ptr<CheckState> state_ = std::make_shared<CheckState>();
};
