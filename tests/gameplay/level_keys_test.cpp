/*
 * Plays real levels through queued key events and checks that keys act at times when they could
 * easily be lost. StartLevel loads the level and finds its rules, Key queues one edge of a key,
 * and Tap adds the frames that let the press and the release be seen. Results are read from the
 * vehicle's throttle and steering input, the gear control, the time scale and the pause panel.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/widget_system.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/level/car_park_ui_ctrl.h"
#include "gameplay/vehicle/touch_tilt_controls.h"
#include "services/vehicle/vehicle_drive.h"
#include "shell/time_manager.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

/// The keyboard at awkward moments of a level: its first frames, under the start-up cover, and
/// round a pause.
class LevelKeysTest : public ::testing::Test {
protected:
    /// Level 3 has no tip to stop the clock.
    void StartLevel() {
        testing_support::LoadLevel(game, 3);
        // Looked up again on each call, because the layout test loads the level twice and the
        // earlier pointer belongs to the scene before.
        rules = game->FindObjectOfType<CarParkGameRule>();
        ASSERT_NE(rules, nullptr);
        ASSERT_TRUE(rules->userCar);
    }
    void Key(const char* name, bool down) { game->Get<engine::Input>().QueueKey(name, down); }
    /// Pressed and let go two frames later, as a quick finger on a key does.
    void Tap(const char* name) {
        // Queued keys take effect only as frames run, so press and release need frames between
        // them to be seen as two events.
        Key(name, true);
        game.Frames(2);
        Key(name, false);
        game.Frames(2);
    }
    bool InDrive() { return game->FindObjectOfType<DirCtrl>()->isD; }
    bool PausePanelShows() {
        // Being active is not enough: the panel must also be visible to the widget system, or the
        // player would face a stopped game with nothing to press.
        auto& pause = *rules->uiCtrl->pause;
        return pause.IsActive() && game->Get<engine::WidgetSystem>().IsVisible(pause);
    }
    float Travelled(engine::Vec3 from) { return glm::length(rules->userCar->GetTransform().Position() - from); }
    TestGame game;
    CarParkGameRule* rules = nullptr;
};

TEST_F(LevelKeysTest, TheGasHeldFromTheLevelsFirstFrameDrives) {
    Key("Up", true);  // held while the level loads
    StartLevel();
    engine::Vec3 start = rules->userCar->GetTransform().Position();
    game.Run(2s);
    EXPECT_GT(rules->userCar->throttleInput, 0.5f);
    EXPECT_GT(Travelled(start), 1.0f);
    Key("Up", false);
    game.Run(0.5s);
    EXPECT_FLOAT_EQ(rules->userCar->throttleInput, 0);
}

TEST_F(LevelKeysTest, KeysPressedUnderTheStartUpCoverSteerAndChangeGear) {
    StartLevel();
    game.Run(0.2s);
    // Without this check the test could pass on a level whose cover had already gone, and the
    // timing would prove nothing.
    ASSERT_TRUE(rules->uiCtrl->blackmask) << "still covered";
    ASSERT_TRUE(InDrive());
    Tap("R");
    EXPECT_FALSE(InDrive()) << "R at 0.2 s engages reverse";

    game.Run(0.1s);
    ASSERT_TRUE(rules->uiCtrl->blackmask);
    Key("Left", true);  // 0.3 s in, held
    game.Run(0.5s);
    EXPECT_LT(rules->userCar->steerInput, -0.9f);
    Key("Left", false);
    game.Run(0.5s);
    EXPECT_NEAR(rules->userCar->steerInput, 0, 0.01f);
}

TEST_F(LevelKeysTest, AKeyPressedJustAfterResumeActs) {
    StartLevel();
    game.Run(1s);
    Tap("Escape");
    ASSERT_EQ(TimeManager::scale(), 0);
    ASSERT_TRUE(PausePanelShows());
    Tap("Escape");  // the back key on the pause panel resumes
    EXPECT_EQ(TimeManager::scale(), 1);
    // No wait after the resume: the key has to act within the few frames that Tap runs.
    Tap("R");
    EXPECT_FALSE(InDrive());
    Key("Left", true);
    game.Run(0.5s);
    EXPECT_LT(rules->userCar->steerInput, -0.9f);
}

TEST_F(LevelKeysTest, PausingJustAfterResumeShowsThePanel) {
    StartLevel();
    game.Run(1s);
    // The gaps put the second pause at different moments after the resume, from 0.05 s to 0.6 s,
    // so that a hide still in progress would get the chance to take the new panel away.
    for (auto gap : {0.05s, 0.2s, 0.3s, 0.6s}) {
        rules->ShowPause();
        game.Run(0.5s);
        rules->HidePause();
        game.Run(gap);
        rules->ShowPause();
        game.Run(1.5s);
        EXPECT_EQ(TimeManager::scale(), 0) << gap.count();
        EXPECT_TRUE(PausePanelShows()) << gap.count();
        rules->HidePause();
        game.Run(1.5s);
        // The round ends with the panel gone and the state back to normal play, so the next gap
        // starts from the same place.
        EXPECT_FALSE(rules->uiCtrl->pause->IsActive()) << gap.count();
        EXPECT_EQ(rules->gameState, CarParkGameRule::GameState::普通) << gap.count();
    }
}

TEST_F(LevelKeysTest, TheSteeringKeysTiltTheDeviceInTheTiltLayoutAndTurnTheWheelInTheWheelLayout) {
    for (int layout : {1, 2}) {
        // Stored before the level loads, so the controls come up in this layout.
        game->Settings().SetInt("CtrlType", layout);
        StartLevel();
        game.Run(1s);
        Key("Right", true);
        game.Run(1s);
        EXPECT_GT(rules->userCar->steerInput, 0.9f) << layout;
        Key("Right", false);
        game.Run(1s);
        EXPECT_NEAR(rules->userCar->steerInput, 0, 0.01f) << layout;
    }
}

}  // namespace
