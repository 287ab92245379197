/*
 * Tests steps and helpers that depend on the level's rule object, so the fixture loads the first
 * level and takes CarParkGameRule and its vehicle from it. Each test adds one object to that
 * running level and checks its effect on the vehicle, the rule or the marker.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/level/car_park_ui_ctrl.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/level_triggers.h"
#include "gameplay/world/transform_followers.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using engine::Vec3;
using testing_support::TestGame;

namespace {

class RuleBoundStepsTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::LoadLevel(game, 1);
        rules = game->FindObjectOfType<CarParkGameRule>();
        ASSERT_NE(rules, nullptr);
        // The tests use userCar without a check, so setup stops here if the level did not provide
        // one.
        ASSERT_TRUE(rules->userCar);
    }
    Vec3 TruckPosition() const { return rules->userCar->GetTransform().Position(); }

    TestGame game;
    CarParkGameRule* rules = nullptr;
};

TEST_F(RuleBoundStepsTest, TheStartStepPutsTheVehicleOnItself) {
    auto* start = &game->CreateObject("Start").AddComponent<SetCarPositionNode>();
    start->GetTransform().SetPosition({-20, 0, 12});
    // Moved well away from the step first, so that the vehicle cannot be in the right place by
    // chance.
    rules->userCar->GetTransform().SetPosition({40, 3, 40});
    start->GetTransform().SetEulerAngles({0, 90, 0});
    start->MissionStart();
    // The vehicle is set above the step by the rule's own height offset, not at the step's height.
    const Vec3 expected = start->GetTransform().Position() + Vec3(0, rules->carHeighOffset, 0);
    EXPECT_NEAR(glm::length(TruckPosition() - expected), 0, 1e-3);
    EXPECT_NEAR(rules->userCar->GetTransform().EulerAngles().y, 90, 1e-2);
    EXPECT_FALSE(start->isActive) << "placed, it passes on";
}

TEST_F(RuleBoundStepsTest, ADeadZoneFailsTheLevelWhenTheMarkerDrivesIn) {
    auto& zone = game->CreateObject("DeadZone");
    auto& box = zone.AddComponent<engine::BoxCollider>();
    box.isTrigger = true;
    // Centred on the truck, the zone reaches 15 m to each side, so the marker is inside from the
    // start and nothing has to drive.
    box.size = {30, 10, 30};
    zone.AddComponent<DeadZone>();
    rules->isGameOver = false;  // The first level is won as it starts; here it still runs.
    zone.GetTransform().SetPosition(TruckPosition());
    game.Run(3s);
    EXPECT_TRUE(rules->isFail);
    EXPECT_TRUE(rules->uiCtrl->isShowFail);
    EXPECT_EQ(game->Faults(), 0);
}

// The arrow hides by scaling itself to zero. It must therefore remember the scale it was given,
// here 2, to restore it when the truck is no longer in play.
TEST_F(RuleBoundStepsTest, TheSmallCarArrowHidesInTheTruckAndShowsOverASmallCar) {
    auto& marker = game->CreateObject("PlayControlarrow");
    marker.GetTransform().SetLocalScale({2, 2, 2});
    auto& arrow = marker.AddComponent<PlayUserCarArrow>();
    game.Frames(2);
    EXPECT_EQ(marker.GetTransform().LocalScale(), Vec3(0)) << "the truck needs no marker";

    // userCar stays set, so the arrow now hovers over that same vehicle.
    rules->userTruck = nullptr;  // As when the controls go to a small car.
    game.Frames(1);
    EXPECT_EQ(marker.GetTransform().LocalScale(), Vec3(2));
    EXPECT_NEAR(glm::length(marker.GetTransform().Position() - (TruckPosition() + Vec3(0, arrow.HightOffect, 0))), 0,
                0.05);
    const Vec3 toCamera = game->FindWithTag("MainCamera")->GetTransform().Position() - marker.GetTransform().Position();
    // A dot product above 0.99 means the arrow faces the camera to within about 8 degrees.
    EXPECT_GT(glm::dot(marker.GetTransform().Forward(), glm::normalize(toCamera)), 0.99f);
}

}  // namespace
