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

class RandomPlayer : public ::testing::TestWithParam<Stretch> {};

// A short stretch of the random player through the whole game, with every ad on. The full two
// hours: build/kerbside-monkey --seed 1 --minutes 120.
TEST_P(RandomPlayer, PlaysAStretchWithoutAFaultANegativeBalanceOrAFrozenScreen) {
    const Stretch& s = GetParam();
    // The GL driver's own allocations outlive the leak check (see tests/CMakeLists.txt).
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(KERBSIDE_BINARY_DIR) + "/kerbside-monkey' --seed " +
                      std::to_string(s.seed) + " --minutes " + std::to_string(s.minutes) + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string output, line;
    char buf[4096];
    while (fgets(buf, sizeof buf, p)) output += buf;
    int status = pclose(p);
    // The report is the last line; the game's log comes before it.
    auto end = output.find_last_not_of('\n');
    auto start = output.rfind('\n', end);
    line = output.substr(start == std::string::npos ? 0 : start + 1,
                         end - (start == std::string::npos ? 0 : start + 1) + 1);
    ASSERT_TRUE(WIFEXITED(status)) << "the game crashed:\n"
                                   << output.substr(output.size() > 20000 ? output.size() - 20000 : 0);
    engine::Value report = engine::Value::Parse(line);
    EXPECT_TRUE(report["ok"].AsBool()) << line << "\n"
                                       << output.substr(output.size() > 20000 ? output.size() - 20000 : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_GE(report["played"].AsDouble(), s.minutes * 60 - 1);
    EXPECT_GE(report["scenes"].AsArray().size(), 2u) << "the player got no further than the first screen";
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayer, ::testing::Values(Stretch{"seed1", 1, 1.5}, Stretch{"seed2", 2, 1.5}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

class RandomPlayerRegression : public ::testing::TestWithParam<Stretch> {};

// Seeds that once found a fault, replayed to the moment past it (release build only: minutes of
// play). Seed 1 reset the vehicle under the failed level's panel at 31 minutes: the black
// interlude came up with the game stopped and covered the panel's buttons for good.
TEST_P(RandomPlayerRegression, GetsPastWhereItOnceFailed) {
    const Stretch& s = GetParam();
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(KERBSIDE_BINARY_DIR) + "/kerbside-monkey' --seed " +
                      std::to_string(s.seed) + " --minutes " + std::to_string(s.minutes) + " 2>/dev/null";
    FILE* p = popen(cmd.c_str(), "r");
    ASSERT_NE(p, nullptr);
    std::string last;
    char buf[8192];
    while (fgets(buf, sizeof buf, p)) last = buf;
    int status = pclose(p);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << last;
    EXPECT_TRUE(engine::Value::Parse(last)["ok"].AsBool()) << last;
}

INSTANTIATE_TEST_SUITE_P(Seeds, RandomPlayerRegression, ::testing::Values(Stretch{"seed1_interlude", 1, 32}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
