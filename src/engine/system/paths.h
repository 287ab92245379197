#pragma once

#include <filesystem>
#include <optional>

namespace engine {

/// Where the game keeps its files: the XDG folders, or all of them under one data folder.
struct AppFolders {
    std::filesystem::path data;      ///< The settings store and other saved state.
    std::filesystem::path cache;     ///< Downloaded files that can be fetched again.
    std::filesystem::path pictures;  ///< Screenshots.
    std::filesystem::path logs;
    std::filesystem::path temporary;

    /// The XDG folders for "kerbside", or everything under `dataDir` when given.
    static AppFolders Locate(const std::optional<std::filesystem::path>& dataDir);
    /// Creates the folders that are missing; false when one cannot be made.
    bool Create() const;
    std::filesystem::path SettingsFile() const { return data / "settings.db"; }
    std::filesystem::path LogFile() const { return logs / "kerbside.log"; }
};

}  // namespace engine
