/*
 * Turns the command line into options, brings up the engine with its window and services, then
 * runs frames until something asks to quit. The order of setup matters: the log takes its file
 * from the configuration, and the window, the services and the first scene all take the engine. An
 * exception not caught here ends in RunReportingErrors.
 */
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>

#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/address_opener.h"
#include "engine/system/folder_opener.h"
#include "engine/system/window.h"

namespace {

int Run(int argc, char** argv) {
    kerbside::Options options;
    CLI::App app{"Kerbside: park buses, trucks and a car transporter."};
    app.set_version_flag("--version", "kerbside " + kerbside::Version());
    kerbside::AddCommonOptions(app, options);
    app.add_flag("--fullscreen", options.fullscreen, "Start in full screen (Alt+Enter toggles)");
    app.add_flag("--verbose", options.verbose, "Also write the log to the terminal");
    // Returns from Run on a bad argument, and also for --help and --version, so no engine exists
    // yet in those cases.
    CLI11_PARSE(app, argc, argv);

    int width = 1280, height = 720;
    if (!kerbside::ParseSize(options.size, width, height)) {
        std::fprintf(stderr, "--size wants WIDTHxHEIGHT, such as 1280x720.\n");
        return 2;
    }
    kerbside::RegisterAllTypes();
    engine::EngineConfig config = kerbside::MakeConfig(options);
    engine::ConfigureLog({config.folders.LogFile().string(), options.verbose, true});
    engine::Engine engine(config);
    try {
        engine.AddSubsystem<engine::Window>(engine, engine::WindowSettings{width, height, options.fullscreen});
    } catch (const engine::DisplayUnavailable& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    engine::SetAddressesReachSystem(true);
    engine::SetFoldersReachSystem(true);
    kerbside::AddServices(engine, options);
    kerbside::StartFirstScene(engine, options);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!engine.QuitRequested()) {
        auto now = Clock::now();
        engine.Frame(std::chrono::duration<double>(now - last).count());
        // Keeps the start of this frame, not its end, so time spent inside Frame counts in the
        // next step: starts at 0.000 and 0.016 s give 0.016.
        last = now;
    }
    engine.Quit();
    return engine.ExitStatus();
}

}  // namespace

int main(int argc, char** argv) { return kerbside::RunReportingErrors("kerbside", Run, argc, argv); }
