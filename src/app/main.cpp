#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"

int main(int argc, char** argv) {
    kerbside::Options options;
    CLI::App app{"Kerbside: park buses, trucks and a car transporter."};
    app.set_version_flag("--version", "kerbside " + kerbside::Version());
    std::string seed;
    app.add_option("--data-dir", options.dataDir, "Keep saves, screenshots, cache and log in this folder");
    app.add_option("--scene", options.scene, "Start in this scene (test and demo scenes too)");
    app.add_option("--level", options.level, "Start this level (1 to 40) directly")->check(CLI::Range(1, 40));
    app.add_option("--car", options.car, "Drive this vehicle (car1 to car6)");
    app.add_option("--ads", options.ads, "Stand-in ad network: rewarded, all or none")
        ->check(CLI::IsMember({"rewarded", "all", "none"}));
    app.add_option("--seed", options.seed, "Seed of the run's random numbers");
    app.add_option("--date", options.date, "Pretend the local date is this, e.g. 2026-03-01T12:00:00");
    app.add_option("--size", options.size, "Window size, e.g. 1280x720");
    app.add_flag("--fullscreen", options.fullscreen, "Start in full screen (Alt+Enter toggles)");
    app.add_flag("--verbose", options.verbose, "Also write the log to the terminal");
    CLI11_PARSE(app, argc, argv);

    kerbside::RegisterAllTypes();
    engine::EngineConfig config = kerbside::MakeConfig(options);
    engine::ConfigureLog({config.folders.LogFile().string(), options.verbose, true});
    engine::Engine engine(config);
    kerbside::AddServices(engine, options);
    std::fprintf(stderr, "Kerbside has no window to draw in yet.\n");
    return 1;
}
