/*
 * Chooses a cache folder on first use, then saves, finds, deletes and trims files in it. Every
 * path is built from CachesDir, so the first call that needs a path settles the folder for the
 * later ones. Saving goes through a partial file and a rename, and trimming recognises partial
 * files by their prefix, so the two must agree on it. File system failures are mostly logged and
 * turned into an empty path or false rather than thrown to the caller.
 */
#include "promotion/promot_cache.h"

#include <sys/stat.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "promotion/promot_debug.h"

namespace fs = std::filesystem;

namespace PromotSystem {

namespace {

// An empty _CachesDir means that no folder has been chosen yet. Choose stores both paths with a
// closing slash, so a file name can be appended directly.
struct Folders {
    std::string _CachesDir;
    std::string _SelfCacheDir;
};
engine::RunLocal<Folders> folders;

/// Files being written carry this start until they are whole; nothing reads or trims them.
constexpr const char* kPartialPrefix = ".part-";
// Trimming sorts files by name alone: "4_a" counts as a video, and "a_4" falls among the images.
constexpr const char* kVideoPrefix = "4_";
constexpr auto kStalePartial = std::chrono::minutes(10);

// "/a/b" becomes "/a/b/", a path that already ends in a slash is unchanged, and an empty path
// becomes "/".
std::string WithSlash(std::string path) {
    if (path.empty() || path.back() != '/') path += '/';
    return path;
}

/// Where this platform keeps the cache, and the fallback.
Folders Choose(const engine::Engine& e) {
    // The game's own cache folder serves as the platform's temporary cache path. The desktop, like
    // any device that is not a phone, keeps the files there: it shares no folder with other
    // applications, and the content folder is delivered with the game and never written.
    std::string temporary = (e.Config().folders.cache / "promotion").string();
    Folders f;
    f._SelfCacheDir = WithSlash(temporary);
    std::string shared = f._SelfCacheDir;
    if (e.GetPlatform() == engine::Platform::Android) {
        // The path is cut at the first "Android": "/storage/x/Android/data/y/cache/promotion/"
        // gives "/storage/x/cachePromot/". Without that word the game's own folder stays the
        // choice.
        size_t at = f._SelfCacheDir.find("Android");
        if (at != std::string::npos) shared = f._SelfCacheDir.substr(0, at) + "cachePromot/";
    }
    try {
        fs::create_directories(shared);
        // Creating a folder that already exists succeeds even where its contents cannot be listed.
        // Walking it once makes such a folder throw here, so the fallback is taken now rather than
        // failing at each trim.
        for (const auto& entry : fs::directory_iterator(shared)) (void)entry;
        f._CachesDir = shared;
    } catch (const std::exception&) {
        PromotDebug::LogError("PromotCache --> Common CacheFolder:" + shared +
                              " Access Denied! --> Use Self Cache Folder:" + f._SelfCacheDir);
        std::error_code ec;
        // The error code form does not throw on a file system error. If this folder cannot be made
        // either, it is still chosen, and later saves report the failure.
        fs::create_directories(f._SelfCacheDir, ec);
        f._CachesDir = f._SelfCacheDir;
    }
    PromotDebug::PrintMessage("PromotCache.CachesDir:" + f._CachesDir);
    return f;
}

/// Access time, for the log only.
std::string AccessTimeText(const fs::path& file) {
    struct stat st {};
    if (stat(file.c_str(), &st) != 0) return "";
    std::tm tm{};
    // The time is in UTC, not the device's local time.
    gmtime_r(&st.st_atime, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// A max of 0 or less means no limit, not an empty cache. Age is judged by last write time, so
// reading a file does not keep it longer.
void KeepNewest(std::vector<fs::directory_entry>& group, int max) {
    if (max <= 0 || static_cast<int>(group.size()) <= max) return;
    std::error_code ec;
    std::sort(group.begin(), group.end(), [&](const auto& a, const auto& b) {
        return fs::last_write_time(a.path(), ec) > fs::last_write_time(b.path(), ec);
    });
    // Counts down from the oldest. With 5 files and a max of 3, it removes index 4, then 3, and
    // stops; indexes 0 to 2 are the newest and stay.
    for (size_t i = group.size(); i-- > static_cast<size_t>(max);) {
        const fs::path& file = group[i].path();
        PromotDebug::PrintMessage("Delete Cache File" + file.filename().string() + " -> " + AccessTimeText(file));
        fs::remove(file, ec);
    }
}

/// Whether the folder lies inside the content delivered with the game.
bool InsideDeliveredFiles(const fs::path& folder) {
    auto* e = engine::Engine::CurrentOrNull();
    if (!e) return false;
    std::error_code ec;
    // Both paths are made canonical first, so symbolic links and ".." do not hide that one lies
    // inside the other.
    fs::path content = fs::weakly_canonical(e->Config().contentDir, ec);
    fs::path here = fs::weakly_canonical(folder, ec);
    // An empty content path would match every folder in the comparison below and stop all
    // trimming.
    if (content.empty()) return false;
    // Whole path parts are compared, not characters: "/game/content2" is not inside
    // "/game/content". Reaching the end of the content path means that all its parts matched.
    auto [c, h] = std::mismatch(content.begin(), content.end(), here.begin(), here.end());
    return c == content.end();
}

}  // namespace

// The first call needs a current engine, since the folder comes from its configuration. Later
// calls return the stored path.
const std::string& PromotCache::CachesDir() {
    Folders& f = *folders;
    if (f._CachesDir.empty()) f = Choose(engine::Engine::Current());
    return f._CachesDir;
}

// Asking does not trigger the choice, unlike CachesDir.
std::string PromotCache::SelfCacheDir() { return folders->_CachesDir.empty() ? "" : folders->_SelfCacheDir; }

std::string PromotCache::GetCacheFullPath(const std::string& fileName) { return CachesDir() + fileName; }

std::string PromotCache::SaveFileToCachesDir(const std::string& fileName, std::span<const uint8_t> bytes,
                                             bool overrideFile) {
    std::string full = GetCacheFullPath(fileName);
    std::error_code ec;
    bool exists = fs::exists(full, ec);
    if (ec) {
        PromotDebug::LogError("SaveFileToCachesDir " + full +
                              " ExceptionType std::filesystem::filesystem_error --> Error:" + ec.message());
        return "";
    }
    // The given bytes are ignored here: the file on disk wins, and its path is returned as a
    // success.
    if (exists && !overrideFile) return full;
    // Written beside its place under another name and renamed: a reader finds it whole or not at all.
    auto* e = engine::Engine::CurrentOrNull();
    // The random tag makes it unlikely that two unfinished writes of one name share a partial
    // file. With no engine the tag is 0.
    int tag = e ? e->GetRandom().Range(0, 1 << 30) : 0;
    std::string partial = CachesDir() + kPartialPrefix + std::to_string(tag) + "-" + fileName;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Buffered bytes may reach the disk only on closing, so the stream is tested after close;
        // testing earlier could miss a full disk.
        out.close();
        if (!out) {
            fs::remove(partial, ec);
            PromotDebug::LogError("SaveFileToCachesDir WriteAllBytes :" + full +
                                  "-> bytes:" + std::to_string(bytes.size()) +
                                  " ExceptionType std::ios_base::failure --> Error:the file could not be written");
            return "";
        }
    }
    // Both names lie in the same folder, so no copy between file systems is needed. When
    // overriding, the old file stays in place until this step.
    fs::rename(partial, full, ec);
    if (ec) {
        fs::remove(partial, ec);
        PromotDebug::LogError("SaveFileToCachesDir WriteAllBytes :" + full +
                              "-> bytes:" + std::to_string(bytes.size()) +
                              " ExceptionType std::filesystem::filesystem_error --> Error:" + ec.message());
        return "";
    }
    return full;
}

// Only a regular file counts, so a folder of that name gives false. Errors are logged and reported
// as a missing file.
std::string PromotCache::CheckCachesDirFileExit(const std::string& fileName, bool& exists) {
    exists = false;
    if (fileName.empty()) return "";
    try {
        std::string full = GetCacheFullPath(fileName);
        exists = fs::is_regular_file(full);
        return exists ? full : "";
    } catch (const std::exception& e) {
        PromotDebug::LogError(std::string("CheckCachesDirFileExit Error:") + e.what());
        exists = false;
        return "";
    }
}

bool PromotCache::CheckCachesDirFileExit(const std::string& fileName) {
    bool exists = false;
    CheckCachesDirFileExit(fileName, exists);
    return exists;
}

std::string PromotCache::CheckCachesDirFileExitPath(const std::string& fileName) {
    bool exists = false;
    return CheckCachesDirFileExit(fileName, exists);
}

// An empty name would yield the path of the cache folder itself, which remove could delete if it
// were empty. The result is also false when there was no such file.
bool PromotCache::DeleteCachesDirFile(const std::string& fileName) {
    if (fileName.empty()) return false;
    std::error_code ec;
    return fs::remove(GetCacheFullPath(fileName), ec);
}

void PromotCache::ClaimCachesDirFiles(int maxVideoCount, int maxImageCount) {
    try {
        const std::string& folder = CachesDir();
        // Checked before anything is listed or removed, so that a misplaced cache cannot cost the
        // game its own content.
        if (InsideDeliveredFiles(folder)) {
            PromotDebug::LogError("PromotCache: the cache lies among the delivered files; nothing is trimmed");
            return;
        }
        std::vector<fs::directory_entry> videos, images;
        for (const auto& entry : fs::directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::string name = entry.path().filename().string();
            if (engine::StartsWith(name, kPartialPrefix)) {
                // Left by a run that stopped while writing; one still writing is younger.
                std::error_code ec;
                // Partial files skip both groups, so they neither use up a limit nor get trimmed
                // as old files.
                if (fs::file_time_type::clock::now() - entry.last_write_time(ec) > kStalePartial)
                    fs::remove(entry.path(), ec);
                continue;
            }
            (engine::StartsWith(name, kVideoPrefix) ? videos : images).push_back(entry);
        }
        PromotDebug::PrintMessage("Video Count:" + std::to_string(videos.size()) +
                                  " maxVideoCount:" + std::to_string(maxVideoCount));
        // The limits are independent: with limits of 2 and 10, three videos and four images lose
        // one video and no image.
        KeepNewest(videos, maxVideoCount);
        PromotDebug::PrintMessage("Image Count:" + std::to_string(images.size()) +
                                  " maxImageCount:" + std::to_string(maxImageCount));
        KeepNewest(images, maxImageCount);
    } catch (const std::exception& e) {
        // An unreadable folder must not stop the manager's start.
        PromotDebug::LogError(std::string("PromotCache trim Error:") + e.what());
    }
}

}  // namespace PromotSystem
