/*
 * Picks the folders the game writes to and makes them on request. Locate only works out paths,
 * from the given folder or else from the environment, and creates nothing; Create then makes
 * whichever are missing.
 */
#include "engine/system/paths.h"

#include <cstdlib>

namespace engine {

namespace fs = std::filesystem;

namespace {
constexpr const char* kApp = "kerbside";

fs::path XdgFolder(const char* variable, const fs::path& fallbackUnderHome) {
    const char* v = std::getenv(variable);
    // A relative value counts as unset: XDG_CACHE_HOME=tmp with HOME=/home/a gives
    // /home/a/.cache/kerbside.
    if (v && *v && fs::path(v).is_absolute()) return fs::path(v) / kApp;
    const char* home = std::getenv("HOME");
    fs::path base = home && *home ? fs::path(home) : fs::temp_directory_path();
    return base / fallbackUnderHome / kApp;
}
}  // namespace

AppFolders AppFolders::Locate(const std::optional<fs::path>& dataDir) {
    AppFolders f;
    if (dataDir) {
        // Made absolute now, so a later change of working directory cannot move the folders.
        fs::path root = fs::absolute(*dataDir);
        f.data = root;
        f.cache = root / "cache";
        f.pictures = root / "screenshots";
        f.logs = root / "logs";
        f.temporary = root / "tmp";
        return f;
    }
    f.data = XdgFolder("XDG_DATA_HOME", ".local/share");
    f.cache = XdgFolder("XDG_CACHE_HOME", ".cache");
    f.logs = XdgFolder("XDG_STATE_HOME", ".local/state");
    const char* pictures = std::getenv("XDG_PICTURES_DIR");
    const char* home = std::getenv("HOME");
    f.pictures = pictures && *pictures && fs::path(pictures).is_absolute()
                     ? fs::path(pictures) / "Kerbside"
                     : (home && *home ? fs::path(home) : fs::temp_directory_path()) / "Pictures" / "Kerbside";
    f.temporary = fs::temp_directory_path() / kApp;
    return f;
}

bool AppFolders::Create() const {
    bool ok = true;
    for (const auto& p : {data, cache, pictures, logs, temporary}) {
        // Fresh for each folder: one failure makes the result false but the rest are still tried,
        // and an empty path counts as no failure.
        std::error_code ec;
        if (!p.empty()) fs::create_directories(p, ec);
        if (ec) ok = false;
    }
    return ok;
}

}  // namespace engine
