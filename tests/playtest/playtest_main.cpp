/*
 * Reads commands from a script or standard input, hands them line by line to one Playtest and
 * prints what it answers. A game that fails to start, a script that cannot be opened or the first
 * failing command ends the run with status 1. Otherwise the run ends with the input or when the
 * game quits, and the status is the game's own.
 */
#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>
#include <memory>

#include "app/game_setup.h"
#include "engine/core/log.h"
#include "playtest/playtest.h"

int main(int argc, char** argv) {
    kerbside::Options options;
    std::string script;
    CLI::App app{"Plays Kerbside on a simulated clock, one command a line."};
    kerbside::AddCommonOptions(app, options);
    // Cleared before parsing, so the flag below is what turns drawing on.
    options.drawEveryFrame = false;
    app.add_flag("--draw", options.drawEveryFrame, "Draw every frame");
    app.add_option("SCRIPT", script, "Commands to run (default: standard input)");
    CLI11_PARSE(app, argc, argv);

    engine::ConfigureLog({"", true, true});
    std::unique_ptr<playtest::Playtest> started;
    try {
        started = std::make_unique<playtest::Playtest>(options);
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    playtest::Playtest& game = *started;
    // The game can have quit while it was being constructed; the script is then not even opened.
    if (game.HasQuit()) return game.ExitStatus();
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
        // The flush lets a caller on a pipe read an answer before it sends its next command.
        if (!answer.empty()) std::cout << answer << std::endl;
        if (!ok) return 1;
        // The rest of the script is for a game that is no longer running.
        if (game.HasQuit()) break;
    }
    return game.ExitStatus();
}
