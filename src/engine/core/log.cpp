#include "engine/core/log.h"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <mutex>
#include <string>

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

/// The longest message kept whole; a longer one is cut, so that a server's reply cannot flood the log.
constexpr size_t kMaxMessageBytes = 4096;

/// One line whatever the message holds: control characters (a line break, an escape sequence,
/// also the second set written in UTF-8, whose U+009B a terminal reads as an escape) are written
/// as \xNN, so that text from outside cannot forge or hide log lines.
std::string OneLine(std::string_view message) {
    std::string out;
    size_t n = std::min(message.size(), kMaxMessageBytes);
    out.reserve(n + 16);
    auto escape = [&](unsigned char c) {
        static constexpr char kHex[] = "0123456789abcdef";
        out += "\\x";
        out += kHex[c >> 4];
        out += kHex[c & 15];
    };
    for (size_t i = 0; i < n; ++i) {
        auto c = static_cast<unsigned char>(message[i]);
        auto next = i + 1 < n ? static_cast<unsigned char>(message[i + 1]) : 0;
        if (c < 0x20 || c == 0x7f) {
            escape(c);
        } else if (c == 0xc2 && next >= 0x80 && next <= 0x9f) {
            escape(c);
            escape(next);
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (message.size() > n) out += "... (" + std::to_string(message.size()) + " bytes)";
    return out;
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
    std::string line = OneLine(message);
    for (auto* c : s.captures) c->lines_.push_back({level, line});
    if (s.logger) s.logger->log(ToSpd(level), "{}", line);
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
