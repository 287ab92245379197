#pragma once

#include <memory>
#include <string>

#include "app/options.h"
#include "engine/scene/engine.h"

namespace kerbside {

/// The game's content folder: KERBSIDE_CONTENT, or where the build found it.
std::string ContentDir();
std::string Version();

/// Registers every type that content can name.
void RegisterAllTypes();

/// The engine configuration a run of the game uses, from its options.
engine::EngineConfig MakeConfig(const Options& options);

/// Adds the services and subsystems that a run of the game has, headless or not.
void AddServices(engine::Engine& engine, const Options& options);

}  // namespace kerbside
