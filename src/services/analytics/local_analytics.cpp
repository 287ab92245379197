/*
 * Writes each analytics event as a timestamped line at the end of a local file and keeps the
 * visit's settings in memory. The constructor registers the object as the current service and the
 * destructor withdraws it. The dependency check runs on one worker thread, whose callback may call
 * the setters, so these and CurrentVisit share a mutex. Append takes no lock, so events belong on
 * one thread.
 */
#include "services/analytics/local_analytics.h"

#include <ctime>
#include <fstream>
#include <system_error>

#include "engine/core/log.h"

namespace analytics {

namespace fs = std::filesystem;

LocalAnalytics::LocalAnalytics(Settings settings) : settings_(std::move(settings)) {
    AnalyticsService::SetCurrent(this);
}

LocalAnalytics::~LocalAnalytics() {
    // The join comes first because a callback still running may use the settings and the mutex,
    // which go away with this object.
    JoinWorker();
    // A service registered later than this one stays current.
    if (AnalyticsService::Current() == this) AnalyticsService::SetCurrent(nullptr);
}

void LocalAnalytics::JoinWorker() {
    // A std::thread destroyed or assigned over while joinable ends the program, so every path that
    // drops the worker comes through here. It blocks until the callback returns, and must not be
    // called from the worker itself.
    if (worker_.joinable()) worker_.join();
}

void LocalAnalytics::Quit() { JoinWorker(); }

void LocalAnalytics::CheckAndFixDependenciesAsync(CheckDone done) {
    JoinWorker();
    fs::path file = settings_.file;
    worker_ = std::thread([file, done = std::move(done)] {
        // What the service needs is a folder it can append to; it makes one when missing.
        std::error_code ec;
        if (!file.parent_path().empty()) fs::create_directories(file.parent_path(), ec);
        // Append mode creates a missing file but leaves existing lines intact.
        std::ofstream probe(file, std::ios::app);
        DependencyStatus status = probe ? DependencyStatus::Available : DependencyStatus::UnavailableMissing;
        if (done) done(status);
    });
}

void LocalAnalytics::SetAnalyticsCollectionEnabled(bool on) {
    std::lock_guard lock(mutex_);
    visit_.collectionEnabled = on;
}

void LocalAnalytics::SetUserProperty(const std::string& name, const std::string& value) {
    std::lock_guard lock(mutex_);
    // Any other property is dropped without a message.
    if (name == SignUpMethodProperty()) visit_.signUpMethod = value;
}

void LocalAnalytics::SetUserId(const std::string& id) {
    std::lock_guard lock(mutex_);
    visit_.userId = id;
}

void LocalAnalytics::SetMinimumSessionDuration(double seconds) {
    std::lock_guard lock(mutex_);
    visit_.minimumSessionSeconds = seconds;
}

void LocalAnalytics::SetSessionTimeoutDuration(double seconds) {
    std::lock_guard lock(mutex_);
    visit_.sessionTimeoutSeconds = seconds;
}

LocalAnalytics::Visit LocalAnalytics::CurrentVisit() const {
    std::lock_guard lock(mutex_);
    return visit_;
}

void LocalAnalytics::LogEvent(const std::string& name) { Append(name); }

void LocalAnalytics::LogEvent(const std::string& name, const std::string& parameter, int64_t value) {
    Append(name + " " + parameter + "=" + std::to_string(value));
}

void LocalAnalytics::Append(const std::string& line) {
    // The stamp is formatted without a zone conversion, so an injected local time appears as
    // given; without a clock it is UTC.
    std::time_t t = settings_.now ? static_cast<std::time_t>(settings_.now()) : std::time(nullptr);
    std::tm tm{};
    gmtime_r(&t, &tm);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%S", &tm);
    std::string entry = std::string(stamp) + " " + line + "\n";

    std::error_code ec;
    auto size = fs::file_size(settings_.file, ec);
    // The entry counts before it is written: with a bound of 524288, a file of 524250 bytes and a
    // 45-byte entry gives 524295, so the file is moved away first. A missing file sets the error
    // and skips this.
    if (!ec && size + entry.size() > settings_.maxBytes) {
        fs::path old = settings_.file;
        old += ".1";
        fs::rename(settings_.file, old, ec);
    }
    std::ofstream out(settings_.file, std::ios::app | std::ios::binary);
    if (!out) {
        engine::LogWarning("Analytics: cannot append to " + settings_.file.string());
        return;
    }
    out << entry;
}

std::vector<PredefinedName> LocalAnalytics::PredefinedNames() const {
    return {
        {"Event.LevelStart", "level_start"},
        {"Event.LevelEnd", "level_end"},
        {"Event.EarnVirtualCurrency", "earn_virtual_currency"},
        {"Event.SpendVirtualCurrency", "spend_virtual_currency"},
        {"Event.UnlockAchievement", "unlock_achievement"},
        {"Parameter.Level", "level"},
        {"Parameter.Value", "value"},
        {"Parameter.VirtualCurrencyName", "virtual_currency_name"},
        {"Parameter.Success", "success"},
        {"UserProperty.SignUpMethod", "sign_up_method"},
    };
}

}  // namespace analytics
