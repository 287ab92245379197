/*
 * Plays the parking step inside a small level with the real truck and real physics. Starting the
 * step shows the bay; a held stop there completes it, hides the bay and starts the success step,
 * which announces the win on the notification center. The tests only start the first step and let
 * time run, so everything after that must follow by itself.
 */
#include <gtest/gtest.h>

#include "engine/physics/collider.h"
#include "gameplay/mission/basic_nodes.h"
#include "gameplay/mission/park_area.h"
#include "gameplay/mission/park_car_node.h"
#include "gameplay/mission/transporter.h"
#include "services/message_bus/notification_center.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using engine::Vec3;
using testing_support::TestGame;

namespace {

// Counts the wins announced on the bus. The method is registered by name because the notification
// is delivered by name.
class WinEar : public engine::Component {
public:
    int wins = 0;
    void MissionComplete() { wins += 1; }
    static void Describe(engine::Type<WinEar>& type) { type.Method("MissionComplete", &WinEar::MissionComplete); }
};

/// A level of three steps on flat ground: park in the bay at (0, 0, 30), then win.
class ParkCarNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::TypeOf<WinEar>();
        auto& ground = game->CreateObject("Ground");
        auto& box = ground.AddComponent<engine::BoxCollider>();
        // Half the box's height below zero, which puts its upper face exactly at y 0.
        box.center = Vec3(0, -0.5f, 0);
        box.size = Vec3(200, 1, 200);
        auto& level = game->CreateObject("Level");
        handle = &level.AddComponent<MissionHandle>();
        park = game->InstantiateOrThrow("Items/(停车点)ParkPoint", &level.GetTransform()).GetComponent<ParkCarNode>();
        park->GetTransform().SetPosition({0, 0, 30});
        game->CreateObject("Success", &level.GetTransform()).AddComponent<SuccessNode>().nodeName = "Success";
        ear = &game->CreateObject("Ear").AddComponent<WinEar>();
        services::NotificationCenter::DefaultCenter().AddObserver(*ear, "MissionComplete");
        // Comes after both steps are in place, since their order below the level makes Success the
        // successor of the parking step.
        handle->InitNodes();
    }

    /// The real truck, dropped at `at` facing along +z, left to settle with the brakes on.
    void TruckAt(Vec3 at) { ASSERT_NE(game->Instantiate("Bus/car1", at, engine::EulerToQuat(Vec3(0))), nullptr); }

    TestGame game;
    MissionHandle* handle = nullptr;
    ParkCarNode* park = nullptr;
    WinEar* ear = nullptr;
};

TEST_F(ParkCarNodeTest, ATruckStoppingInTheBayCompletesTheStepAndTheLevelGoesOn) {
    ASSERT_TRUE(park->parckAre);
    EXPECT_FALSE(park->parckAre->Object().IsActiveSelf()) << "the bay is hidden until its step";
    park->MissionStart();
    EXPECT_TRUE(park->parckAre->Object().IsActiveSelf());
    TruckAt({0, 1, 30});
    game.Run(1.0s);
    EXPECT_TRUE(park->isActive) << "the hold takes two seconds";
    // With the first second this makes 3.5 s, enough for the drop from 1 m, the settling and the
    // two-second hold.
    game.Run(2.5s);
    EXPECT_TRUE(park->parckAre->succeed);
    EXPECT_FALSE(park->isActive);
    EXPECT_FALSE(park->parckAre->Object().IsActiveSelf());
    EXPECT_EQ(handle->nowTarget->nodeName, "Success");
    EXPECT_EQ(ear->wins, 1);
    EXPECT_EQ(game->Faults(), 0);
}

// The truck stands 2.5 m to the side. The hit count proves that it is in the centre, so it is the
// touched line that stops the parking. Four seconds is twice the hold.
TEST_F(ParkCarNodeTest, ATruckAcrossTheLineDoesNotPark) {
    park->MissionStart();
    TruckAt({2.5f, 1, 30});
    game.Run(4s);
    EXPECT_GT(park->parckAre->center->hitCount, 0);
    EXPECT_FALSE(park->parckAre->succeed);
    EXPECT_TRUE(park->isActive);
    EXPECT_EQ(ear->wins, 0);
}

// The car becomes a child of the deck's parent, not of the deck itself. The ContainInfo component
// is what tells the step that the level has a deck.
TEST_F(ParkCarNodeTest, ACarParkedInALevelWithADeckRidesOnTheDeckCarrier) {
    auto& carrier = game->CreateObject("Transporter");
    game->CreateObject("Deck", &carrier.GetTransform()).AddComponent<ContainInfo>();
    park->MissionStart();
    TruckAt({0, 1, 30});
    game.Run(3.5s);
    ASSERT_TRUE(park->parckAre->succeed);
    auto* car = game->Find("car1");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->GetTransform().Parent(), &carrier.GetTransform());
    EXPECT_EQ(game->Faults(), 0);
}

}  // namespace
