#pragma once

#include <string>
#include <string_view>

namespace engine {
class Entity;
}

namespace PromotSystem {

/// The promotion client's log: every line ends with " -> Time:" and the real seconds since start.
class PromotDebug {
public:
    static constexpr const char* WaitForLastOneRequest = "Wait For Last One Request";
    static constexpr const char* HasDisablePromot = "Has Disable Promot";
    static constexpr const char* HasReachTheEnd = "Has Reach The End";

    static bool showDebugLog();
    static void SetDebug(bool flag);

    static std::string AppendTime(std::string_view message);
    /// Only while the debug switch is on.
    static void Log(std::string_view message, const engine::Entity* context = nullptr);
    static void PrintMessage(std::string_view message, const engine::Entity* context = nullptr);
    static void LogError(std::string_view message, const engine::Entity* context = nullptr);
};

}  // namespace PromotSystem
