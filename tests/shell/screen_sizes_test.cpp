/*
 * Starts a new game for each pairing of window size and scene, runs one frame, and checks that the
 * input system reports that size and that the visible buttons fit inside it. The helper turns each
 * button's rectangle into screen corners and compares them with the window's bounds.
 */
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/widget_system.h"
#include "support/test_game.h"

using testing_support::GameOptions;
using testing_support::TestGame;

namespace {

/// Every button a player can see lies wholly on the screen, from the first frame on.
void ExpectButtonsOnScreen(TestGame& game, int width, int height, const char* scene) {
    auto& widgets = game->Get<engine::WidgetSystem>();
    int seen = 0;
    for (auto* button : game->FindObjectsOfType<engine::Button>()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(&button->GetTransform());
        // A button that is hidden or has no rect transform is neither checked nor counted.
        if (!rect || !widgets.IsVisible(button->Object())) continue;
        ++seen;
        for (engine::Vec2 c : widgets.ScreenCorners(*rect)) {
            // At a width of 1024 a corner may lie anywhere from -1 to 1025.
            constexpr float kSlack = 1;  // pixels
            EXPECT_TRUE(c.x >= -kSlack && c.x <= static_cast<float>(width) + kSlack && c.y >= -kSlack &&
                        c.y <= static_cast<float>(height) + kSlack)
                << scene << " at " << width << "x" << height << ": " << button->Object().Name() << " reaches " << c.x
                << ", " << c.y;
        }
    }
    // Without this count a scene showing no buttons would pass with nothing checked. At least four
    // must be visible.
    EXPECT_GT(seen, 3) << scene;
}

TEST(DrawingScreenSizes, EverySizeFromFourByThreeToTwentyOneByNineIsLaidOutFromTheFirstFrame) {
    struct Size {
        int width, height;
    } sizes[] = {{1024, 768}, {960, 540}, {1680, 720}, {2560, 1080}};
    for (auto [width, height] : sizes) {
        for (const char* scene : {"Cover", "ingame"}) {
            TestGame game(GameOptions{.windowWidth = width, .windowHeight = height});
            game->Settings().SetInt("UserData_nowlevel", 3);
            game->Scenes().LoadNow(scene);
            // A layout that needs a second frame to settle fails here.
            game.Frames(1);
            EXPECT_EQ(game->Get<engine::Input>().ScreenWidth(), width);
            EXPECT_EQ(game->Get<engine::Input>().ScreenHeight(), height);
            ExpectButtonsOnScreen(game, width, height, scene);
        }
    }
}

}  // namespace
