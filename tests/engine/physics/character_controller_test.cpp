/*
 * Drives character controllers through simulated time and checks where they end up on flat ground,
 * at walls, a kerb, a ledge and a slope, and in front of a moving car. The fixture lays a ground
 * whose top is at y = 0; the tests add blocks and walkers to it. A walker calls Move once per
 * update with its walk and its growing fall speed, so a test sets the walk, runs the clock and
 * reads positions.
 */
#include <gtest/gtest.h>

#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "support/test_game.h"

using engine::Vec3;
using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

/// Walks its controller by a fixed velocity, with gravity piling up as a walking figure's does.
class Stepper : public engine::Component {
public:
    Vec3 velocity{0};
    float gravity = 20;
    float fall = 0;
    static void Describe(engine::Type<Stepper>&) {}
    void Update() override {
        float dt = GetEngine().GetClock().DeltaTime();
        // The fall speed is never set back on landing, so each Move pushes harder into the ground:
        // after 600 s at a gravity of 20 it is about 12,000 m/s downward.
        fall -= gravity * dt;
        GetComponent<engine::CharacterController>()->Move((velocity + Vec3(0, fall, 0)) * dt);
    }
};

class CharacterControllerTest : public ::testing::Test {
protected:
    TestGame game;
    void SetUp() override {
        engine::TypeOf<Stepper>();
        auto& ground = game->CreateObject("Ground");
        auto& box = ground.AddComponent<engine::BoxCollider>();
        box.size = {200, 1, 200};
        box.center = {0, -0.5f, 0};
    }
    engine::SceneObject& Block(const Vec3& at, const Vec3& size, const Vec3& angles = Vec3(0)) {
        auto& o = game->CreateObject("Block");
        o.GetTransform().SetPosition(at);
        o.GetTransform().SetEulerAngles(angles);
        o.AddComponent<engine::BoxCollider>().size = size;
        return o;
    }
    Stepper& Walker(const Vec3& at) {
        auto& o = game->CreateObject("Walker");
        o.GetTransform().SetPosition(at);
        o.AddComponent<engine::CharacterController>();
        return o.AddComponent<Stepper>();
    }
    float Y(const Stepper& s) { return s.GetTransform().Position().y; }
};

TEST_F(CharacterControllerTest, StandingForTenMinutesItNeitherSinksNorFloats) {
    Stepper& s = Walker({0, 0.5f, 0});
    game.Run(std::chrono::seconds(2));
    auto* controller = s.GetComponent<engine::CharacterController>();
    EXPECT_TRUE(controller->IsGrounded());
    float settled = Y(s);
    EXPECT_NEAR(settled, 0, controller->skinWidth + 1e-3f);
    game.Run(std::chrono::minutes(10));
    EXPECT_LT(s.fall, -10000) << "the pull piles up, as the walking figure's does";
    EXPECT_NEAR(Y(s), settled, 1e-3f);
    EXPECT_TRUE(controller->IsGrounded());
}

TEST_F(CharacterControllerTest, WalkingIntoWallsStopsAtThemThickOrThin) {
    float lane = 0;
    for (float thickness : {2.0f, 0.05f}) {
        // Each pass gets a lane 30 m further along, because the first wall, 10 m wide, and its
        // walker stay in the same world.
        lane += 30;
        Block({lane, 1.5f, 5}, {10, 3, thickness});
        Stepper& s = Walker({lane, 0, 0});
        s.velocity = {0, 0, 6};
        game.Run(std::chrono::seconds(5));
        // The near face is at 4 for the thick wall and 4.975 for the thin one; unhindered, 6 m/s
        // for 5 s would carry the walker 30 m.
        float face = 5 - thickness / 2;
        float radius = s.GetComponent<engine::CharacterController>()->radius;
        EXPECT_LT(s.GetTransform().Position().z, face - radius + 1e-3f) << "thickness " << thickness;
        EXPECT_GT(s.GetTransform().Position().z, face - radius - 0.1f) << "thickness " << thickness;
        EXPECT_TRUE(s.GetComponent<engine::CharacterController>()->Flags() & engine::kCollidedSides);
    }
}

TEST_F(CharacterControllerTest, ItSlidesAlongAWallItMeetsAtAnAngle) {
    Block({0, 1.5f, 5}, {40, 3, 1});
    Stepper& s = Walker({0, 0, 0});
    s.velocity = {3, 0, 6};
    game.Run(std::chrono::seconds(3));
    Vec3 p = s.GetTransform().Position();
    // The wall's near face is at 5 - 0.5 = 4.5. Along x, 3 m/s for 3 s gives 9 m, so more than 8
    // means the wall took almost none of the sideways walk.
    EXPECT_LT(p.z, 4.5f);
    EXPECT_GT(p.x, 8) << "the sideways part of the walk goes on along the wall";
}

TEST_F(CharacterControllerTest, ItWalksUpAKerbButNotUpAWaistHighLedge) {
    Block({0, 0.1f, 4}, {10, 0.2f, 4});   // A kerb 0.2 m high.
    Block({20, 0.5f, 4}, {10, 1.0f, 4});  // A ledge 1 m high.
    Stepper& kerb = Walker({0, 0, 0});
    Stepper& ledge = Walker({20, 0, 0});
    kerb.velocity = ledge.velocity = {0, 0, 3};
    // At 3 m/s this is 4.5 m of walking, which leaves the first walker on the kerb, as that
    // reaches from z = 2 to 6, and gives the second time to reach the ledge's face at 2.
    game.Run(std::chrono::milliseconds(1500));
    EXPECT_NEAR(Y(kerb), 0.2f, 0.05f);
    EXPECT_GT(kerb.GetTransform().Position().z, 3);
    EXPECT_NEAR(Y(ledge), 0, 0.05f);
    EXPECT_LT(ledge.GetTransform().Position().z, 2);
}

TEST_F(CharacterControllerTest, ItStandsStillOnAWalkableSlopeAndClimbsIt) {
    Block({0, 0, 10}, {10, 0.5f, 30}, {-15, 0, 0});  // Rises towards +z.
    Stepper& still = Walker({0, 3, 10});
    game.Run(std::chrono::seconds(1));
    Vec3 before = still.GetTransform().Position();
    game.Run(std::chrono::seconds(5));
    EXPECT_LT(glm::length(still.GetTransform().Position() - before), 0.02f) << "no creeping down the slope";
    still.velocity = {0, 0, 3};
    game.Run(std::chrono::seconds(2));
    EXPECT_GT(still.GetTransform().Position().z, before.z + 5);
    EXPECT_GT(Y(still), before.y + 1);
}

TEST_F(CharacterControllerTest, VehiclesBumpIntoItAsIntoAPost) {
    Stepper& s = Walker({0, 0, 0});
    auto& car = Block({0, 0.6f, -4}, {1.5f, 1, 2.5f});
    auto& body = car.AddComponent<engine::Rigidbody>();
    body.mass = 800;
    game.Frames(2);
    body.SetVelocity({0, 0, 5});
    game.Run(std::chrono::seconds(2));
    // The car is 2.5 m long, so a middle short of -1.2 keeps its nose short of z = 0.05, about
    // where the walker's middle stands.
    EXPECT_LT(car.GetTransform().Position().z, -1.2f);
    EXPECT_NEAR(s.GetTransform().Position().z, 0, 0.05f);
}

}  // namespace
