/*
 * Follows the window's sleep timeout as a ScreenSleepManager is added, loses and regains focus,
 * and quits, and checks that a second manager gives way to the first.
 */
#include <gtest/gtest.h>

#include "engine/system/window.h"
#include "shell/sound_setting.h"
#include "support/test_game.h"

using testing_support::TestGame;

namespace {

TEST(DrawingScreenSleep, OneManagerKeepsTheScreenAwakeWhileFocusedAndHandsItBackOtherwise) {
    testing_support::GameOptions options;
    options.windowWidth = 320;
    options.windowHeight = 180;
    TestGame game(options);
    auto& window = game->Get<engine::Window>();
    auto& first = game->CreateObject("A").AddComponent<ScreenSleepManager>();
    game.Frames(1);
    EXPECT_EQ(window.SleepTimeout(), engine::Window::kNeverSleep);

    // A second manager, say from another scene, removes itself.
    auto& second = game->CreateObject("B");
    second.AddComponent<ScreenSleepManager>();
    // The second object is looked up by name afterwards, because its reference is no longer valid
    // once it is destroyed.
    game.Frames(2);
    EXPECT_FALSE(game->Find("B"));
    EXPECT_EQ(ScreenSleepManager::_instance->Get(), &first);

    game->SetFocused(false);
    EXPECT_EQ(window.SleepTimeout(), engine::Window::kSystemSetting);
    game->SetFocused(true);
    EXPECT_EQ(window.SleepTimeout(), engine::Window::kNeverSleep);
    // The game has focus again here, so the change of timeout can only come from the quit handler.
    first.OnApplicationQuit();
    EXPECT_EQ(window.SleepTimeout(), engine::Window::kSystemSetting);
}

}  // namespace
