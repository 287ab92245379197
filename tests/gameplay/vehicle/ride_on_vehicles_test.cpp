/*
 * Runs the ride-on buggy and helicopter with virtual axes in place of a player's controls.
 * Controllers are either built by hand, to test set-up checks and single physics steps, or
 * instantiated ready-made and driven over flat ground. In both vehicles isCanUse decides whether
 * the axes have an effect. Sound, rotor and wheel helpers are read as followers of that state,
 * including while the time scale is 0.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "gameplay/vehicle/helicopter.h"
#include "gameplay/vehicle/vehicle_controller.h"
#include "services/controls/input_kits.h"
#include "shell/time_manager.h"
#include "support/test_game.h"

using engine::Vec3;
using testing_support::TestGame;
using namespace std::chrono_literals;

namespace {

void Ground(TestGame& game) {
    auto& ground = game->CreateObject("Ground");
    auto& box = ground.AddComponent<engine::BoxCollider>();
    box.size = {400, 1, 400};
    // Puts the top face at y = 0, so start heights and the helicopter's Height() are measured from
    // the ground.
    box.center = {0, -0.5f, 0};
}

// An axis keeps its value from frame to frame until it is set again, so a test lets go of a
// control by writing 0.
void Axis(const char* name, float v) { services::VirtualAxes::Get().SetAxis(name, v); }

/// A controller set up as `setup` says on an object that wakes only then, as content would.
VehicleController& Configured(TestGame& game, const std::function<void(VehicleController&)>& setup) {
    auto& o = game->CreateObject("Kart");
    o.SetActive(false);
    // This is the body's own drag. Tests look for 0.3 to tell it from the drag the controller sets
    // while coasting.
    o.AddComponent<engine::Rigidbody>().drag = 0.3f;
    auto& c = o.AddComponent<VehicleController>();
    setup(c);
    o.SetActive(true);
    return c;
}

// Flags and values agree here, so the wheel passes the checks, and a test then spoils exactly the
// field it is about.
WheelControl Wheel(TestGame& game, bool steer, bool torque) {
    WheelControl w;
    w.Collider = &game->CreateObject("Wheel").AddComponent<engine::WheelCollider>();
    w.Transform = &game->CreateObject("WheelModel").GetTransform();
    w.HasSteering = steer;
    w.SteerAngle = steer ? 30 : 0;
    w.HasTorque = torque;
    w.Torque = torque ? 100 : 0;
    return w;
}

TEST(VehicleControllerTest, InitialisingChecksTheSetUpAndSaysWhatIsAmiss) {
    {
        TestGame game;
        engine::LogCapture log;
        // These faults are reported but do not stop the controller. Messages count wheels from 1,
        // so Wheels[3] is wheel #4. NumWheels cuts the list of six down to four.
        auto& c = Configured(game, [&](VehicleController& v) {
            for (int i = 0; i < 6; ++i) v.Wheels.push_back(Wheel(game, i < 2, i >= 2));
            v.Wheels[3].Torque = 0;
            v.Wheels[1].Transform = {};
            v.NumWheels = 4;
            v.EBrakePower = 0;
        });
        EXPECT_TRUE(c.IsInitialized());
        EXPECT_EQ(c.Wheels.size(), 4u);
        EXPECT_TRUE(log.Contains("VehicleController: Kart's wheel #4 is set to have torque but no torque value."));
        EXPECT_TRUE(log.Contains("VehicleController: Kart's wheel #2 does not have an object."));
        EXPECT_TRUE(log.Contains("VehicleController: Kart has an e-brake button but no e-brake power."));
        EXPECT_FALSE(log.Contains("wheel #5"));
    }
    {
        TestGame game;
        engine::LogCapture log;
        // This set-up does stop the controller. The log still has to name the separate problems,
        // so checking must go on after the first one is found.
        auto& c = Configured(game, [&](VehicleController& v) {
            v.Wheels.push_back(Wheel(game, false, true));
            v.Wheels.push_back(WheelControl{});
            v.NumWheels = 9;  // More than there are: only the two entries are looked at.
            v.ThrottleAxisName = "";
            v.SteeringAxisName = "Steer";
            v.EBrakeButtonName = "";
            v.CenterOfMass = {0, 0.2f, 0.4f};
            v.HasInAirControl = true;
        });
        EXPECT_FALSE(c.IsInitialized());
        EXPECT_TRUE(log.Contains("VehicleController: Kart's steering axis (Steer) is not a valid axis name."));
        EXPECT_TRUE(log.Contains("VehicleController: Kart's wheel #2 does not have a wheel collider."));
        EXPECT_TRUE(log.Contains("VehicleController: Kart has wheels with torque but no throttle axis."));
        EXPECT_TRUE(log.Contains("VehicleController: Kart has a steering axis but no wheels with steering angles."));
        EXPECT_TRUE(log.Contains("VehicleController: Kart has in-air control but has no in-air speeds."));
        EXPECT_TRUE(log.Contains("VehicleController: There were problems initializing Kart. This class will not run."));
        // The centre of mass is applied even though initialising fails.
        EXPECT_NEAR(glm::length(c.rigibody->CenterOfMass() - Vec3(0, 0.2f, 0.4f)), 0, 1e-5f);
        // A running controller with no pedal pressed would have raised the drag to 2, as the next
        // test shows.
        game.Frames(3);
        EXPECT_FLOAT_EQ(c.rigibody->drag, 0.3f) << "an inert controller switches no drag";
    }
}

// The horizontal part of (12, -5, 16) is 20 long, twice the cap of 10, so x and z are halved to 6
// and 8 while the fall of -5 stays as it is.
TEST(VehicleControllerTest, TheSpeedCapTrimsOnlyTheHorizontalSpeedAndDragFollowsThePedals) {
    TestGame game;
    auto& c = Configured(game, [](VehicleController& v) {
        v.LimitHorizontalVelocity = true;
        v.MaxHorizontalVelocity = 10;
    });
    c.rigibody->useGravity = false;
    game.Frames(1);
    c.rigibody->SetVelocity({12, -5, 16});
    // Calling the step directly applies the cap once, with no simulation in between to alter the
    // velocity.
    c.PhysicsUpdate();
    Vec3 v = c.rigibody->Velocity();
    EXPECT_NEAR(glm::length(v - Vec3(6, -5, 8)), 0, 1e-4f);
    EXPECT_FLOAT_EQ(c.rigibody->drag, 2) << "no pedal: the coasting drag, usable or not";
    Axis("Vertical", 1);
    c.PhysicsUpdate();
    EXPECT_FLOAT_EQ(c.rigibody->drag, 0.3f);
}

// The throttle is already held while the buggy is not usable, so setting isCanUse is the one
// change that lets it move.
TEST(VehicleControllerTest, TheBuggyDrivesOnlyWhileUsableAndItsWheelsRollForwards) {
    TestGame game;
    Ground(game);
    auto* buggy = game->Instantiate("Playground/Buggy", {0, 0.1f, 0}, engine::Quat(1, 0, 0, 0));
    ASSERT_NE(buggy, nullptr);
    auto* c = buggy->GetComponent<VehicleController>();
    ASSERT_TRUE(c->IsInitialized());
    game.Run(1s);
    Axis("Vertical", 1);
    game.Run(2s);
    EXPECT_LT(std::abs(buggy->GetTransform().Position().z), 0.1f) << "not usable: the throttle does nothing";
    c->isCanUse = true;
    game.Run(2s);
    float z = buggy->GetTransform().Position().z;
    EXPECT_GT(z, 5);
    EXPECT_GT(c->Wheels[2].Rotation, 0) << "rolling forwards";
    Axis("Vertical", 0);
    // The e-brake is read from an axis too. While it is held, the wheel's friction stiffness is
    // replaced by EBrakeStiffness.
    Axis("Jump", 1);
    game.Run(3s);
    EXPECT_LT(glm::length(c->rigibody->Velocity()), 0.2f) << "the e-brake holds it";
    EXPECT_FLOAT_EQ(c->Wheels[2].fwheelFrinctionCure.stiffness, c->EBrakeStiffness);
}

// The trigger is the change from kinematic to dynamic, so the body stays kinematic for two frames
// to let the checker notice it first. The wheels are then off after two frames and on again a
// little over a second later.
TEST(VehicleControllerTest, ReleasingAKinematicBodyRestsItsWheelsForAWhile) {
    TestGame game;
    Ground(game);
    auto* buggy = game->Instantiate("Playground/Buggy", {0, 0.1f, 0}, engine::Quat(1, 0, 0, 0));
    auto* checker = buggy->GetComponent<RigidbodyisKinematicChecker>();
    auto* body = buggy->GetComponent<engine::Rigidbody>();
    ASSERT_EQ(checker->wheels.size(), 4u);
    body->SetKinematic(true);
    game.Frames(2);
    EXPECT_TRUE(checker->wheels[0]->IsEnabled()) << "making it kinematic does nothing more";
    body->SetKinematic(false);
    game.Frames(2);
    EXPECT_FALSE(checker->wheels[0]->IsEnabled());
    game.Run(1100ms);
    EXPECT_TRUE(checker->wheels[0]->IsEnabled());
}

// Standing, the motor sound is at full volume and the running sound is silent; speed brings the
// second one up in both volume and pitch.
TEST(VehicleControllerTest, TheEngineSoundRisesWithSpeedAndFallsSilentWhenPaused) {
    TestGame game;
    Ground(game);
    auto* buggy = game->Instantiate("Playground/Buggy", {0, 0.1f, 0}, engine::Quat(1, 0, 0, 0));
    auto* audio = buggy->GetComponent<AudioCtrl>();
    buggy->GetComponent<VehicleController>()->isCanUse = true;
    game.Run(2s);
    EXPECT_NEAR(audio->motoSound->volume, 1, 1e-3f);
    EXPECT_NEAR(audio->runSound->volume, 0, 1e-3f);
    Axis("Vertical", 1);
    game.Run(3s);
    EXPECT_GT(audio->runSound->volume, 0.5f);
    EXPECT_GT(audio->runSound->pitch, 0.5f);
    TimeManager::set_scale(0);
    game.Frames(2);
    EXPECT_EQ(audio->runSound->volume, 0);
    EXPECT_EQ(audio->motoSound->volume, 0);
}

// ---- Helicopter ----

class HelicopterTest : public ::testing::Test {
protected:
    TestGame game;
    engine::SceneObject* heli = nullptr;
    Helicopter* h = nullptr;
    // The set-up is in SetUp and not in a constructor because ASSERT_NE returns from the function
    // on failure, which a constructor does not allow.
    void SetUp() override {
        Ground(game);
        heli = game->Instantiate("Playground/Helicopter", {0, 0.05f, 0}, engine::Quat(1, 0, 0, 0));
        ASSERT_NE(heli, nullptr);
        h = heli->GetComponent<Helicopter>();
        h->powerSpeed = 0.1f;  // The part's own rate: ten seconds from standstill.
        game.Run(1s);
    }
    float Height() { return heli->GetTransform().Position().y; }
};

// Power changes by 0.1 a second. Five seconds of lift give 0.5, two seconds without lower it to
// 0.3, and the missing 0.7 needs 7 s, so 7.1 s is just enough to take off. Lift is the negative
// direction of LeftVertical.
TEST_F(HelicopterTest, HoldingLiftSpinsUpForTenSecondsThenTakesOffAndLandsWhenPushedDown) {
    Axis("LeftVertical", -1);
    game.Run(5s);
    EXPECT_NEAR(h->powerValue, 0.5f, 0.02f);
    Axis("LeftVertical", 0);
    game.Run(2s);
    EXPECT_NEAR(h->powerValue, 0.3f, 0.02f) << "let go early, the rotor runs down";
    EXPECT_EQ(h->state, Helicopter::HelicoperState::Land);
    Axis("LeftVertical", -1);
    game.Run(7100ms);
    EXPECT_EQ(h->state, Helicopter::HelicoperState::Fly);
    EXPECT_FALSE(h->rigibody->useGravity);
    game.Run(2s);
    EXPECT_GT(Height(), 10);
    // The cap holds at the start of each step; one step's lift comes on top.
    EXPECT_LE(glm::length(h->rigibody->Velocity()), h->maxSpeed + h->upAcceleration * 0.02f + 1e-3f);
    Axis("LeftVertical", 0);
    Axis("Vertical", 1);
    game.Run(2s);
    EXPECT_GT(heli->GetTransform().Position().z, 10) << "forward along its own nose";
    Axis("Vertical", 0);
    Axis("LeftVertical", 1);
    // The time to come down depends on the height reached, so the loop waits for the state to
    // change, for at most 600 frames.
    for (int i = 0; i < 600 && h->state == Helicopter::HelicoperState::Fly; ++i) game.Frames(1);
    EXPECT_EQ(h->state, Helicopter::HelicoperState::Land);
    EXPECT_TRUE(h->rigibody->useGravity);
    EXPECT_LT(Height(), h->landDetectDistance + 0.05f);
    EXPECT_GT(h->powerValue, 0.98f) << "landing leaves the rotor at its power";
    // The rotor kept its power on landing, so five frames are enough here where the first take-off
    // took seconds.
    Axis("LeftVertical", -1);
    game.Frames(5);
    EXPECT_EQ(h->state, Helicopter::HelicoperState::Fly) << "full power takes off at once";
}

// With isCanUse off, the held lift must not change the power at all, hence the exact comparison.
// Sound and rotor still follow that power: at 0.5 they settle at a volume of 0.6 and 55 percent of
// the top speed.
TEST_F(HelicopterTest, UnusableItKeepsItsPowerAndTheSoundIsSilentWhilePaused) {
    h->powerValue = 0.5f;
    h->isCanUse = false;
    Axis("LeftVertical", -1);
    game.Run(2s);
    EXPECT_EQ(h->powerValue, 0.5f);
    auto* sound = heli->GetComponent<HelicopterAudioCtrl>()->audioSound.Get();
    EXPECT_NEAR(sound->volume, 0.6f, 1e-4f);
    auto* rotor = heli->FindChild("Body/Rotor")->GetComponent<Airscrew>();
    EXPECT_NEAR(rotor->nowSpeed, 0.55f * rotor->maxSpeed, 1e-2f);
    TimeManager::set_scale(0);
    game.Frames(2);
    EXPECT_EQ(sound->volume, 0);
}

// Unlike the buggy's cap, this one counts vertical speed: 12 straight up becomes 10. Full power
// and two frames of lift get the helicopter flying first.
TEST_F(HelicopterTest, AtTwelveAMetresASecondItIsSlowedToTenInEveryDirection) {
    h->powerValue = 1;
    Axis("LeftVertical", -1);
    game.Frames(2);
    // Lift is let go before the step, as its acceleration would otherwise come on top of the
    // capped speed.
    Axis("LeftVertical", 0);
    h->rigibody->SetVelocity({0, 12, 0});
    h->PhysicsUpdate();
    EXPECT_NEAR(glm::length(h->rigibody->Velocity()), 10, 1e-3f);
}

// A rotor that finds no helicopter has no power to follow, so neither its speed nor its angle may
// change.
TEST(AirscrewTest, WithoutAHelicopterAtItsRootTheRotorStandsStill) {
    TestGame game;
    auto& rotor = game->CreateObject("Fan").AddComponent<Airscrew>();
    game.Frames(10);
    EXPECT_EQ(rotor.nowSpeed, 0);
    EXPECT_NEAR(glm::length(rotor.GetTransform().EulerAngles()), 0, 1e-4f);
}

}  // namespace
