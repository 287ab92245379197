/*
 * Runs the walking player, the ride trigger, the inverse kinematics components and the cab driver
 * in a test game and checks their state, pose and messages. Input goes in through the shared
 * virtual axes or queued keys, and frames must then pass before the components react. Most tests
 * load a prefab; the weight and blend tests build a bare figure, so that their numbers depend on
 * nothing else.
 */
#include <gtest/gtest.h>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "gameplay/vehicle/vehicle_controller.h"
#include "gameplay/world/characters.h"
#include "services/controls/input_kits.h"
#include "services/message_bus/notification_center.h"
#include "support/test_game.h"

using engine::AvatarIKGoal;
using engine::AvatarIKHint;
using engine::Vec3;
using testing_support::TestGame;
using namespace std::chrono_literals;

namespace {

// Sets a virtual axis that keeps its value until it is set again, so a test has to write 0 to let
// go of the stick.
void Axis(const char* name, float v) { services::VirtualAxes::Get().SetAxis(name, v); }

// The box is 1 high and centred at -0.5, which puts its top face at y = 0, just under the heights
// at which the prefabs are placed.
void Ground(TestGame& game) {
    auto& box = game->CreateObject("Ground").AddComponent<engine::BoxCollider>();
    box.size = {400, 1, 400};
    box.center = {0, -0.5f, 0};
}

float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

TEST(PlayerTest, WalkingBackwardsWithTheStickRightTurnsLeftAndTheBodyFacesBack) {
    TestGame game;
    Ground(game);
    auto* walker = game->Instantiate("Playground/Walker", {0, 0.05f, 0}, engine::Quat(1, 0, 0, 0));
    auto* player = walker->GetComponent<Player>();
    game.Run(500ms);
    EXPECT_EQ(player->state, Player::PlayerState::stand);
    Axis("Vertical", -1);
    Axis("Horizontal", 1);
    game.Run(300ms);
    EXPECT_EQ(player->state, Player::PlayerState::walk);
    EXPECT_EQ(player->animator->CurrentState(), "Walk");
    // DeltaAngle brings the angle into the signed range, so a yaw of 330 reads as -30. Turning 30
    // degrees in 0.3 s is about 100 degrees a second.
    float yaw = engine::DeltaAngle(0, walker->GetTransform().EulerAngles().y);
    EXPECT_NEAR(yaw, -30, 2) << "right stick, backwards: a left turn";
    EXPECT_LT(walker->GetTransform().Position().z, -1.5f);
    game.Run(1s);
    // The local rotation is measured because the walker itself goes on turning; only the body's
    // half turn relative to it counts.
    EXPECT_NEAR(engine::QuatToEuler(player->body->LocalRotation()).y, 180, 5);
    Axis("Vertical", 0);
    Axis("Horizontal", 0);
    game.Run(500ms);
    EXPECT_EQ(player->animator->CurrentState(), "Stand");
}

/// Counts the ride messages of the bus.
class RideEar : public engine::Component {
public:
    int rides = 0, unrides = 0;
    engine::Ref<engine::Entity> rider;
    // The observer is registered by method name, so these strings must match the ones given to
    // AddObserver in Start.
    static void Describe(engine::Type<RideEar>& type) {
        type.Method("RideCar", &RideEar::RideCar).Method("UnRideCar", &RideEar::UnRideCar);
    }
    void Start() override {
        services::NotificationCenter::DefaultCenter().AddObserver(*this, "RideCar");
        services::NotificationCenter::DefaultCenter().AddObserver(*this, "UnRideCar");
    }
    void RideCar(const services::Notification& n) {
        ++rides;
        // The payload is stored under the same key as the message name.
        rider = engine::Ref<engine::Entity>(n.data["RideCar"].AsEntity());
    }
    void UnRideCar(const services::Notification&) { ++unrides; }
};

// Holds the key for one frame and releases it for the next, so that a second call with the same
// key counts as a new press.
void Key(TestGame& game, const char* key) {
    game->Get<engine::Input>().QueueKey(key, true);
    game.Frames(1);
    game->Get<engine::Input>().QueueKey(key, false);
    game.Frames(1);
}

TEST(RideTrigerTest, KeyVTwiceFadesOnceAndTheVehicleBecomesUsableAtFullBlack) {
    TestGame game;
    // Makes sure the type and its method names are known before the bus has to call them.
    engine::TypeOf<RideEar>();
    Ground(game);
    auto* buggy = game->Instantiate("Playground/Buggy", {0, 0.1f, 0}, engine::Quat(1, 0, 0, 0));
    auto& ear = game->CreateObject("Ear").AddComponent<RideEar>();
    auto* controller = buggy->GetComponent<VehicleController>();
    game.Frames(2);
    Key(game, "V");
    // The second press comes two frames after the first, while the fade is still running, and must
    // not start another ride; the count of 1 below proves it.
    Key(game, "V");
    game.Run(800ms);
    EXPECT_FALSE(controller->isCanUse) << "not before full black";
    // Together with the 800 ms above this makes 1.3 s, so the switch to usable falls between those
    // two moments.
    game.Run(500ms);
    EXPECT_TRUE(controller->isCanUse);
    EXPECT_EQ(ear.rides, 1);
    // The message carries the trigger component itself, not the vehicle or its controller.
    EXPECT_EQ(ear.rider.Get(), buggy->FindChild("RideTrigger")->GetComponent<RideTriger>());
    // Lets the fade of getting in finish before the key for getting out is pressed.
    game.Run(2s);
    Key(game, "C");
    game.Run(1500ms);
    EXPECT_FALSE(controller->isCanUse);
    EXPECT_EQ(ear.unrides, 1);

    // Getting out of something that is no ride-on vehicle still tells the bus, and nothing fails.
    auto& bare = game->CreateObject("Bench");
    auto& trigger = game->CreateObject("Trigger").AddComponent<RideTriger>();
    // The bench has no VehicleController, so DoUnRide has to cope with its absence and still post
    // the message.
    trigger.car = &bare;
    trigger.DoUnRide();
    EXPECT_EQ(ear.unrides, 2);
    EXPECT_EQ(game->Faults(), 0);
}

// ---- IK ----

engine::Transform& Target(TestGame& game, const Vec3& at) {
    auto& t = game->CreateObject("Target").GetTransform();
    t.SetPosition(at);
    return t;
}

class CabDriverTest : public ::testing::TestWithParam<const char*> {};

TEST_P(CabDriverTest, HoldsTheWheelWithBothHandsAndLetsGoAtWeightZero) {
    TestGame game;
    auto* truck = game->Instantiate(std::string("Bus/") + GetParam(), {0, 0, 0}, engine::Quat(1, 0, 0, 0));
    ASSERT_NE(truck, nullptr);
    truck->GetComponent<engine::Rigidbody>()->SetKinematic(true);  // No ground under it here.
    auto* driver = truck->FindChild("Cab/Driver");
    auto* ik = driver->GetComponent<AnimatorIKControl>();
    ASSERT_NE(ik, nullptr);
    // Builds the bone path from the side: "L" gives Torso/ArmL/ForearmL/HandL. Positions are
    // looked up afresh on each call, so they follow the pose of the latest frame.
    auto hand = [&](const char* side) {
        return driver->FindChild(std::string("Torso/Arm") + side + "/Forearm" + side + "/Hand" + side)
            ->GetTransform()
            .Position();
    };
    auto grip = [&](const char* side) {
        return truck->FindChild(std::string("Cab/SteeringWheel/Hand") + side)->GetTransform().Position();
    };
    // Taken before any frame has run, so this is the hand's place without inverse kinematics. It
    // is a world position, and comparing it at the end works because the kinematic truck stays
    // put.
    Vec3 restLeft = hand("L");
    game.Frames(3);
    EXPECT_LT(Distance(hand("L"), grip("L")), 0.01f);
    EXPECT_LT(Distance(hand("R"), grip("R")), 0.01f);
    // The wheel turns and the hands go with it.
    truck->FindChild("Cab/SteeringWheel")->GetTransform().SetLocalEulerAngles({35, 0, 90});
    game.Frames(1);
    EXPECT_LT(Distance(hand("L"), grip("L")), 0.01f);
    ik->SetIkControlWeight(0);
    game.Frames(1);
    EXPECT_LT(Distance(hand("L"), restLeft), 0.01f) << "weight 0 leaves the animated pose";
}

INSTANTIATE_TEST_SUITE_P(SixVehicles, CabDriverTest, ::testing::Values("car1", "car2", "car3", "car4", "car5", "car6"));

TEST(AnimatorIKTest, WeightSettersTouchOnlyTheirEntriesAndATargetlessGoalWeighsNothing) {
    TestGame game;
    auto& o = game->CreateObject("Figure");
    auto& animator = o.AddComponent<engine::Animator>();
    auto& ik = o.AddComponent<AnimatorIKControl>();
    // Wired by hand, and no frame is run in this test: OnAnimatorIK is called directly once the
    // weights are set.
    ik.animator = &animator;
    auto& t = Target(game, {1, 1, 1});
    // Each entry holds the active flag, the goal, the target and the weight. The right hand is
    // active at weight 1 but has an empty target.
    ik.iKConfigures = {{true, AvatarIKGoal::LeftHand, &t, 1},
                       {true, AvatarIKGoal::RightHand, {}, 1},
                       {true, AvatarIKGoal::LeftFoot, &t, 1}};
    ik.iKHintConfigures = {{true, AvatarIKHint::LeftElbow, &t, 1}};
    ik.SetIkHintControlWeight(0.5f);
    EXPECT_EQ(ik.iKHintConfigures[0].weight, 0.5f);
    for (const auto& c : ik.iKConfigures) EXPECT_EQ(c.weight, 1);
    // Addresses an entry by its goal, not by its index, and leaves the other goals at 1.
    ik.SetTargetIkControlWeight(AvatarIKGoal::LeftFoot, 0.25f);
    EXPECT_EQ(ik.iKConfigures[2].weight, 0.25f);
    EXPECT_EQ(ik.iKConfigures[0].weight, 1);
    // Copies the configured weights to the animator. The right hand arrives as 0 despite its
    // configured 1, since it has nothing to reach for.
    ik.OnAnimatorIK(0);
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::LeftHand), 1);
    EXPECT_EQ(animator.GetIKPositionWeight(AvatarIKGoal::RightHand), 0) << "active, but no target";
    EXPECT_EQ(animator.GetIKRotationWeight(AvatarIKGoal::LeftFoot), 0.25f);
    EXPECT_EQ(animator.GetIKHintPositionWeight(AvatarIKHint::LeftElbow), 0.5f);
}

TEST(AnimatorIKTest, ASingleGoalBlendsInOverHalfASecondEachTimeItIsEnabled) {
    TestGame game;
    auto& o = game->CreateObject("Figure");
    auto& animator = o.AddComponent<engine::Animator>();
    auto& set = o.AddComponent<SetIKPosition>();
    set.animator = &animator;
    set.target = &Target(game, {0, 2, 0});
    set.offset = {0, 0, 1};
    game.Run(250ms);
    // 250 ms of a 500 ms blend is 0.5; the tolerance leaves room for about a frame.
    EXPECT_NEAR(set.weight, 0.5f, 0.04f);
    // The goal is the target plus the offset: (0, 2, 0) + (0, 0, 1) = (0, 2, 1).
    EXPECT_NEAR(Distance(set.pos, {0, 2, 1}), 0, 1e-4f);
    game.Run(500ms);
    // After 750 ms the blend has run past its end, so an exact 1 shows that the weight is capped.
    EXPECT_EQ(set.weight, 1);
    set.SetEnabled(false);
    // Enabling again restarts the blend from 0, so one frame later the weight is still close to
    // it.
    set.SetEnabled(true);
    game.Frames(1);
    EXPECT_LT(set.weight, 0.05f);
}

TEST(DriverManTest, TheDriverLeansIntoTheTurnAndBack) {
    TestGame game;
    auto* driver = game->Instantiate("People/CabDriver");
    auto* animator = driver->GetComponent<engine::Animator>();
    game.Frames(2);
    EXPECT_EQ(animator->CurrentState(), "IdleDrive");
    Axis("Horizontal", 0.4f);
    game.Frames(1);
    EXPECT_EQ(animator->CurrentState(), "DriveTurnRight");
    // Goes straight from right to left without centring first, so the change must not depend on
    // passing through IdleDrive.
    Axis("Horizontal", -1);
    game.Frames(1);
    EXPECT_EQ(animator->CurrentState(), "DriveTurnLeft");
    Axis("Horizontal", 0);
    game.Frames(1);
    EXPECT_EQ(animator->CurrentState(), "IdleDrive");
}

}  // namespace
