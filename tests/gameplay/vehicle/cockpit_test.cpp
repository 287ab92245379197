/*
 * Checks a truck's cockpit from the driver's side: buttons are pressed on the real dashboard, and
 * lamps, steering wheel, wipers and gauges are read back from the vehicle. The fixture wires
 * stand-alone parts into the cockpit, wakes the car and takes the dashboard the cockpit has made.
 * Tests then alternate a press or a set speed with some game time, since much of the result
 * appears in later frames. Separate tests cover the muting of vehicle sound and the cab's
 * inclinometer, which is compared with the pitch of the truck itself.
 */
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/input/input.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "gameplay/vehicle/cockpit.h"
#include "gameplay/vehicle/touch_tilt_controls.h"
#include "services/vehicle/vehicle_drive.h"
#include "shell/sound_setting.h"
#include "shell/time_manager.h"
#include "support/test_game.h"
#include "ui/small_widgets.h"

using engine::Vec3;
using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

/// A weightless body with a drive and a cockpit that makes the real dashboard.
class CockpitTest : public ::testing::Test {
protected:
    CockpitTest() {
        auto& car = game->CreateObject("Truck");
        // The car sleeps while its parts are filled in, so its components wake with their
        // references set. The dashboard is fetched after the first frame for the same reason: it
        // has to have been made by then.
        car.SetActive(false);
        body = &car.AddComponent<engine::Rigidbody>();
        body->useGravity = false;
        drive = &car.AddComponent<vehicle::VehicleDrive>();
        cockpit = &car.AddComponent<CarMachineCtrl>();
        auto part = [&](const char* name) {
            auto& o = game->CreateObject(name, &car.GetTransform());
            return engine::Ref<engine::SceneObject>(&o);
        };
        cockpit->leftBackLight = part("LeftIndicator");
        cockpit->rightBackLight = part("RightIndicator");
        cockpit->backRunLight = part("ReversingLamp");
        cockpit->breakLight = part("BrakeLamps");
        cockpit->nearLight = part("DippedBeam");
        cockpit->farLight = part("MainBeam");
        cockpit->steeringWheel = engine::Ref<engine::Transform>(&part("SteeringWheel")->GetTransform());
        cockpit->swperLeft = engine::Ref<engine::Transform>(&part("WiperLeft")->GetTransform());
        cockpit->insideWaterArrow = engine::Ref<engine::Transform>(&part("Temperature")->GetTransform());
        car.SetActive(true);
        game.Frames(1);
        ui = cockpit->ui.Get();
    }

    // Invokes the click event directly, so no pointer position or layout is involved.
    void Press(TwoStateButton* button) { button->GetComponent<engine::Button>()->onClick.Invoke(); }
    // Compares sprites: for a two-state button, icons[1] is the picture of the switched-on state.
    bool Selected(TwoStateButton* button) { return button->GetComponent<engine::Image>()->sprite == button->icons[1]; }
    // Dividing by 3.6 turns km/h into m/s, so 36 km/h becomes 10 m/s along +z.
    void DriveAt(float kmh) { body->SetVelocity(Vec3(0, 0, kmh / 3.6f)); }

    TestGame game;
    engine::Rigidbody* body = nullptr;
    vehicle::VehicleDrive* drive = nullptr;
    CarMachineCtrl* cockpit = nullptr;
    TruckUi* ui = nullptr;
};

// The expected readings fit one and a half times the real speed with the fraction dropped: 40
// gives 60, and 40.9 gives 61.35, shown as 61.
TEST_F(CockpitTest, TheDashboardShowsTheSpeedCutTowardsZeroAndTheGear) {
    ASSERT_NE(ui, nullptr);
    for (auto [kmh, shown] : {std::pair{40.0f, "60KM/H"}, {40.9f, "61KM/H"}, {0.0f, "0KM/H"}}) {
        DriveAt(kmh);
        game.Frames(3);
        EXPECT_EQ(ui->speedText->text, shown) << kmh;
    }
    EXPECT_EQ(ui->dirText->text, "D");
    EXPECT_FALSE(cockpit->backRunLight->IsActive());
    // One press moves the selector from D to R, and the reversing lamp has to follow within the
    // frame.
    game->FindObjectOfType<DirCtrl>()->OnDown();
    game.Frames(1);
    EXPECT_EQ(ui->dirText->text, "R");
    EXPECT_TRUE(cockpit->backRunLight->IsActive());
}

// backFlashType is 1 for the left indicator, 3 for hazard and 0 for off. The lamps are read 0.1 s
// after a press, inside the first lit half second, and again at 0.6 s, inside the dark one.
TEST_F(CockpitTest, PressingAnIndicatorTwiceSwitchesItOffAndHazardTakesOver) {
    Press(ui->leftFlashButton.Get());
    game.Run(0.1s);
    EXPECT_EQ(cockpit->backFlashType, 1);
    EXPECT_TRUE(cockpit->leftBackLight->IsActive());
    EXPECT_FALSE(cockpit->rightBackLight->IsActive());
    game.Run(0.5s);
    EXPECT_FALSE(cockpit->leftBackLight->IsActive()) << "it blinks every half second";
    Press(ui->leftFlashButton.Get());
    EXPECT_EQ(cockpit->backFlashType, 0);
    game.Run(1.2s);
    EXPECT_FALSE(cockpit->leftBackLight->IsActive());

    Press(ui->leftFlashButton.Get());
    game.Run(0.2s);
    // Hazard is pressed while the left indicator still runs. It has to replace it: both lamps
    // light, and the left button loses its selected picture.
    Press(ui->twoFlashButton.Get());
    game.Run(0.1s);
    EXPECT_EQ(cockpit->backFlashType, 3);
    EXPECT_TRUE(cockpit->leftBackLight->IsActive());
    EXPECT_TRUE(cockpit->rightBackLight->IsActive());
    EXPECT_TRUE(Selected(ui->twoFlashButton.Get()));
    EXPECT_FALSE(Selected(ui->leftFlashButton.Get()));
    EXPECT_FALSE(Selected(ui->rightFlashButton.Get()));
}

TEST_F(CockpitTest, HeadLightsCycleThroughDippedAndMainBeam) {
    struct Step {
        int state;
        bool nearOn, farOn;
    };
    // The steps build on each other, because a press moves on from the state the last one left: 0
    // to 1, 2 and back to 0. Their order therefore matters. The same number also picks one of the
    // button's three icons.
    for (Step s : {Step{1, true, false}, Step{2, false, true}, Step{0, false, false}}) {
        Press(ui->carLightButton.Get());
        EXPECT_EQ(cockpit->carLightState, s.state);
        EXPECT_EQ(cockpit->nearLight->IsActive(), s.nearOn) << s.state;
        EXPECT_EQ(cockpit->farLight->IsActive(), s.farOn) << s.state;
        EXPECT_EQ(ui->carLightButton->GetComponent<engine::Image>()->sprite, ui->carLightButton->icons[s.state]);
    }
}

TEST_F(CockpitTest, FullRightSteeringTurnsTheWheelAHalfTurnPastAFullOneInAboutTwoSeconds) {
    auto* steering = game->FindObjectOfType<MobileButtonDirHandle>();
    ASSERT_NE(steering, nullptr);
    steering->OnAddDown(steering->addButton.Get());
    game.Run(1.5s);
    EXPECT_LT(cockpit->nowWheelAngle, 540);
    game.Run(0.7s);
    EXPECT_FLOAT_EQ(cockpit->nowWheelAngle, 540);
    EXPECT_NEAR(cockpit->steeringWheel->LocalEulerAngles().z, 180, 0.1f);
}

// One sweep out and back takes about a second. Euler angles read 0 to 360, so a blade that swung
// slightly below zero would read near 359 and fail the checks for a small angle.
TEST_F(CockpitTest, WipersSweepWhileOnAndComeBackWhenOff) {
    Press(ui->wiperButton.Get());
    game.Run(0.5s);
    EXPECT_NEAR(cockpit->swperLeft->LocalEulerAngles().z, 84, 3);
    game.Run(0.5s);
    EXPECT_LT(cockpit->swperLeft->LocalEulerAngles().z, 5) << "and back again";
    EXPECT_TRUE(Selected(ui->wiperButton.Get()));
    Press(ui->wiperButton.Get());
    // Switched off, the blade must get back to rest and stay there, not halt wherever it happened
    // to be.
    game.Run(0.6s);
    EXPECT_NEAR(cockpit->swperLeft->LocalEulerAngles().z, 0, 0.5f);
    EXPECT_FALSE(Selected(ui->wiperButton.Get()));
}

// The needle turns the negative way, so 20 degrees of travel reads as 340. After 41 s it stands at
// 40 degrees of travel, not 41: the warming stops at a limit.
TEST_F(CockpitTest, TheEngineWarmsAtADegreeASecondOnceDriving) {
    DriveAt(30);
    game.Run(20s);
    EXPECT_NEAR(cockpit->insideWaterArrow->LocalEulerAngles().z, 360 - 20, 0.5f);
    game.Run(21s);
    EXPECT_NEAR(cockpit->insideWaterArrow->LocalEulerAngles().z, 360 - 40, 0.1f);
}

// The first press stops the engine, so the fixture must hand it over already running. A frame
// follows each press before drive and button are read.
TEST_F(CockpitTest, TheEngineButtonStopsAndStartsTheEngine) {
    Press(ui->engineButton.Get());
    game.Frames(1);
    EXPECT_FALSE(drive->engineRunning);
    EXPECT_FALSE(Selected(ui->engineButton.Get()));
    Press(ui->engineButton.Get());
    game.Frames(1);
    EXPECT_TRUE(drive->engineRunning);
    EXPECT_TRUE(Selected(ui->engineButton.Get()));
    EXPECT_EQ(game->Faults(), 0);
}

// The sound switch is checked with no frame in between, so the source must change within the call.
// Frozen time is checked after two frames. Each cause is undone before the next is tried, so one
// cannot hide the other.
TEST(CarAudioDealTest, TheVehicleSoundFollowsTheSoundSwitchAndFallsSilentWhileTimeStands) {
    TestGame game;
    auto& o = game->CreateObject("Engine");
    auto& source = o.AddComponent<engine::AudioSource>();
    o.AddComponent<CarAudioDeal>();
    game.Frames(1);
    EXPECT_FALSE(source.mute);
    SoundSetting::SetMixerMuted(true);
    EXPECT_TRUE(source.mute);
    SoundSetting::SetMixerMuted(false);
    EXPECT_FALSE(source.mute);
    TimeManager::FreezeTime(o);
    game.Frames(2);
    EXPECT_TRUE(source.mute);
    TimeManager::UnFreezeTime(o);
    game.Frames(2);
    EXPECT_FALSE(source.mute);
}

// ---- The cab's inclinometer ----

/// How far the nose points up (positive) or down, in degrees, from an Euler pitch in 0..360.
float NoseUp(float pitch) { return pitch > 180 ? 360 - pitch : -pitch; }

TEST(CabInclinometerTest, TheLorryOnTheDialTakesThePitchOfTheTruckClimbingTheYardsSlope) {
    TestGame game;
    game->Scenes().LoadNow("Yard");
    game.Frames(1);
    auto* truck = game->Find("Truck");
    ASSERT_NE(truck, nullptr);
    auto& needle = truck->FindChild("Cab/Inclinometer/Axis/Needle")->GetTransform();
    // Uncoupled and set down in line with the slope, which rises 2.5 m over 14.2 m (10 degrees).
    testing_support::On<engine::CharacterJoint>(game, "Trailer").SetEnabled(false);
    // The trailer goes more than 100 m away, so that it can neither drag on the truck nor stand in
    // its path.
    game->Find("Trailer")->GetTransform().SetPosition({-60, 0.5f, 40});
    truck->GetTransform().SetPosition({38, 0.05f, -40});
    game.Run(1s);
    EXPECT_NEAR(NoseUp(needle.LocalEulerAngles().x), 0, 1) << "level on the flat";

    auto& keys = game->Get<engine::Input>();
    keys.QueueKey("Up", true);
    float climb = 0;
    // Stops at 9 degrees, just short of the slope's 10, or after 480 frames, so a truck that never
    // climbs fails the check below instead of hanging the test.
    for (int frame = 0; frame < 60 * 8 && climb < 9; ++frame) {
        game.Frames(1);
        climb = NoseUp(truck->GetTransform().EulerAngles().x);
    }
    // The throttle is let go before Space is pressed to hold the truck, and the climb is read
    // again after a second because the body still settles on its springs.
    keys.QueueKey("Up", false);
    keys.QueueKey("Space", true);
    game.Run(1s);
    climb = NoseUp(truck->GetTransform().EulerAngles().x);
    EXPECT_NEAR(climb, 10, 1.5f) << "standing on the slope";
    // The needle is compared with the measured climb, not with 10, so the tolerance can be far
    // tighter than the one for the slope.
    EXPECT_NEAR(NoseUp(needle.LocalEulerAngles().x), climb, 0.1f);
    // On the dial's face the lorry's nose points up the scale by the climb, from the level mark.
    auto& dial = truck->FindChild("Cab/Inclinometer")->GetTransform();
    // In the dial's own frame x and y span the face and z leaves it. A level nose lies along +x,
    // so atan2(y, x) is the angle shown, turned from radians to degrees.
    const Vec3 nose = dial.InverseTransformDirection(needle.Forward());
    EXPECT_NEAR(std::abs(nose.z), 0, 1e-3f) << "turning in the face's plane";
    EXPECT_NEAR(std::atan2(nose.y, nose.x) / engine::kDegToRad, climb, 0.1f);
    EXPECT_EQ(game->Faults(), 0);
}

// The parameter is the vehicle's name below "Bus/".
class CabInclinometerInEveryCab : public ::testing::TestWithParam<const char*> {};

TEST_P(CabInclinometerInEveryCab, DipsItsLorryWithTheNose) {
    TestGame game;
    // A positive pitch points the nose down, so NoseUp gives -6. The yaw of 30 shows that the
    // heading does not leak into the needle.
    auto* car = game->Instantiate(std::string("Bus/") + GetParam(), {0, 0, 0}, engine::EulerToQuat(Vec3(6, 30, 0)));
    ASSERT_NE(car, nullptr);
    car->GetComponent<engine::Rigidbody>()->SetKinematic(true);  // No ground under it here.
    game.Frames(1);
    auto* needle = car->FindChild("Cab/Inclinometer/Axis/Needle");
    ASSERT_NE(needle, nullptr);
    EXPECT_NEAR(NoseUp(needle->GetTransform().LocalEulerAngles().x), -6, 0.1f);
    // The dial stands ahead of the driver's eye, in the lower part of the windscreen's view.
    const Vec3 eye = car->FindChild("CarFirstPersonCameraTarget")->GetTransform().LocalPosition();
    const Vec3 dial = car->FindChild("Cab/Inclinometer")->GetTransform().LocalPosition();
    const Vec3 look = dial - eye;
    EXPECT_GT(look.z, 0.8f);
    // Divided by the distance ahead, the offsets are tangents of viewing angles: 0.5 is about 27
    // degrees to either side and 0.4 about 22 degrees down.
    EXPECT_LT(std::abs(look.x) / look.z, 0.5f) << "within the view's width";
    EXPECT_LT(-look.y / look.z, 0.4f) << "above the bottom of the view";
}

// A further vehicle is covered once its name is added here.
INSTANTIATE_TEST_SUITE_P(SixVehicles, CabInclinometerInEveryCab,
                         ::testing::Values("car1", "car2", "car3", "car4", "car5", "car6"));

}  // namespace
