/*
 * Puts the truck, in some tests with its trailer, on a yard and lets the physics run, then checks
 * what can be measured from outside: creep, turning radius, lean, joint gap and pose. The tests
 * write the inputs straight into VehicleDrive and count 60 frames as a second in their loops. The
 * usual order is Yard, Truck, Couple where a trailer is wanted, then Settle, so that the drop onto
 * the wheels is over before anything is measured.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "services/vehicle/vehicle_drive.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using engine::Vec3;
using testing_support::TestGame;

namespace {

class VehicleDriveTest : public ::testing::Test {
protected:
    TestGame game;

    /// A wide yard of road, tilted by `slope` degrees about x so that forwards runs uphill.
    void Yard(float slope = 0, float size = 400) {
        auto& ground = game->CreateObject("Yard");
        // The minus sign makes a positive slope rise towards +z; Truck uses the same sign, so both
        // need the same value to lie parallel.
        ground.GetTransform().SetRotation(engine::EulerToQuat(Vec3(-slope, 0, 0)));
        float h = size / 2;
        // Both triangles are wound so that the cross product of their edges points up. Keep that
        // order when changing the corners.
        ground.AddComponent<engine::MeshCollider>().SetMesh({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}},
                                                            {0, 1, 2, 0, 2, 3});
    }

    // Spawns the truck a little above the ground and ready to be driven. One frame is run before
    // the dashboard is looked for, and the loop goes on until none is found, since one left over
    // would write its own pedal values over those of the test.
    vehicle::VehicleDrive& Truck(const Vec3& at = Vec3(0, 0.1f, 0), float slope = 0) {
        auto* truck = game->Instantiate("Bus/car1", at, engine::EulerToQuat(Vec3(-slope, 0, 0)));
        EXPECT_NE(truck, nullptr);
        auto& drive = *truck->GetComponent<vehicle::VehicleDrive>();
        drive.canControl = true;
        // These tests feed the drive by hand, so the dashboard's pedals must not.
        game.Frames(1);
        while (auto* dashboard = game->Find("MobileCarControl")) game->DestroyImmediate(*dashboard);
        return drive;
    }

    /// The trailer hung on the truck's hitch, as the coupling does it.
    engine::CharacterJoint& Couple(vehicle::VehicleDrive& truck) {
        auto* hitch = truck.Object().FindChild("Connect");
        auto* trailer =
            game->Instantiate("Fous/Trailer", hitch->GetTransform().Position(), truck.GetTransform().Rotation());
        EXPECT_NE(trailer, nullptr);
        auto& joint = *trailer->GetComponent<engine::CharacterJoint>();
        // The joint is connected before the trailer stops being kinematic, so that it is already
        // held by the hitch when it begins to move.
        joint.connectedBody = truck.Body();
        trailer->GetComponent<engine::Rigidbody>()->SetKinematic(false);
        return joint;
    }

    // Three seconds for the drop and the swing of the springs to die down; measured sooner, they
    // would count as motion of the truck.
    void Settle() { game.Run(3s); }
};

TEST_F(VehicleDriveTest, TruckAndTrailerWithBrakesHeldStandStill) {
    for (float slope : {0.0f, 10.0f}) {
        SCOPED_TRACE(slope);
        // Clears away the yard and truck of the previous slope; everything is built anew for each
        // round.
        game.Restart();
        Yard(slope);
        // At 10 degrees this is tan(10°) * 12, about 2.1 m; on the flat it is 0.
        float rise = std::tan(slope * engine::kDegToRad) * 12;  // Room under the trailer on the slope.
        auto& truck = Truck(Vec3(0, 0.1f + rise, 0), slope);
        auto& joint = Couple(truck);
        truck.canControl = false;  // Without control the brakes hold.
        Settle();
        auto* trailer = joint.GetComponent<engine::Rigidbody>();
        Vec3 truckStart = truck.Body()->Position(), trailerStart = trailer->Position();
        // A long wait, so that even slow sliding adds up: 0.05 m in 30 s is less than 2 mm a
        // second.
        game.Run(30s);
        float truckCreep = glm::length(truck.Body()->Position() - truckStart);
        float trailerCreep = glm::length(trailer->Position() - trailerStart);
        std::printf("creep at %g degrees: truck %.4f m, trailer %.4f m\n", slope, truckCreep, trailerCreep);
        EXPECT_LT(truckCreep, 0.05f);
        EXPECT_LT(trailerCreep, 0.05f);
        EXPECT_LT(joint.Separation(), 0.02f);
    }
}

TEST_F(VehicleDriveTest, TurningCircleAtWalkingPaceMatchesTheGeometry) {
    Yard();
    auto& truck = Truck();
    Settle();
    truck.steerInput = 1;
    truck.throttleInput = 0.25f;
    game.Run(4s);
    // Hold a walking pace and record the rear axle's path over most of a circle.
    auto* rearLeft = truck.Object().FindChild("Wheel_RL");
    auto* rearRight = truck.Object().FindChild("Wheel_RR");
    std::vector<Vec3> path;
    for (int i = 0; i < 60 * 40; ++i) {
        // Between 6 and 8 neither pedal is pressed, which keeps throttle and brake from working
        // against each other.
        truck.throttleInput = truck.speed < 6 ? 0.3f : 0;
        truck.brakeInput = truck.speed > 8 ? 0.2f : 0;
        game.Frames(1);
        // Every sixth of 2400 frames gives 400 points. The middle of the rear axle is taken
        // because those wheels do not steer, and the formula below gives the radius of just that
        // point.
        if (i % 6 == 0)
            path.push_back((rearLeft->GetTransform().Position() + rearRight->GetTransform().Position()) * 0.5f);
    }
    // The mean of the points is the circle's centre only if they are spread around it. A short arc
    // would pull the mean towards itself and make the radius too small, so the recording time has
    // to suit the pace.
    Vec3 middle(0);
    for (auto& p : path) middle += p;
    middle /= static_cast<float>(path.size());
    float radius = 0;
    for (auto& p : path) radius += std::hypot(p.x - middle.x, p.z - middle.z);
    radius /= static_cast<float>(path.size());
    float wheelbase = 4.8f;
    // For example, a steering angle of 30 degrees would give 4.8 / 0.577, about 8.3 m.
    float expected = wheelbase / std::tan(truck.steerAngle * engine::kDegToRad);
    std::printf("turning circle: %.2f m against %.2f m from the geometry\n", radius, expected);
    EXPECT_NEAR(radius, expected, expected * 0.1f);
}

TEST_F(VehicleDriveTest, FullLockAtTopSpeedKeepsItOnItsWheels) {
    // Gathering top speed takes far more road than the usual 400 m yard has.
    Yard(0, 5000);
    auto& truck = Truck();
    Settle();
    truck.throttleInput = 1;
    // Gives up after 120 s if the speed is not reached. The loop stops 3 below the maximum and the
    // check allows 5, so a small dip does not fail it.
    for (int i = 0; i < 60 * 120 && truck.speed < truck.maxspeed - 3; ++i) {
        game.Frames(1);
    }
    EXPECT_GT(truck.speed, truck.maxspeed - 5) << "it reaches its top speed";
    truck.steerInput = 1;
    float lowestUp = 1;
    for (int i = 0; i < 60 * 8; ++i) {
        game.Frames(1);
        // The y of the body's up vector is the cosine of its lean: 1 is upright, and 0.85 is about
        // 32 degrees. The lowest value is kept, so a roll that rights itself still shows.
        lowestUp = std::min(lowestUp, (truck.Body()->Rotation() * engine::kUp).y);
    }
    EXPECT_GT(lowestUp, 0.85f) << "it leans but does not roll over";
}

TEST_F(VehicleDriveTest, ADeckHeldStillUnderAParkedTruckDoesNotLeapWhenLetGo) {
    // A transporter's deck is held kinematic while cars are driven onto it, then let go.
    Yard();
    auto& deck = game->CreateObject("Deck");
    deck.GetTransform().SetPosition(Vec3(0, 0.25f, 0));
    // Centred at 0.25 and 0.5 high, the deck rests on the ground with its top at 0.5, and the
    // truck starts 0.1 above that.
    deck.AddComponent<engine::BoxCollider>().size = Vec3(8, 0.5f, 14);
    auto& held = deck.AddComponent<engine::Rigidbody>();
    held.mass = 4000;
    held.SetKinematic(true);
    auto& truck = Truck(Vec3(0, 0.6f, 0));
    truck.canControl = false;
    game.Run(10s);
    // On the yard itself the truck would stand near 0, so this makes sure the deck really carries
    // it before it is let go.
    ASSERT_GT(truck.Body()->Position().y, 0.4f) << "the truck stands on the deck";
    held.SetKinematic(false);
    // Looked at after only three frames, because a sudden push would show as speed now and could
    // die away later.
    game.Frames(3);
    EXPECT_LT(glm::length(held.Velocity()), 0.5f) << "the weight it carried is not let go all at once";
    EXPECT_LT(glm::length(truck.Body()->Velocity()), 0.5f);
}

TEST_F(VehicleDriveTest, ATrailerKnockedOffTheHitchWhileItsBodyIsRebuiltIsPulledBack) {
    Yard();
    auto& truck = Truck();
    auto& joint = Couple(truck);
    Settle();
    auto& trailer = joint.Object();
    auto* hitch = truck.Object().FindChild("Connect");
    // Knocked a metre back, and given a new part in the same frame, so that its body is rebuilt.
    trailer.GetTransform().SetPosition(trailer.GetTransform().Position() - truck.GetTransform().Forward());
    auto& part = game->CreateObject("Crate");
    // With false the crate keeps its local values instead of its place in the world; the next line
    // then sets them relative to the trailer.
    part.GetTransform().SetParent(&trailer.GetTransform(), false);
    part.GetTransform().SetLocalPosition(Vec3(0, 1, -4));
    part.AddComponent<engine::BoxCollider>().size = Vec3(1, 1, 1);
    game.Run(3s);
    // Measures from the trailer's anchor to the hitch itself, not with Separation(). A joint that
    // had settled for the knocked-back place could report no gap and still hang a metre off.
    Vec3 eye = trailer.GetTransform().TransformPoint(joint.anchor);
    EXPECT_LT(glm::length(eye - hitch->GetTransform().Position()), 0.1f) << "back on the hitch it was coupled to";
}

TEST_F(VehicleDriveTest, AReversingTrailerFoldsWithoutTheJointBlowingUp) {
    Yard();
    auto& truck = Truck();
    auto& joint = Couple(truck);
    Settle();
    truck.throttleInput = -0.5f;
    truck.steerInput = 0.3f;
    float largest = 0, worstGap = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        game.Frames(1);
        // The largest values over all 1200 frames are kept, as a jolt in the middle would not show
        // in the final pose.
        largest = std::max(largest, std::abs(joint.Angles().y));
        worstGap = std::max(worstGap, joint.Separation());
    }
    EXPECT_TRUE(truck.IsReversing());
    EXPECT_GT(largest, 45) << "backing with a little lock jack-knifes a trailer";
    EXPECT_LT(largest, 90) << "until the drawbar's limit stops it";
    EXPECT_LT(worstGap, 0.05f);
    EXPECT_FALSE(joint.IsBroken());
    EXPECT_LT(glm::length(joint.GetComponent<engine::Rigidbody>()->Velocity()), 5);
}

TEST_F(VehicleDriveTest, TheSameInputsGiveTheSamePose) {
    // Builds its whole scene itself, so that both runs go through the same steps from an empty
    // game. The pose is returned by value, since the truck does not outlast the restart.
    auto drive = [this] {
        Yard();
        auto& truck = Truck();
        Couple(truck);
        Settle();
        truck.throttleInput = 0.6f;
        game.Run(4s);
        truck.steerInput = -0.7f;
        game.Run(3s);
        truck.throttleInput = 0;
        truck.brakeInput = 1;
        game.Run(2s);
        return std::make_pair(truck.Body()->Position(), truck.Body()->Rotation());
    };
    auto first = drive();
    game.Restart();
    auto second = drive();
    // Compared without tolerance: the same inputs must repeat to the last bit.
    EXPECT_EQ(first.first, second.first);
    EXPECT_EQ(first.second, second.second);
    // Two trucks that never moved would match as well, so the distance driven is checked too.
    EXPECT_GT(glm::length(first.first), 5) << "it did drive somewhere";
}

}  // namespace

namespace {

// A steering key held for half a second turns the wheels all the way, and let go they are
// straight again as soon, so that taps at the keyboard steer by what they look like.
TEST_F(VehicleDriveTest, TheWheelsFollowTheSteeringWithinHalfASecond) {
    Yard();
    auto& truck = Truck();
    Settle();
    // The inner front wheel turns further than the outer one, and which one is inner depends on
    // the side steered to. The largest absolute angle finds it either way.
    auto inner = [&] {
        float most = 0;
        for (auto& wheel : truck.frontWheels) most = std::max(most, std::abs(wheel->steerAngle));
        return most;
    };
    truck.steerInput = 1;
    // Half a second and a little more than one frame, so that rounding to whole frames does not
    // cut the time short.
    game.Run(0.52s);
    EXPECT_GT(inner(), truck.steerAngle * 0.95f);
    truck.steerInput = 0;
    game.Run(0.52s);
    EXPECT_LT(inner(), 0.5f);
}

}  // namespace
