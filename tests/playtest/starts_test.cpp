#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/value.h"
#include "support/test_game.h"

using engine::Value;

namespace {

/// One run of the grid that scripts/drive-grid drives in full: a level, a vehicle, the seconds the
/// player looks round before driving, and the run's seed.
struct Start {
    int level;
    std::string car;
    std::string wait;
    int seed;
};

void PrintTo(const Start& s, std::ostream* os) {
    *os << "level " << s.level << " " << s.car << " after " << s.wait << " s, seed " << s.seed;
}

/// Every level once, in a vehicle and with a start that take turns along the levels: at once, within
/// the first half second, and after a long look round.
std::vector<Start> Slice() {
    const char* waits[] = {"0", "3", "0.4", "1.7"};
    std::vector<Start> starts;
    for (int n = 1; n <= 40; ++n)
        if (std::filesystem::exists(std::filesystem::path(KERBSIDE_SOURCE_DIR) / "tests/playtest/routes" /
                                    ("Level" + std::to_string(n) + ".json")))
            starts.push_back({n, "car" + std::to_string((n + 2) % 6 + 1), waits[n % 4], n % 2 ? 7 : 2027});
    return starts;
}

class GridSlice : public ::testing::TestWithParam<Start> {};

TEST_P(GridSlice, TheTestDriverWinsWithAStarAndNoKnock) {
    const Start& s = GetParam();
    testing_support::TempDir dir;
    auto file = dir.Path() / "script.txt";
    std::ofstream(file) << "wait " << s.wait << "\ndrive\nstats\n";
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 '" + std::string(KERBSIDE_BINARY_DIR) +
                      "/kerbside-playtest' --level " + std::to_string(s.level) + " --car " + s.car + " --seed " +
                      std::to_string(s.seed) + " '" + file.string() + "' 2>/dev/null";
    std::vector<Value> answers;
    FILE* p = popen(cmd.c_str(), "r");
    char line[4096];
    while (p && fgets(line, sizeof line, p)) answers.push_back(Value::Parse(line));
    if (p) pclose(p);
    ASSERT_EQ(answers.size(), 3u) << (answers.empty() ? "" : answers.back().ToJson());
    const Value& result = answers[1]["value"];
    EXPECT_EQ(result["result"].AsString(), "won") << result.ToJson();
    EXPECT_GE(result["stars"].AsInt(), 1) << result.ToJson();
    EXPECT_EQ(result["collisions"].AsInt(), 0) << result.ToJson();
    EXPECT_EQ(answers[2]["value"]["faults"].AsInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Starts, GridSlice, ::testing::ValuesIn(Slice()), [](const auto& info) {
    std::string wait = info.param.wait;
    for (auto& c : wait)
        if (c == '.') c = '_';
    return "level" + std::to_string(info.param.level) + "_" + info.param.car + "_after" + wait + "s";
});

}  // namespace
