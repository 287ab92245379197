#pragma once

#include <memory>
#include <string>

namespace CLI {
class App;
}

#include "app/options.h"
#include "engine/scene/engine.h"

namespace kerbside {

/// The game's content folder: KERBSIDE_CONTENT, or where the build found it.
std::string ContentDir();
std::string Version();

/// Registers every type that content can name.
void RegisterAllTypes();
/// Runs a program's body; what escapes it is reported on standard error under the program's name,
/// with exit status 1.
int RunReportingErrors(const char* program, int (*body)(int, char**), int argc, char** argv);

/// The engine configuration a run of the game uses, from its options.
engine::EngineConfig MakeConfig(const Options& options);
/// What content needs of a configuration, and no more: the content folder, the scenes in build
/// order and the layers. The settings store stays in memory and no folder is made.
engine::EngineConfig ContentConfig();

/// Adds the services and subsystems that a run of the game has, headless or not. A window,
/// when there is one, is added before.
void AddServices(engine::Engine& engine, const Options& options);

/// The options the game and the playtest harness share.
void AddCommonOptions(CLI::App& app, Options& options);
/// Loads the splash, the scene of --scene, or the level of --level.
void StartFirstScene(engine::Engine& engine, const Options& options);

/// The folder of the game's font files.
std::string FontDir();

}  // namespace kerbside
