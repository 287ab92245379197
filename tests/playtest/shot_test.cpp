#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "engine/core/value.h"
#include "engine/render/picture.h"
#include "support/test_game.h"

namespace {

/// Runs the harness on a script and returns its answers, one a line.
std::vector<engine::Value> RunHarness(const std::filesystem::path& dir, const std::string& script,
                                      const std::string& args) {
    std::ofstream(dir / "script.txt") << script;
    std::string command = std::string(KERBSIDE_BINARY_DIR) + "/kerbside-playtest --data-dir " +
                          (dir / "data").string() + " " + args + " " + (dir / "script.txt").string() + " 2>/dev/null";
    std::vector<engine::Value> answers;
    FILE* out = popen(command.c_str(), "r");
    if (!out) return answers;
    char line[4096];
    while (fgets(line, sizeof line, out)) answers.push_back(engine::Value::Parse(line));
    pclose(out);
    return answers;
}

TEST(DrawingHarnessTest, AShotOfTheYardIsAPictureOfTheWorldAndStatsCountItsTriangles) {
    testing_support::TempDir dir;
    auto file = dir.Path() / "yard.png";
    auto answers = RunHarness(dir.Path(), "stats\nshot " + file.string() + "\nstats\n", "--scene Yard --size 320x240");
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0]["value"]["triangles"].AsInt(), 0) << "nothing is drawn until asked";
    EXPECT_TRUE(answers[1]["ok"].AsBool());
    EXPECT_GT(answers[2]["value"]["triangles"].AsInt(), 1000);
    EXPECT_GT(answers[2]["value"]["drawCalls"].AsInt(), 10);
    EXPECT_EQ(answers[2]["value"]["faults"].AsInt(), 0);
    auto picture = engine::LoadPicture(file);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 320);
    EXPECT_EQ(picture->height, 240);
    // Sky at the top, the yard at the bottom: the picture is not one colour. The bottom is looked
    // at beside the middle, where the coupling bay behind the truck lies.
    const uint8_t* top = picture->Row(picture->height - 2) + 160 * 4;
    const uint8_t* bottom = picture->Row(2) + 80 * 4;
    EXPECT_GT(top[2], top[0] + 40) << "blue sky";
    EXPECT_NEAR(bottom[0], bottom[2], 25) << "grey asphalt";
}

}  // namespace
