// A seeded random player through the whole game: `kerbside-monkey --seed 7 --minutes 120` plays
// two hours of game time and exits with status 1 (and says why) at the first fault.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <random>

#include "engine/core/log.h"
#include "engine/core/value.h"
#include "playtest/monkey.h"

// Turns the command line into the player's settings, plays one run to its end and prints the
// outcome as JSON on standard output. An exception thrown by the run becomes a failed report of
// the same shape, so a caller reads one format either way. A temporary data folder is removed once
// the report is out, and the exit status repeats the report's verdict.
int main(int argc, char** argv) {
    playtest::Monkey::Settings settings;
    double minutes = 1;
    std::string dataDir;
    CLI::App app{"Plays Kerbside at random from the splash on, with every ad on, and checks it as it goes."};
    app.add_option("--seed", settings.seed, "The random stream");
    app.add_option("--minutes", minutes, "Game time to play")->check(CLI::PositiveNumber);
    app.add_option("--data-dir", dataDir, "The data folder (default: a temporary one, removed after)");
    CLI11_PARSE(app, argc, argv);
    settings.seconds = minutes * 60;

    namespace fs = std::filesystem;
    fs::path temp;
    // temp stays empty when the caller names a folder, and that is what keeps the caller's folder
    // from being removed at the end.
    if (dataDir.empty()) {
        temp = fs::temp_directory_path() / ("kerbside-monkey-" + std::to_string(std::random_device()()));
        dataDir = temp.string();
    }
    settings.dataDir = dataDir;
    // The game's log goes to standard error: a fault's cause is in it.
    engine::ConfigureLog({"", true, true});
    playtest::Monkey::Report report;
    try {
        report = playtest::Monkey(settings).Play();
    } catch (const std::exception& e) {
        // The assignment did not happen, so played, moves and scenes still hold their defaults and
        // say nothing about how far the run got.
        report.ok = false;
        report.failure = std::string("the game could not go on: ") + e.what();
    }
    engine::Value out = engine::Value::MakeObject();
    out.Set("ok", report.ok);
    out.Set("seed", static_cast<long long>(settings.seed));
    out.Set("played", report.played);
    out.Set("moves", report.moves);
    out.Set("restarts", report.restarts);
    engine::Value scenes = engine::Value::MakeArray();
    for (const auto& s : report.scenes) scenes.Push(engine::Value(s));
    out.Set("scenes", scenes);
    if (!report.ok) {
        out.Set("failure", report.failure);
        engine::Value moves = engine::Value::MakeArray();
        for (const auto& m : report.lastMoves) moves.Push(engine::Value(m));
        out.Set("lastMoves", moves);
    }
    std::cout << out.ToJson() << std::endl;
    // With an error code remove_all reports trouble without throwing, so a folder that cannot be
    // removed does not change the exit status.
    std::error_code ec;
    if (!temp.empty()) fs::remove_all(temp, ec);
    return report.ok ? 0 : 1;
}
