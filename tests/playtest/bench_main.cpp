// Prints the game's speed and memory figures: frame times while driving, with and without
// drawing, the time from launch to the first frame, the time to load a level, the peak memory,
// and how memory and live objects grow over many level loads.

#include <sys/resource.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>

#include "app/game_setup.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "playtest/playtest.h"

namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

/// Resident memory now, MiB.
double ResidentMiB() {
    long pages = 0, resident = 0;
    std::ifstream statm("/proc/self/statm");
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

double PeakMiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Kilobytes on Linux.
}

engine::Value Run(playtest::Playtest& game, const std::string& command) {
    bool ok = true;
    std::string answer = game.Execute(command, ok);
    if (!ok) throw std::runtime_error(command + ": " + answer);
    return engine::Value::Parse(answer)["value"];
}

kerbside::Options LevelOptions(int level, bool draw) {
    kerbside::Options options;
    options.level = level;
    options.drawEveryFrame = draw;
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const auto launched = Clock::now();
    int level = 37;  // The long road in traffic draws the most.
    double driveSeconds = 20;
    int loads = 200;
    CLI::App app{"Measures Kerbside's frame times, load times and memory at 1280x720."};
    app.add_option("--level", level, "The level to drive (the heaviest by default)");
    app.add_option("--seconds", driveSeconds, "Seconds of game time driven for each frame figure");
    app.add_option("--loads", loads, "Level loads for the growth figure");
    CLI11_PARSE(app, argc, argv);
    engine::ConfigureLog({"", false, false});

    try {
        // Launch to the first frame drawn, from the start of this program.
        auto drawn = std::make_unique<playtest::Playtest>(LevelOptions(level, true));
        const double firstFrameMs = MsSince(launched);

        Run(*drawn, "wait 1");
        Run(*drawn, "stats");
        Run(*drawn, "drive " + std::to_string(driveSeconds));
        engine::Value withDrawing = Run(*drawn, "stats");
        drawn.reset();

        auto game = std::make_unique<playtest::Playtest>(LevelOptions(level, false));
        Run(*game, "wait 1");
        Run(*game, "stats");
        Run(*game, "drive " + std::to_string(driveSeconds));
        engine::Value withoutDrawing = Run(*game, "stats");

        // Loading the level again: the scene and its first frame, without the fades around it.
        auto& engine = game->Engine();
        double loadMs = 0;
        const int timedLoads = 10;
        for (int i = 0; i < timedLoads; ++i) {
            auto start = Clock::now();
            engine.Scenes().LoadNow("ingame");
            game->Frame();
            loadMs += MsSince(start);
            Run(*game, "wait 0.5");
        }
        loadMs /= timedLoads;

        // Growth: memory and live objects after a few loads, and again after many more.
        const double residentBefore = ResidentMiB();
        const long long objectsBefore = static_cast<long long>(engine.ObjectCount());
        for (int i = timedLoads; i < loads; ++i) {
            engine.Scenes().LoadNow("ingame");
            game->Frame();
            Run(*game, "wait 0.2");
        }
        const double residentAfter = ResidentMiB();
        const long long objectsAfter = static_cast<long long>(engine.ObjectCount());

        std::printf("Kerbside benchmark, level %d at 1280x720\n", level);
        std::printf("%-44s %10s %10s\n", "figure", "value", "target");
        std::printf("%-44s %8.2f ms %10s\n", "frame while driving, drawn (median)",
                    withDrawing["frameMsMedian"].AsDouble(), "20 ms");
        std::printf("%-44s %8.2f ms %10s\n", "frame while driving, drawn (99th percentile)",
                    withDrawing["frameMsP99"].AsDouble(), "33 ms");
        std::printf("%-44s %8.2f ms %10s\n", "frame while driving, not drawn (median)",
                    withoutDrawing["frameMsMedian"].AsDouble(), "0.5 ms");
        std::printf("%-44s %8.0f ms %10s\n", "launch to first frame", firstFrameMs, "1000 ms");
        std::printf("%-44s %8.0f ms %10s\n", "loading a level", loadMs, "300 ms");
        std::printf("%-44s %7.0f MiB %10s\n", "peak memory", PeakMiB(), "250 MiB");
        std::printf("%-44s %8.1f %% %10s\n", ("memory growth over " + std::to_string(loads) + " level loads").c_str(),
                    100.0 * (residentAfter - residentBefore) / residentBefore, "5 %");
        std::printf("%-44s %10lld %10s\n", "live objects gained over those loads", objectsAfter - objectsBefore, "0");
        std::printf("%-44s %10lld\n", "triangles in the last drawn frame",
                    static_cast<long long>(withDrawing["triangles"].AsInt()));
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 1;
    }
    return 0;
}
