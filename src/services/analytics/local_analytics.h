#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "engine/scene/subsystem.h"
#include "services/analytics/analytics_service.h"

namespace analytics {

/// The analytics service of a desktop run: it sends nothing anywhere and appends each event as
/// one line to a local file, which it keeps under a size bound by starting afresh and keeping
/// the one file before.
class LocalAnalytics : public AnalyticsService, public engine::Subsystem {
public:
    struct Settings {
        std::filesystem::path file;
        uintmax_t maxBytes =
            uintmax_t{512} * 1024;  ///< The file starts afresh beyond this; the old one is kept as ".1".
        /// Local date and time as seconds since the epoch; read on the main thread only.
        std::function<int64_t()> now;
    };

    explicit LocalAnalytics(Settings settings);
    ~LocalAnalytics() override;

    void CheckAndFixDependenciesAsync(CheckDone done) override;

    void SetAnalyticsCollectionEnabled(bool on) override;
    void SetUserProperty(const std::string& name, const std::string& value) override;
    void SetUserId(const std::string& id) override;
    void SetMinimumSessionDuration(double seconds) override;
    void SetSessionTimeoutDuration(double seconds) override;

    void LogEvent(const std::string& name) override;
    void LogEvent(const std::string& name, const std::string& parameter, int64_t value) override;

    std::string SignUpMethodProperty() const override { return "sign_up_method"; }
    std::vector<PredefinedName> PredefinedNames() const override;

    /// What the settings are now (tests read them once the check has answered).
    struct Visit {
        bool collectionEnabled = false;
        std::string userId;
        std::string signUpMethod;
        double minimumSessionSeconds = 0;
        double sessionTimeoutSeconds = 0;
    };
    Visit CurrentVisit() const;
    const std::filesystem::path& File() const { return settings_.file; }

    void Quit() override;

private:
    void Append(const std::string& line);
    void JoinWorker();

    Settings settings_;
    mutable std::mutex mutex_;  ///< The visit's settings, which the worker thread writes too.
    Visit visit_;
    std::thread worker_;
};

}  // namespace analytics
