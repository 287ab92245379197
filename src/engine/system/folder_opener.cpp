/*
 * Checks that a folder exists and, if its own switch is on, has StartSystemOpener show it.
 */
#include "engine/system/folder_opener.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/system/address_opener.h"

namespace engine {

namespace {
RunLocal<bool> reachSystem{false};
}  // namespace

void SetFoldersReachSystem(bool on) { *reachSystem = on; }

bool OpenFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    if (!*reachSystem) return true;
    // An absolute path starts with a slash, so the opener cannot take it for an option.
    std::string path = std::filesystem::absolute(folder, ec).string();
    if (!StartSystemOpener(path)) {
        LogWarning("Cannot start the system's file manager for " + path);
        return false;
    }
    return true;
}

}  // namespace engine
