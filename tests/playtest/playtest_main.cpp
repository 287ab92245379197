#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

#include "engine/core/log.h"
#include "playtest/playtest.h"

int main(int argc, char** argv) {
    kerbside::Options options;
    std::string script;
    bool draw = false;
    CLI::App app{"Plays Kerbside on a simulated clock, one command a line."};
    app.add_option("--data-dir", options.dataDir, "Saves and files go here (default: a temporary folder)");
    app.add_option("--scene", options.scene, "Start in this scene");
    app.add_option("--level", options.level, "Start this level in the in-game scene")->check(CLI::Range(1, 40));
    app.add_option("--car", options.car, "Drive this vehicle");
    app.add_option("--ads", options.ads, "rewarded, all or none")->check(CLI::IsMember({"rewarded", "all", "none"}));
    app.add_option("--seed", options.seed, "Seed of the run's random numbers");
    app.add_option("--date", options.date, "The local date at start, e.g. 2026-03-01T12:00:00");
    app.add_option("--size", options.size, "Screen size, e.g. 1280x720");
    app.add_flag("--draw", draw, "Draw every frame");
    app.add_option("SCRIPT", script, "Commands to run (default: standard input)");
    CLI11_PARSE(app, argc, argv);

    engine::ConfigureLog({"", true, true});
    playtest::Playtest game(options);
    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::cerr << "cannot read " << script << "\n";
            return 1;
        }
    }
    std::istream& in = script.empty() ? std::cin : file;
    std::string line;
    while (std::getline(in, line)) {
        bool ok = true;
        std::string answer = game.Execute(line, ok);
        if (!answer.empty()) std::cout << answer << std::endl;
        if (!ok) return 1;
    }
    return 0;
}
