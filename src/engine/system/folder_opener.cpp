#include "engine/system/folder_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/run_local.h"

extern char** environ;

namespace engine {

namespace {
RunLocal<bool> reachSystem{false};
}  // namespace

void SetFoldersReachSystem(bool on) { *reachSystem = on; }

bool OpenFolder(const std::filesystem::path& folder) {
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return false;
    if (!*reachSystem) return true;
    std::string program = "xdg-open";
    std::string path = std::filesystem::absolute(folder, ec).string();
    char* argv[] = {program.data(), path.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) {
        LogWarning("Cannot start the system's file manager for " + path);
        return false;
    }
    std::thread([pid] {
        int status = 0;
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace engine
