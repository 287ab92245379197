/*
 * Builds roads from lists of tile names inside a TestGame and checks where RoadMapCreator puts the
 * tiles and the end piece, and that a saved layout can be rebuilt. The RoadMapTest cases share one
 * creator: its public fields must be set before CrearWorld reads them, and the results are read
 * back from its lists. The tests after that fixture make their own TestGame and cover
 * LevelCreator's thinning of points, the CreateCarParkPosition tool and the markers of the
 * Playground scene.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "gameplay/world/road_map.h"
#include "support/test_game.h"

using engine::Vec2;
using engine::Vec3;
using testing_support::TestGame;

namespace {

class RoadMapTest : public ::testing::Test {
protected:
    // The assignment sits in the body, after both members are initialised, so game already exists
    // and the nullptr default cannot overwrite the pointer.
    RoadMapTest() { creator = &game->CreateObject("Level").AddComponent<RoadMapCreator>(); }

    void Generate(std::vector<std::string> maps, int easy, int medium, int hard) {
        creator->maps = std::move(maps);
        creator->easyCount = easy;
        creator->mediumCount = medium;
        creator->hardCount = hard;
        creator->startMap = "Road/Start";
        creator->endMap = "Road/End";
        // CrearWorld generates nothing without this flag, as WithoutChunksNothingIsGenerated
        // shows, so it has to be set before the call.
        creator->createChunks = true;
        creator->CrearWorld();
    }

    TestGame game;
    RoadMapCreator* creator = nullptr;
};

TEST_F(RoadMapTest, ABudgetPlacesOneTileAUnitWithTheStartAtTheOriginAndTheEndPastTheLastExit) {
    Generate({"Road/StraightEasy", "Road/StraightParked", "Road/BridgeHard"}, 3, 2, 1);
    // The budgets add up to 3 + 2 + 1 = 6, and nowIndex counts the tiles between start and end,
    // while loadmap holds those two as well.
    EXPECT_EQ(creator->nowIndex, 6);
    EXPECT_EQ(creator->BestTime, 78);
    ASSERT_EQ(creator->loadmap.size(), 8u) << "start, six tiles, end";
    EXPECT_EQ(creator->loadmap.front()->GetTransform().Position(), Vec3(0));
    // mapsPosition leaves out the start tile: its first entry is one cell of 130 north of the
    // origin, where loadmap.front() stands.
    EXPECT_EQ(creator->mapsPosition.front(), Vec3(0, 0, 130));
    // Straight tiles keep the road going north: the end comes seven cells up, turned to face it.
    EXPECT_EQ(creator->endMapPosition, Vec3(0, 0, 7 * 130));
    EXPECT_NEAR(creator->endMapAngle.y, 180, 0.01f);
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(RoadMapTest, CornersTurnTheRoadByTheirTurnTableAndTheEndFacesTheLastExit) {
    Generate({"Road/CornerEasy"}, 1, 0, 0);
    ASSERT_EQ(creator->nowIndex, 1);
    // Index 0 is the start tile, so index 1 is the corner. The test accepts a turn to either side
    // and works out the expected end from the exit it finds.
    Vec2 exit = creator->loadmap[1]->outMapVec;
    EXPECT_TRUE(exit == Vec2(1, 0) || exit == Vec2(-1, 0)) << exit.x << "," << exit.y;
    // The corner stands at (0, 0, 130) and the end one cell sideways from it: an exit of (1, 0)
    // gives (130, 0, 130), and (-1, 0) gives (-130, 0, 130).
    EXPECT_EQ(creator->endMapPosition, Vec3(130 * exit.x, 0, 130));
    EXPECT_NEAR(creator->endMapAngle.y, exit.x > 0 ? 270 : 90, 0.01f);
}

TEST_F(RoadMapTest, AFlagWithoutBudgetPlacesNothingButSpendsTheFlagsBeforeIt) {
    // StraightEasy is easy only; give it no easy budget and nothing is placed.
    Generate({"Road/StraightEasy"}, 0, 5, 5);
    EXPECT_EQ(creator->nowIndex, 0);
    // With no tile placed, the end takes the first cell, 130 north of the start.
    EXPECT_EQ(creator->endMapPosition, Vec3(0, 0, 130)) << "the end follows the start tile's own exit";
}

TEST_F(RoadMapTest, ASavedLayoutIsRebuiltTileForTileWithoutTheLiveList) {
    Generate({"Road/StraightEasy", "Road/CornerEasy"}, 4, 0, 0);
    // These are copies, so the comparison still holds the first layout whatever CreatLevel does to
    // the creator's own lists.
    auto names = creator->mapsName;
    auto positions = creator->mapsPosition;
    // The old tiles must be gone at once, because any left over would be counted by
    // GetComponentsInChildren below.
    for (auto& tile : creator->loadmap) game->DestroyImmediate(tile->Object());
    creator->loadmap.clear();
    creator->CreatLevel();
    auto tiles = creator->Object().GetComponentsInChildren<Map>();
    // The two extra are the start and the end. They come after the saved tiles in child order, so
    // index i matches in all three lists.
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

TEST(LevelCreatorTest, KeepsTheChosenPointsDestroysTheRestAndLiftsTheStart) {
    TestGame game;
    auto& creator = game->CreateObject("Creator").AddComponent<LevelCreator>();
    auto& start = game->CreateObject("Start");
    creator.startpoint = engine::Ref<engine::Transform>(&start.GetTransform());
    std::vector<engine::SceneObject*> missions, ends;
    for (int i = 0; i < 6; ++i) {
        auto& o = game->CreateObject("Mission" + std::to_string(i));
        // Points 10 apart on x and at height 0 let the start's final position show that it was
        // moved onto one of them.
        o.GetTransform().SetPosition(Vec3(10.0f * static_cast<float>(i), 0, 0));
        missions.push_back(&o);
        creator.missionlist.emplace_back(&o);
    }
    for (int i = 0; i < 3; ++i) {
        ends.push_back(&game->CreateObject("End" + std::to_string(i)));
        creator.finallist.emplace_back(ends.back());
    }
    creator.number = 4;
    creator.CreartLevel();
    auto left = [&](const char* prefix, int count) {
        int n = 0;
        // A destroyed object is no longer found by name, so each survivor adds one to n.
        for (int i = 0; i < count; ++i) n += game->Find(prefix + std::to_string(i)) != nullptr;
        return n;
    };
    EXPECT_EQ(left("Mission", 6), 4);
    EXPECT_EQ(left("End", 3), 1);
    EXPECT_TRUE(creator.missionlist.empty());
    Vec3 at = start.GetTransform().Position();
    EXPECT_FLOAT_EQ(at.y, 2.5f) << "2.5 above a point that was thinned away";
    EXPECT_EQ(static_cast<int>(at.x) % 10, 0);

    // Mission0 may have been thinned out above, so the start stands in for it and the list holds
    // one live entry either way.
    creator.missionlist = {engine::Ref<engine::SceneObject>(game->Find("Mission0") ? game->Find("Mission0") : &start)};
    creator.finallist = {engine::Ref<engine::SceneObject>(&start)};
    creator.number = 2;  // more than the list holds: nothing changes
    creator.CreartLevel();
    EXPECT_EQ(creator.missionlist.size(), 1u);
    EXPECT_NE(game->Find("Start"), nullptr);
}

TEST(CreateCarParkPositionTest, RecordedMarkersAreCreatedWhereSelectedAndCleared) {
    TestGame game;
    auto& tool = game->CreateObject("Markers").AddComponent<CreateCarParkPosition>();
    tool.createObjectes = {"CarTriggerPoint"};
    tool.autoGenerate.resize(1);
    engine::LogCapture log;
    // Nothing is recorded yet, so CreatePos logs its message and creates no object.
    tool.CreatePos();
    EXPECT_TRUE(log.Contains("请先记录点!"));
    EXPECT_TRUE(tool.autoGenerate[0].CreatePosition.empty());

    for (float x : {1.0f, 2.0f, 3.0f}) {
        auto& slot = game->CreateObject("Slot", &tool.GetTransform());
        slot.GetTransform().SetLocalPosition(Vec3(x, 0, 0));
        tool.CurrentRecoverPos.emplace_back(&slot.GetTransform());
    }
    // RecoverPos has to come before CreatePos, which otherwise finds no recorded points. The flags
    // match the points by index: true, false, true keeps x = 1 and x = 3.
    tool.RecoverPos();
    tool.SelectPos = {true, false, true};
    tool.CreatePos();
    // A reference, so the list that ClearPos empties can be checked through the same name.
    auto& made = tool.autoGenerate[0].CreatePosition;
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made[0]->GetTransform().LocalPosition(), Vec3(1, 0, 0));
    EXPECT_EQ(made[1]->GetTransform().LocalPosition(), Vec3(3, 0, 0));
    EXPECT_EQ(made[1]->GetTransform().Parent(), &tool.GetTransform());
    tool.ClearPos();
    EXPECT_TRUE(made.empty());
    EXPECT_EQ(game->Find("CarTriggerPoint"), nullptr);
}

}  // namespace

TEST(RoadPointTest, TheWorkbenchsRoadMarkersAreGoneOnceThePlaygroundPlays) {
    TestGame game;
    game->Scenes().LoadNow("Playground");
    // Looked up before the frames run and used after them: the draft itself has to outlive its
    // road markers.
    auto* draft = game->Find("Workbench/LayoutDraft");
    ASSERT_NE(draft, nullptr);
    game.Frames(2);
    EXPECT_EQ(game->FindObjectOfType<RoadPoint>(), nullptr);
    EXPECT_EQ(draft->GetTransform().Find("RoadIn"), nullptr);
    EXPECT_NE(draft->GetTransform().Find("StopA"), nullptr) << "the other points of the draft stay";
}
