#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void LogInfo(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void Log(LogLevel level, std::string_view message);

/// Where log lines go: a rotating file, and the terminal when asked for.
struct LogSettings {
    std::string file;  ///< Empty: no file.
    bool toTerminal = false;
    bool terminalIsStderr = true;
};
void ConfigureLog(const LogSettings& settings);

/// Collects the log lines written while it lives; for tests and the playtest harness.
class LogCapture {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return lines_; }
    bool Contains(std::string_view text) const;
    size_t Count(std::string_view text) const;
    void Clear() { lines_.clear(); }

private:
    friend void Log(LogLevel level, std::string_view message);
    std::vector<Line> lines_;
};

}  // namespace engine
