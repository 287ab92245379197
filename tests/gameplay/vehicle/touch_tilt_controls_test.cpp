/*
 * Puts steering buttons, tilt, the gear switch and the layout chooser into a running test game and
 * checks their effect. Tests call the pointer handlers directly, let frames pass where a value
 * needs time, then read a named axis from the shared TouchControls registry. The layout test looks
 * at which objects are active instead.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/rect_transform.h"
#include "gameplay/vehicle/touch_tilt_controls.h"
#include "services/controls/input_kits.h"
#include "services/controls/onscreen_controls.h"
#include "support/test_game.h"
#include "ui/small_widgets.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

class ControlsTest : public ::testing::Test {
protected:
    float Axis(const char* name) { return services::TouchControls::Get().GetAxis(name); }
    TestGame game;
};

TEST_F(ControlsTest, SteeringButtonsEaseTowardsTheNewerPressAndBack) {
    auto& left = game->CreateObject("Left");
    auto& right = game->CreateObject("Right");
    auto& rig = game->CreateObject("Steering");
    // Inactive while the component is added, so both button references are in place before it
    // first becomes active.
    rig.SetActive(false);
    auto& dir = rig.AddComponent<MobileButtonDirHandle>();
    dir.addButton = engine::Ref<engine::SceneObject>(&right);
    dir.subButton = engine::Ref<engine::SceneObject>(&left);
    rig.SetActive(true);
    dir.OnAddDown(&right);
    game.Run(0.5s);
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 1);
    // Add is still held here, so the axis has to cross from 1 to -1, twice the way of the first
    // press.
    dir.OnSubDown(&left);
    game.Run(1s);
    EXPECT_FLOAT_EQ(Axis("Horizontal"), -1) << "the newer press wins";
    dir.OnSubUp(&left);
    game.Run(0.7s);
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 1) << "the other button is still held";
    dir.OnAddUp(&right);
    // After 0.2 s the axis is still above 0 and after 0.35 s exactly 0, so it slides back and
    // stops without overshooting.
    game.Run(0.2s);
    EXPECT_GT(Axis("Horizontal"), 0);
    game.Run(0.15s);
    EXPECT_FLOAT_EQ(Axis("Horizontal"), 0) << "back to the middle within a third of a second";
}

TEST_F(ControlsTest, TiltTimesItsMultiplierPassesBeyondFullLock) {
    auto& o = game->CreateObject("Tilt");
    o.AddComponent<AccelerometerAxis>();
    engine::Input::Get().SetTilt(0.6f);
    game.Frames(2);
    // 0.6 times a multiplier of 2 gives 1.2, which must not be clamped to 1.
    EXPECT_NEAR(Axis("Horizontal"), 1.2f, 1e-5);
    o.SetActive(false);
    EXPECT_EQ(services::TouchControls::Get().FindAxis("Horizontal"), nullptr) << "unregistered when disabled";
}

TEST_F(ControlsTest, TheGearSwitchStartsInDriveAndEitherButtonFlipsIt) {
    auto& pedal = game->CreateObject("Pedal");
    auto& pad = pedal.AddComponent<services::TouchPad>();
    auto& gearBox = game->CreateObject("Gear");
    auto& gear = gearBox.AddComponent<DirCtrl>();
    gear.button = engine::Ref<services::TouchPad>(&pad);
    game.Frames(1);
    EXPECT_TRUE(gear.isD);
    engine::PointerEvent press;
    pad.OnPointerDown(press);
    EXPECT_FLOAT_EQ(Axis("Vertical"), 1);
    // The pad stays pressed throughout, so each flip must reach the axis without a new press.
    gear.OnDown();
    EXPECT_FLOAT_EQ(Axis("Vertical"), -1) << "the first press after start engages reverse";
    gear.OnUp();
    EXPECT_FLOAT_EQ(Axis("Vertical"), 1);
}

TEST_F(ControlsTest, TheSavedLayoutShowsAndAnUnknownOneChangesNothing) {
    auto& ui = game->CreateObject("Controls");
    auto& layouts = ui.AddComponent<CarControlUI>();
    for (const char* name : {"Buttons", "Tilt", "Wheel"})
        layouts.contrls.emplace_back(&game->CreateObject(name, &ui.GetTransform()));
    // Stored before the first frame because the layout is picked at start. The value counts from
    // zero, so 2 is "Wheel", while ChangeTo1 below means entry 0.
    game->Settings().SetInt("CtrlType", 2);
    game.Frames(1);
    EXPECT_FALSE(layouts.contrls[0]->IsActiveSelf());
    EXPECT_TRUE(layouts.contrls[2]->IsActiveSelf());
    layouts.ChangeCtrl(7);
    EXPECT_TRUE(layouts.contrls[2]->IsActiveSelf());
    layouts.ChangeTo1();
    EXPECT_TRUE(layouts.contrls[0]->IsActiveSelf());
    EXPECT_FALSE(layouts.contrls[2]->IsActiveSelf());
}

}  // namespace
