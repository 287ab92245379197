#pragma once

#include <filesystem>

namespace engine {

/// Shows one of the game's own folders in the system's file manager, without a shell; false
/// when the folder does not exist or the system could not be asked. Runs that do not let
/// addresses reach the system (tests, the harness) only check the folder.
bool OpenFolder(const std::filesystem::path& folder);

/// Lets this run's folders reach the system's file manager (the game does; tests do not).
void SetFoldersReachSystem(bool on);

}  // namespace engine
