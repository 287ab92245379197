#include <gtest/gtest.h>

#include "engine/scene/engine.h"
#include "gameplay/world/road_map.h"
#include "support/test_game.h"

using engine::Vec2;
using engine::Vec3;
using testing_support::TestGame;

namespace {

class RoadMapTest : public ::testing::Test {
protected:
    RoadMapTest() { creator = &game->CreateObject("Level").AddComponent<RoadMapCreator>(); }

    void Generate(std::vector<std::string> maps, int easy, int medium, int hard) {
        creator->maps = std::move(maps);
        creator->easyCount = easy;
        creator->mediumCount = medium;
        creator->hardCount = hard;
        creator->startMap = "Road/Start";
        creator->endMap = "Road/End";
        creator->createChunks = true;
        creator->CrearWorld();
    }

    TestGame game;
    RoadMapCreator* creator = nullptr;
};

TEST_F(RoadMapTest, ABudgetPlacesOneTileAUnitWithTheStartAtTheOriginAndTheEndPastTheLastExit) {
    Generate({"Road/StraightEasy", "Road/StraightParked", "Road/BridgeHard"}, 3, 2, 1);
    EXPECT_EQ(creator->nowIndex, 6);
    EXPECT_EQ(creator->BestTime, 78);
    ASSERT_EQ(creator->loadmap.size(), 8u) << "start, six tiles, end";
    EXPECT_EQ(creator->loadmap.front()->GetTransform().Position(), Vec3(0));
    EXPECT_EQ(creator->mapsPosition.front(), Vec3(0, 0, 130));
    // Straight tiles keep the road going north: the end comes seven cells up, turned to face it.
    EXPECT_EQ(creator->endMapPosition, Vec3(0, 0, 7 * 130));
    EXPECT_NEAR(creator->endMapAngle.y, 180, 0.01f);
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(RoadMapTest, CornersTurnTheRoadByTheirTurnTableAndTheEndFacesTheLastExit) {
    Generate({"Road/CornerEasy"}, 1, 0, 0);
    ASSERT_EQ(creator->nowIndex, 1);
    Vec2 exit = creator->loadmap[1]->outMapVec;
    EXPECT_TRUE(exit == Vec2(1, 0) || exit == Vec2(-1, 0)) << exit.x << "," << exit.y;
    EXPECT_EQ(creator->endMapPosition, Vec3(130 * exit.x, 0, 130));
    EXPECT_NEAR(creator->endMapAngle.y, exit.x > 0 ? 270 : 90, 0.01f);
}

TEST_F(RoadMapTest, AFlagWithoutBudgetPlacesNothingButSpendsTheFlagsBeforeIt) {
    // StraightEasy is easy only; give it no easy budget and nothing is placed.
    Generate({"Road/StraightEasy"}, 0, 5, 5);
    EXPECT_EQ(creator->nowIndex, 0);
    EXPECT_EQ(creator->endMapPosition, Vec3(0, 0, 130)) << "the end follows the start tile's own exit";
}

TEST_F(RoadMapTest, ASavedLayoutIsRebuiltTileForTileWithoutTheLiveList) {
    Generate({"Road/StraightEasy", "Road/CornerEasy"}, 4, 0, 0);
    auto names = creator->mapsName;
    auto positions = creator->mapsPosition;
    for (auto& tile : creator->loadmap) game->DestroyImmediate(tile->Object());
    creator->loadmap.clear();
    creator->CreatLevel();
    auto tiles = creator->Object().GetComponentsInChildren<Map>();
    ASSERT_EQ(tiles.size(), names.size() + 2);
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(tiles[i]->Object().Name(), names[i]);
        EXPECT_EQ(tiles[i]->GetTransform().Position(), positions[i]);
    }
}

TEST_F(RoadMapTest, WithoutChunksNothingIsGenerated) {
    creator->maps = {"Road/StraightEasy"};
    creator->easyCount = 3;
    creator->CrearWorld();
    EXPECT_TRUE(creator->loadmap.empty());
}

}  // namespace
