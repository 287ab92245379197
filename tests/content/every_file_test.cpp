#include <gtest/gtest.h>

#include <filesystem>

#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "gameplay/world/traffic.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using testing_support::TestGame;

namespace {

namespace fs = std::filesystem;

/// Names of the JSON files under a content folder, without the extension, with '/' between folders.
std::vector<std::string> Names(const fs::path& root) {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && e.path().extension() == ".json")
            out.push_back(fs::relative(e.path(), root).replace_extension().generic_string());
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Content, EverySceneLoadsAndRunsASecondWithoutAFault) {
    TestGame game;
    const fs::path scenes = game->Config().contentDir / "scenes";
    for (const auto& name : Names(scenes)) {
        SCOPED_TRACE(name);
        TestGame run;
        EXPECT_NO_THROW(run->Scenes().LoadNow(name));
        run.Frames(60);
        EXPECT_EQ(run->Faults(), 0);
    }
}

TEST(Content, EveryTemplateMakesAnObject) {
    TestGame game;
    const fs::path templates = game->Config().contentDir / "templates";
    for (const auto& name : Names(templates)) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(game->InstantiateOrThrow(name));
    }
    game.Frames(2);
}

// Traffic comes to life only at the spawn points the authoring tool lays along the roads
// (`CreatPoints`); a level whose traffic system has roads but no points stays empty.
TEST(Content, EveryLevelWithTrafficHasSpawnPointsOnItsRoads) {
    TestGame game;
    const fs::path levels = game->Config().contentDir / "templates" / "Level";
    int withTraffic = 0;
    for (const auto& name : Names(levels)) {
        SCOPED_TRACE(name);
        auto& level = game->InstantiateOrThrow("Level/" + name);
        for (auto* traffic : level.GetComponentsInChildren<EasyTrafficSystem>(true)) {
            ++withTraffic;
            ASSERT_TRUE(traffic->creatCarTriggerParent);
            EXPECT_FALSE(
                traffic->creatCarTriggerParent->Object().GetComponentsInChildren<CreatCarTrigger>(true).empty());
        }
        game->DestroyImmediate(level);
    }
    EXPECT_GE(withTraffic, 6);
}

// The level rules and the transporter's deck tell a small car by its name: one named otherwise is
// driven with the transporter's views, and the deck view flickers on and off under it.
TEST(Content, EverySmallCarInALevelIsNamedAsOne) {
    TestGame game;
    const fs::path levels = game->Config().contentDir / "templates" / "Level";
    int smallCars = 0;
    for (const auto& name : Names(levels)) {
        SCOPED_TRACE(name);
        auto& level = game->InstantiateOrThrow("Level/" + name);
        for (auto* car : level.GetComponentsInChildren<vehicle::VehicleDrive>(true)) {
            if (!car->Object().CompareTag("SmallCar")) continue;
            ++smallCars;
            EXPECT_NE(car->Object().Name().find("SmallCar"), std::string::npos) << car->Object().Path();
        }
        game->DestroyImmediate(level);
    }
    EXPECT_GE(smallCars, 12);
}

}  // namespace
