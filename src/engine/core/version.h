#pragma once

namespace engine {

/// The version of this build of the game and its engine, as "major.minor.patch".
const char* EngineVersion();

}  // namespace engine
