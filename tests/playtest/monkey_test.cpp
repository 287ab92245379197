#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "engine/core/value.h"

namespace {

struct Stretch {
    const char* name;
    int seed;
    double minutes;
};

/// What a stretch of the random player left behind: its whole output (the game's log, then the
/// report), the report line, and how the program ended.
struct Played {
    std::string output;
    std::string report;
    int status = -1;

    bool Exited() const { return WIFEXITED(status); }
    int ExitStatus() const { return WEXITSTATUS(status); }
    /// The end of the output, enough to see what went wrong.
    std::string Tail() const { return output.substr(output.size() > 20000 ? output.size() - 20000 : 0); }
};

Played Play(const Stretch& s) {
    // The GL driver's own allocations outlive the leak check (see tests/CMakeLists.txt).
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(KERBSIDE_BINARY_DIR) + "/kerbside-monkey' --seed " +
                      std::to_string(s.seed) + " --minutes " + std::to_string(s.minutes) + " 2>&1";
    Played played;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return played;
    char buf[8192];
    while (fgets(buf, sizeof buf, p)) played.output += buf;
    played.status = pclose(p);
    // The report is the last line; the game's log comes before it.
    auto end = played.output.find_last_not_of('\n');
    if (end == std::string::npos) return played;
    auto start = played.output.rfind('\n', end);
    start = start == std::string::npos ? 0 : start + 1;
    played.report = played.output.substr(start, end - start + 1);
    return played;
}

class RandomPlayer : public ::testing::TestWithParam<Stretch> {};

// A short stretch of the random player through the whole game, with every ad on. The full two
// hours: build/kerbside-monkey --seed 1 --minutes 120.
TEST_P(RandomPlayer, PlaysAStretchWithoutAFaultANegativeBalanceOrAFrozenScreen) {
    const Stretch& s = GetParam();
    Played played = Play(s);
    ASSERT_TRUE(played.Exited()) << "the game crashed:\n" << played.Tail();
    engine::Value report = engine::Value::Parse(played.report);
    EXPECT_TRUE(report["ok"].AsBool()) << played.report << "\n" << played.Tail();
    EXPECT_EQ(played.ExitStatus(), 0);
    EXPECT_GE(report["played"].AsDouble(), s.minutes * 60 - 1);
    EXPECT_GE(report["scenes"].AsArray().size(), 2u) << "the player got no further than the first screen";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayer, ::testing::Values(Stretch{"seed1", 1, 1.5}, Stretch{"seed2", 2, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

class RandomPlayerRegression : public ::testing::TestWithParam<Stretch> {};

// Seeds that once found a fault, replayed to the moment past it (release build only: minutes of
// play). Seed 1 reset the vehicle under the failed level's panel at 31 minutes: the black
// interlude came up with the game stopped and covered the panel's buttons for good.
TEST_P(RandomPlayerRegression, GetsPastWhereItOnceFailed) {
    Played played = Play(GetParam());
    ASSERT_TRUE(played.Exited()) << played.Tail();
    EXPECT_EQ(played.ExitStatus(), 0) << played.report;
    EXPECT_TRUE(engine::Value::Parse(played.report)["ok"].AsBool()) << played.report;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayerRegression, ::testing::Values(Stretch{"seed1_interlude", 1, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
