#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace PromotSystem {

/// The folder of downloaded promotion pictures and videos, kept across runs. A file appears in
/// it whole or not at all.
class PromotCache {
public:
    static constexpr const char* filePathHead = "file:///";

    /// The cache folder, ending in "/"; chosen on first use.
    static const std::string& CachesDir();
    /// "" until the folder is chosen.
    static std::string SelfCacheDir();

    static std::string GetCacheFullPath(const std::string& fileName);
    /// Writes the file unless it exists and overrideFile is false; its full path, "" on failure.
    static std::string SaveFileToCachesDir(const std::string& fileName, std::span<const uint8_t> bytes,
                                           bool overrideFile);
    static bool CheckCachesDirFileExit(const std::string& fileName);
    static std::string CheckCachesDirFileExitPath(const std::string& fileName);
    static std::string CheckCachesDirFileExit(const std::string& fileName, bool& exists);
    /// Removes a cached file that turned out to be wrong.
    static bool DeleteCachesDirFile(const std::string& fileName);
    /// Keeps the newest maxVideoCount videos and maxImageCount other files.
    static void ClaimCachesDirFiles(int maxVideoCount, int maxImageCount);
};

}  // namespace PromotSystem
