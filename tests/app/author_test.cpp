/*
 * Runs the command-line authoring tool on level files in a temporary folder and checks its exit
 * status and the JSON it leaves behind. Author starts the tool as a separate process, so a test
 * sees its work only through the saved file. The fixture writes a small level for the road and
 * error tests, and the last test works on a copy of a real one. The steps of one command line act
 * on the same loaded level, in the order given.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/value.h"
#include "support/test_game.h"

namespace fs = std::filesystem;
using engine::Value;

namespace {

/// Runs the authoring tool on a copy of a template; its exit status.
int Author(const fs::path& file, const std::string& steps) {
    // The fixed seed makes the tool's random choices repeat from run to run. The file name is
    // quoted here, while steps goes in as it is, so the caller has to quote each step that
    // contains a space.
    std::string cmd = "'" + std::string(KERBSIDE_BINARY_DIR) + "/kerbside-author' --seed 12 '" + file.string() + "' " +
                      steps + " 2>/dev/null";
    int status = std::system(cmd.c_str());
    // A tool ended by a signal gives -1, which differs from both the 0 and the 1 that the tests
    // expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class AuthorTest : public ::testing::Test {
protected:
    AuthorTest() {
        file = dir.Path() / "Level.json";
        // A minimal level: a handler for the steps, a road maker set to two easy tiles between a
        // start and an end, and one placed guide point.
        std::ofstream(file) << R"({"name": "Level", "components": [
            {"type": "MissionHandle", "loadPath": "Items/"},
            {"type": "RoadMapCreator", "maps": ["Road/StraightEasy", "Road/CornerEasy"], "easyCount": 2,
             "startMap": "Road/Start", "endMap": "Road/End", "createChunks": true}],
          "children": [{"from": "Items/(引导点)GuidePoint", "position": [0, 0, 60]}]})";
    }
    testing_support::TempDir dir;
    fs::path file;
};

TEST_F(AuthorTest, LaysARoadRecordsTheStepsAndSavesCompactly) {
    ASSERT_EQ(Author(file,
                     "'call RoadMapCreator.CrearWorld' 'call MissionHandle.SaveNodes' "
                     "'set RoadMapCreator.hardCount 1'"),
              0);
    Value saved = Value::Parse(testing_support::ReadFile(file));
    const Value& creator = saved["components"][1];
    EXPECT_EQ(creator["hardCount"].AsInt(), 1);
    // Two names for an easyCount of 2. The hardCount is set after the road is laid, so it changes
    // the saved field but not this road.
    EXPECT_EQ(creator["mapsName"].Size(), 2u);
    EXPECT_EQ(saved["components"][0]["nodesSave"].Size(), 1u);
    // The tiles are kept as instances of their templates, not as their expanded trees.
    int tiles = 0;
    // The prefix test picks out the road pieces and passes over the guide point, whose template
    // lies under Items/.
    for (const auto& child : saved["children"].AsArray())
        if (child["from"].IsString() && child["from"].AsString().rfind("Road/", 0) == 0) {
            ++tiles;
            EXPECT_FALSE(child.Has("children"));
        }
    EXPECT_EQ(tiles, 4) << "start, two tiles, end";
    // No temporary file may stay beside the level after a save.
    EXPECT_FALSE(fs::exists(file.string() + ".tmp"));
}

TEST_F(AuthorTest, AWrongNameIsAnErrorAndLeavesTheFileAsItWas) {
    std::string before = testing_support::ReadFile(file);
    // The first case has a good step before the wrong one, so it also shows that one error keeps
    // the whole run from being saved. The others have an unknown component, an unknown field and
    // an unknown verb.
    for (const char* step : {"'call RoadMapCreator.CrearWorld' 'call RoadMapCreator.Nothing'", "'set Nothing.field 1'",
                             "'set RoadMapCreator.nothing 1'", "'jump RoadMapCreator.CrearWorld'"}) {
        EXPECT_EQ(Author(file, step), 1) << step;
        EXPECT_EQ(testing_support::ReadFile(file), before) << step;
    }
}

// The level's step buttons: Load rebuilds the placed steps from the saved list, Save writes the list
// back from them, and a round trip on a real level changes nothing of the list.
TEST(Author, TheStepButtonsRebuildAndSaveALevelsStepList) {
    testing_support::TempDir dir;
    fs::path file = dir.Path() / "Level3.json";
    // Works on a copy, so that the level in the source tree is left alone.
    fs::copy_file(fs::path(KERBSIDE_SOURCE_DIR) / "content/templates/Level/Level3.json", file);
    Value before = Value::Parse(testing_support::ReadFile(file));
    ASSERT_EQ(Author(file, "'call MissionCtrl.Load' 'call MissionCtrl.Init' 'call MissionCtrl.Save'"), 0);
    Value after = Value::Parse(testing_support::ReadFile(file));
    // Compared as JSON text, so a changed value or a changed order of the steps would both be
    // noticed.
    EXPECT_EQ(after["components"][0]["nodesSave"].ToJson(), before["components"][0]["nodesSave"].ToJson());
    std::vector<std::string> steps;
    for (const auto& child : after["children"].AsArray())
        if (child["from"].IsString() && child["from"].AsString().rfind("Items/", 0) == 0)
            steps.push_back(child["from"].AsString());
    // The order is part of the check, since the list is a sequence of steps. The guide point
    // occurs twice and must be rebuilt twice.
    EXPECT_EQ(steps, (std::vector<std::string>{"Items/Start", "Items/(引导点)GuidePoint", "Items/(引导点)GuidePoint",
                                               "Items/(停车点)ParkPoint", "Items/(完成任务)MissionComplete"}));

    // Without the list, Load keeps the placed steps and Save records them.
    ASSERT_EQ(Author(file, "'set MissionHandle.nodesSave []' 'call MissionCtrl.Load' 'call MissionCtrl.Save'"), 0);
    Value resaved = Value::Parse(testing_support::ReadFile(file));
    EXPECT_EQ(resaved["components"][0]["nodesSave"].Size(), 5u);
}

}  // namespace
