#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace analytics {

/// The answer of the service's check of what it depends on.
enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailableOther
};

const char* StatusName(DependencyStatus status);

/// A name the service predefines, as its constant's qualified name and its value.
struct PredefinedName {
    std::string constant;
    std::string value;
};

/// An analytics service as the game uses it: named events, with at most one integer parameter,
/// and the few settings of a visit. Events and settings are taken on the main thread; the
/// dependency check answers on a thread of the service's own.
class AnalyticsService {
public:
    using CheckDone = std::function<void(DependencyStatus)>;
    virtual ~AnalyticsService() = default;

    /// The service of this run, or null when it has none.
    static AnalyticsService* Current();
    static void SetCurrent(AnalyticsService* service);

    /// Checks, and where it can mends, what the service needs; `done` runs on the service's
    /// worker thread, and never after the service is gone.
    virtual void CheckAndFixDependenciesAsync(CheckDone done) = 0;

    // Settings; safe to call from the worker thread that answers the check.
    virtual void SetAnalyticsCollectionEnabled(bool on) = 0;
    virtual void SetUserProperty(const std::string& name, const std::string& value) = 0;
    virtual void SetUserId(const std::string& id) = 0;
    virtual void SetMinimumSessionDuration(double seconds) = 0;
    virtual void SetSessionTimeoutDuration(double seconds) = 0;

    virtual void LogEvent(const std::string& name) = 0;
    virtual void LogEvent(const std::string& name, const std::string& parameter, int64_t value) = 0;

    /// The user property that names how the player signed up.
    virtual std::string SignUpMethodProperty() const = 0;
    /// Every event, parameter and user-property name that the service predefines.
    virtual std::vector<PredefinedName> PredefinedNames() const = 0;
};

}  // namespace analytics
