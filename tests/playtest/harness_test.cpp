#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <fstream>

#include "engine/core/text.h"
#include "engine/core/value.h"
#include "support/test_game.h"

using engine::Value;
using testing_support::TempDir;

namespace {

struct Session {
    std::vector<Value> answers;
    int status = -1;
};

/// Runs the harness with a script, the way an acceptance script would: on the real content, or on
/// the test fixtures.
Session Run(const std::string& args, const std::string& script, bool fixtures) {
    TempDir dir;
    auto file = dir.Path() / "script.txt";
    std::ofstream(file) << script;
    // The GL driver's own allocations outlive the leak check (see tests/CMakeLists.txt).
    std::string cmd = "ASAN_OPTIONS=detect_leaks=0 ";
    if (fixtures) cmd += "KERBSIDE_CONTENT='" + testing_support::FixturesDir().string() + "' ";
    cmd +=
        "'" + std::string(KERBSIDE_BINARY_DIR) + "/kerbside-playtest' " + args + " '" + file.string() + "' 2>/dev/null";
    Session run;
    FILE* p = popen(cmd.c_str(), "r");
    char line[4096];
    while (p && fgets(line, sizeof line, p)) run.answers.push_back(Value::Parse(line));
    int status = p ? pclose(p) : -1;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

Session Play(const std::string& args, const std::string& script) { return Run(args, script, true); }
Session PlayReal(const std::string& args, const std::string& script) { return Run(args, script, false); }

TEST(PlaytestHarness, AnswersEachCommandWithOneLine) {
    Session run = Play("--scene Other --seed 3",
                       "scene\n"
                       "wait 0.5\n"
                       "store UserData_money 250\n"
                       "store UserData_money\n"
                       "store nothing\n"
                       "get Lonely:Transform.position\n"
                       "set Lonely:Transform.position '[1, 2, 3]'\n"
                       "call Lonely:Transform.SetSiblingIndex 0\n"
                       "stats\n");
    ASSERT_EQ(run.answers.size(), 9u);
    for (const auto& a : run.answers) EXPECT_TRUE(a["ok"].AsBool()) << a.ToJson();
    EXPECT_EQ(run.answers[0]["value"].AsString(), "Other");
    EXPECT_EQ(run.answers[3]["value"].AsInt(), 250);
    EXPECT_TRUE(run.answers[4]["value"].IsNull());
    EXPECT_EQ(run.answers[5]["value"].ToJson(), "[0,5,-10]");
    EXPECT_EQ(run.answers[6]["value"].ToJson(), "[1,2,3]");
    EXPECT_EQ(run.answers[8]["value"]["faults"].AsInt(), 0);
    EXPECT_EQ(run.status, 0);
}

TEST(PlaytestHarness, AFailedCommandAnswersWithItsErrorAndExitStatusOne) {
    Session run = Play("--scene Other", "scene\nget NoSuchType.field\nscene\n");
    ASSERT_EQ(run.answers.size(), 2u) << "the harness stops at the first failure";
    EXPECT_FALSE(run.answers[1]["ok"].AsBool());
    EXPECT_NE(run.answers[1]["error"].AsString().find("NoSuchType"), std::string::npos);
    EXPECT_EQ(run.status, 1);
}

TEST(PlaytestHarness, UntilSceneGivesUpAfterSixtySeconds) {
    Session run = Play("--scene Other", "until scene Small\n");
    ASSERT_EQ(run.answers.size(), 1u);
    EXPECT_FALSE(run.answers[0]["ok"].AsBool());
    EXPECT_NE(run.answers[0]["error"].AsString().find("60 s"), std::string::npos);
}

}  // namespace

namespace {

TEST(PlaytestHarness, TheSameSeedAndScriptGiveTheSamePoseWithAndWithoutDrawing) {
    const std::string script =
        "wait 0.5\nkey Up down\nkey Right down\nwait 2.5\nkey Right up\nkey Left down\nwait 1\nkey Up up\n"
        "key Space down\nwait 1\nget Truck:Transform.position\nget Trailer:Transform.eulerAngles\nstats\n";
    Session plain = PlayReal("--scene Yard --seed 5", script);
    Session drawn = PlayReal("--scene Yard --seed 5 --draw", script);
    ASSERT_EQ(plain.answers.size(), drawn.answers.size());
    size_t n = plain.answers.size();
    ASSERT_GE(n, 3u);
    EXPECT_EQ(plain.answers[n - 3].ToJson(), drawn.answers[n - 3].ToJson());
    EXPECT_EQ(plain.answers[n - 2].ToJson(), drawn.answers[n - 2].ToJson());
    EXPECT_GT(std::abs(plain.answers[n - 3]["value"][2].AsDouble() + 6), 1) << "the truck did drive";
    EXPECT_EQ(plain.answers[n - 1]["value"]["faults"].AsInt(), 0);
    EXPECT_GT(drawn.answers[n - 1]["value"]["triangles"].AsInt(), 1000) << "frames were drawn";
}

TEST(Game, WithoutADisplayItSaysSoInOneSentenceAndExitsWithOne) {
    TempDir dir;
    std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY '" + std::string(KERBSIDE_BINARY_DIR) +
                      "/kerbside' --data-dir '" + dir.Path().string() + "' 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[512];
    while (p && fgets(buf, sizeof buf, p)) out += buf;
    int status = p ? pclose(p) : -1;
    EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, 1);
    EXPECT_EQ(out, "Kerbside needs a display to draw on, and none could be opened.\n");
}

}  // namespace

namespace {

class DrivenLevel : public ::testing::TestWithParam<int> {};

TEST_P(DrivenLevel, TheTestDriverWinsItAndTheWinIsSaved) {
    int n = GetParam();
    std::string next = "level" + std::to_string(n + 1) + "_isunlcok";
    Session run = PlayReal("--level " + std::to_string(n),
                           "wait 1\ndrive\nstore level" + std::to_string(n) + "_nowStars\nstore " + next + "\nstats\n");
    ASSERT_EQ(run.answers.size(), 5u);
    const Value& result = run.answers[1]["value"];
    EXPECT_EQ(result["result"].AsString(), "won") << result.ToJson();
    EXPECT_GE(result["stars"].AsInt(), 1);
    EXPECT_EQ(result["collisions"].AsInt(), 0);
    EXPECT_EQ(run.answers[2]["value"].AsInt(), result["stars"].AsInt());
    EXPECT_EQ(run.answers[3]["value"].AsInt(), 1) << "the next level is unlocked";
    EXPECT_EQ(run.answers[4]["value"]["faults"].AsInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(FirstLevels, DrivenLevel, ::testing::Values(1, 2, 3));

}  // namespace
