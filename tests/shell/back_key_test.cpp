/*
 * Runs six situations, from the title screen to the pause panel, through the same steps: set up,
 * press back once, check what is open now. The table in the test holds a setup and a check per
 * situation, and the loop at its end gives each row its own TestGame. The helpers above it open
 * scenes, queue the key and read whether the exit dialog, the gallery or an ad is up. A row whose
 * setup already needs a press calls PressBack itself, so the loop's press is then the second one.
 */
#include <gtest/gtest.h>

#include <functional>

#include "ads/sdk_manager.h"
#include "engine/input/input.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/level/car_park_ui_ctrl.h"
#include "screenshots/mobile_screenshot_auto_show.h"
#include "screenshots/mobile_screenshot_manager.h"
#include "screenshots/mobile_screenshot_scroll_view.h"
#include "services/ads/stand_in_ad_network.h"
#include "shell/time_manager.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using MobileScreenshot::MobileScreenshotBrowerButton;
using MobileScreenshot::MobileScreenshotManager;
using testing_support::GameOptions;
using testing_support::TestGame;

namespace {

bool ExitDialogOpen(TestGame& game) { return game->Find("ExitGame") != nullptr; }

// The cast result is dereferenced unchecked, so call this only while the current network is a
// StandInAdNetwork.
ads::StandInAdNetwork& Network() { return *dynamic_cast<ads::StandInAdNetwork*>(ads::AdNetwork::Current()); }

// A missing manager or canvas counts as closed, so this can be asked before the gallery has ever
// been opened.
bool GalleryOpen() {
    auto* manager = MobileScreenshotManager::Instance();
    return manager && manager->scrollViewCanvas && manager->scrollViewCanvas->Object().IsActive();
}

void OpenTitle(TestGame& game) {
    game->Scenes().LoadNow("Cover");
    SDKManager::Instance();
    game.Run(1.5s);  // the stand-in network has its interstitial ready
}

void OpenLevel(TestGame& game) {
    // The level number is stored before the scene loads, so that it is in place when the level
    // starts.
    game->Settings().SetInt("UserData_nowlevel", 3);
    game->Scenes().LoadNow("ingame");
    game.Run(1s);
}

CarParkGameRule& Rules(TestGame& game) { return *game->FindObjectOfType<CarParkGameRule>(); }

/// One press of the back key, down and up a few frames apart.
void PressBack(TestGame& game) {
    // Input is queued, not applied at once, so frames must run after the key goes down and again
    // after it goes up. Without the release, a second PressBack would not be a new press.
    game->Get<engine::Input>().QueueKey("Escape", true);
    game.Frames(3);
    game->Get<engine::Input>().QueueKey("Escape", false);
    game.Frames(3);
}

/// Each press of the back key does one thing: closes what is on top, or else opens the exit
/// dialog in a menu and pauses or resumes a level.
TEST(BackKey, OnePressDoesOneThing) {
    struct Case {
        const char* where;
        std::function<void(TestGame&)> setUp;
        std::function<void(TestGame&)> expect;
        /// Every ad, for the stand-in's case; else none over the dialog or the level's start.
        const char* ads = "all";
    } cases[] = {
        {"the title", OpenTitle, [](TestGame& game) { EXPECT_TRUE(ExitDialogOpen(game)); }},
        {"the exit dialog",
         [](TestGame& game) {
             // The first press opens the dialog; the assertion makes sure the loop's press has
             // something to close.
             OpenTitle(game);
             PressBack(game);
             ASSERT_TRUE(ExitDialogOpen(game));
         },
         [](TestGame& game) {
             // The extra second catches a dialog that closes on the press but comes back a moment
             // later.
             game.Run(1s);
             EXPECT_FALSE(ExitDialogOpen(game)) << "closed, and not opened again";
         },
         "rewarded"},  // no interstitial before the dialog
        {"the stand-in ad over the title",
         [](TestGame& game) {
             OpenTitle(game);
             Network().ShowInterstitial();
             game.Frames(3);
             ASSERT_TRUE(Network().IsShowingFullScreen());
         },
         [](TestGame& game) {
             EXPECT_FALSE(Network().IsShowingFullScreen());
             game.Run(1s);
             EXPECT_FALSE(ExitDialogOpen(game));
         }},
        {"the gallery over the title",
         [](TestGame& game) {
             OpenTitle(game);
             MobileScreenshotBrowerButton::Instance()->ShowScreenshotBrowser();
             game.Run(1s);
             ASSERT_TRUE(GalleryOpen());
         },
         [](TestGame& game) {
             game.Run(1s);
             EXPECT_FALSE(GalleryOpen());
             EXPECT_FALSE(ExitDialogOpen(game));
         }},
        {"a level", OpenLevel,
         [](TestGame& game) {
             EXPECT_EQ(TimeManager::scale(), 0);
             EXPECT_TRUE(Rules(game).uiCtrl->pause->IsActive());
             EXPECT_FALSE(ExitDialogOpen(game));
         },
         "rewarded"},
        {"the pause panel",
         [](TestGame& game) {
             OpenLevel(game);
             PressBack(game);
             ASSERT_EQ(TimeManager::scale(), 0);
         },
         [](TestGame& game) {
             // Time must run again right after the press, while the panel gets 1.5 seconds to go
             // away.
             EXPECT_EQ(TimeManager::scale(), 1);
             game.Run(1.5s);
             EXPECT_FALSE(Rules(game).uiCtrl->pause->IsActive());
         },
         "rewarded"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        TestGame game(GameOptions{.ads = c.ads});
        c.setUp(game);
        // ASSERT in a setup lambda leaves only that lambda, so the loop has to look for the
        // failure itself before it presses the key.
        if (::testing::Test::HasFatalFailure()) continue;
        PressBack(game);
        c.expect(game);
        EXPECT_EQ(game->Faults(), 0);
    }
}

}  // namespace
