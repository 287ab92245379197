#include "engine/core/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>

namespace engine {

namespace {

constexpr size_t kLogFileBytes = size_t{2} * 1024 * 1024;
constexpr size_t kLogFiles = 3;

struct LogState {
    std::mutex mutex;
    std::shared_ptr<spdlog::logger> logger;
    std::vector<LogCapture*> captures;
};

LogState& State() {
    static LogState state;
    return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return spdlog::level::info;
        case LogLevel::Warning:
            return spdlog::level::warn;
        case LogLevel::Error:
            return spdlog::level::err;
    }
    return spdlog::level::info;
}

}  // namespace

void ConfigureLog(const LogSettings& settings) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::vector<spdlog::sink_ptr> sinks;
    if (!settings.file.empty()) {
        try {
            sinks.push_back(
                std::make_shared<spdlog::sinks::rotating_file_sink_mt>(settings.file, kLogFileBytes, kLogFiles));
        } catch (const spdlog::spdlog_ex&) {
            // An unwritable log folder must not stop the game.
        }
    }
    if (settings.toTerminal) {
        if (settings.terminalIsStderr)
            sinks.push_back(std::make_shared<spdlog::sinks::stderr_sink_mt>());
        else
            sinks.push_back(std::make_shared<spdlog::sinks::stdout_sink_mt>());
    }
    s.logger = std::make_shared<spdlog::logger>("kerbside", sinks.begin(), sinks.end());
    s.logger->set_pattern("%Y-%m-%d %H:%M:%S.%e %l %v");
    s.logger->flush_on(spdlog::level::warn);
}

void Log(LogLevel level, std::string_view message) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    for (auto* c : s.captures) c->lines_.push_back({level, std::string(message)});
    if (s.logger) s.logger->log(ToSpd(level), "{}", message);
}

void LogInfo(std::string_view message) { Log(LogLevel::Info, message); }
void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }
void LogError(std::string_view message) { Log(LogLevel::Error, message); }

LogCapture::LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.push_back(this);
}

LogCapture::~LogCapture() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

size_t LogCapture::Count(std::string_view text) const {
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(),
                                             [&](const Line& l) { return l.text.find(text) != std::string::npos; }));
}

}  // namespace engine
