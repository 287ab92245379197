/*
 * Plays the splash scene through to the title, with and without a local promotion server, and
 * checks when the popup appears, where its pictures come from, who gets the back key and when the
 * more-games buttons show. Each test sets or clears the server's environment before it builds its
 * game. The stored start-up flag decides whether a run counts as a first start, and the popup is
 * expected only on later ones.
 */
#include <gtest/gtest.h>

#include <optional>
#include <thread>

#include "ads/sdk_manager.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/http.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/widget_system.h"
#include "promotion/promot_detail_fill_item.h"
#include "promotion/promot_more_games_list.h"
#include "support/promo_server.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using PromotSystem::PromotMoreGamesList;
using testing_support::PromoServer;
using testing_support::TestGame;

namespace {

/// Runs the game in real time too, so that the stand-in's answers come in between frames.
void RunWithNetwork(TestGame& game, std::chrono::duration<double> time) {
    // Counts 60 frames to the second, so 6 s runs 360 frames and 1 s runs 60.
    for (int frames = static_cast<int>(time.count() * 60); frames > 0; --frames) {
        game.Frames(1);
        // Frames can run far faster than real time. Without this pause all of them could pass
        // before the server's threads have answered. When nothing is in flight there is no wait.
        if (game->Get<engine::Http>().InFlight() > 0) std::this_thread::sleep_for(1ms);
    }
}

bool ExitDialogOpen(TestGame& game) { return game->Find("ExitGame") != nullptr; }

/// The game views in the popup that a player sees, and how many of them show their pictures.
struct ShownGames {
    int views = 0;
    int withPictures = 0;
};

ShownGames Shown(PromotMoreGamesList& popup) {
    ShownGames shown;
    // Only active objects are searched: hidden pool views and the other orientation's list are left out.
    for (auto* view : popup.Object().GetComponentsInChildren<PromotSystem::PromotDetailFillItem>()) {
        // A view that has been given no game is not counted at all.
        if (!view->gameInfo) continue;
        ++shown.views;
        // A view with no picture slots does not count as showing its pictures, and one empty slot
        // is enough to rule a view out.
        bool all = !view->imageInfos.empty();
        for (const auto& slot : view->imageInfos) all = all && slot.image && slot.image->RuntimePicture();
        if (all) ++shown.withPictures;
    }
    return shown;
}

}  // namespace

TEST(SplashPromotion, ASecondStartEndsWithThePopupAndTheTitleComesInWhenItCloses) {
    PromoServer server;
    server.Export();
    TestGame game;
    // Marks this as a later start. Without the flag the splash would go straight on to the title.
    game->Settings().SetInt("hasStartUpBefore", 1);
    game->Scenes().LoadNow("Spalsh_QNG");
    RunWithNetwork(game, 6s);
    PromotMoreGamesList* popup = PromotMoreGamesList::Instance();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->InShowingPromotMoregameList()) << "the popup follows the logo";
    EXPECT_EQ(game->Scenes().ActiveName(), "Spalsh_QNG") << "the title waits behind the popup";

    popup->CloseGameList();
    game.Run(1s);
    EXPECT_EQ(game->Scenes().ActiveName(), "Cover");
    // The back key belongs to the popup while it shows; on the title alone it asks to leave.
    popup = PromotMoreGamesList::Instance();
    // Opens the popup over the title, so that the back key can be tried on the same scene with and
    // without it.
    popup->ShowAndCheckRightNow(nullptr, nullptr);
    game.Frames(2);
    ASSERT_TRUE(popup->InShowingPromotMoregameList());
    engine::Input::Get().QueueKey("Escape", true);
    game.Frames(1);
    engine::Input::Get().QueueKey("Escape", false);
    game.Frames(1);
    EXPECT_FALSE(ExitDialogOpen(game));
    popup->CloseGameList();
    game.Run(1s);
    // The same key press as before, now with the popup closed. That it opens the dialog this time
    // shows that the popup had kept the first one from the title.
    engine::Input::Get().QueueKey("Escape", true);
    game.Frames(1);
    engine::Input::Get().QueueKey("Escape", false);
    game.Frames(1);
    EXPECT_TRUE(ExitDialogOpen(game));
    PromoServer::ClearEnvironment();
}

TEST(SplashPromotion, TheFirstStartFillsTheCacheAndTheSecondShowsThePopupWithPicturesFromIt) {
    PromoServer server;
    server.Export();
    TestGame game;
    game->Scenes().LoadNow("Spalsh_QNG");
    RunWithNetwork(game, 6s);
    EXPECT_EQ(game->Scenes().ActiveName(), "Cover") << "never the popup on a first start";
    // The count after the first run is the baseline. If it is unchanged at the end, the second run
    // asked the server for no file.
    int fetched = server.FileHits();
    EXPECT_GT(fetched, 0) << "the pictures are fetched while the player is on the title";

    // The test never sets the start-up flag itself, so the popup after this restart depends on
    // what the first run stored.
    game.Restart();
    game->Scenes().LoadNow("Spalsh_QNG");
    RunWithNetwork(game, 6s);
    PromotMoreGamesList* popup = PromotMoreGamesList::Instance();
    ASSERT_TRUE(popup->InShowingPromotMoregameList());
    ShownGames shown = Shown(*popup);
    EXPECT_EQ(shown.views, 3) << "every promoted game";
    // Compared with the number of views, so one game lacking a picture fails the test.
    EXPECT_EQ(shown.withPictures, shown.views);
    EXPECT_EQ(server.FileHits(), fetched) << "the second start takes every file from the cache";
    PromoServer::ClearEnvironment();
}

TEST(SplashPromotion, WithoutAServerTheTitleFollowsTheLogoAtOnce) {
    PromoServer::ClearEnvironment();
    TestGame game;
    // With the flag set, a first start cannot be the reason that the popup stays away. Only the
    // missing server can.
    game->Settings().SetInt("hasStartUpBefore", 1);
    game->Scenes().LoadNow("Spalsh_QNG");
    game.Frames(1);
    EXPECT_NE(game->FindObjectOfType<SDKManager>(), nullptr) << "the splash starts the ad facade";
    // One logo: loading starts after 1 s and the logo takes 1.6 s to show and keep.
    game.Run(2.5s);
    EXPECT_EQ(game->Scenes().ActiveName(), "Cover") << "no popup window to wait out";
}

TEST(SplashPromotion, TheMoreGamesButtonsShowOnlyWhileThereAreGamesToShow) {
    for (bool withServer : {false, true}) {
        SCOPED_TRACE(withServer ? "with a promotion server" : "without one");
        // Holds a server in the second round only. It is declared before the game, so it is
        // destroyed after it and outlives the game's requests.
        std::optional<PromoServer> server;
        if (withServer) {
            server.emplace();
            server->Export();
        } else {
            PromoServer::ClearEnvironment();
        }
        TestGame game;
        game->Settings().SetInt("hasStartUpBefore", 1);
        game->Scenes().LoadNow("Spalsh_QNG");
        RunWithNetwork(game, 6s);
        // In the round with a server the popup holds the title back, so it has to be closed before
        // the title can be checked.
        if (auto* popup = PromotMoreGamesList::Instance(); popup->InShowingPromotMoregameList()) popup->CloseGameList();
        RunWithNetwork(game, 1s);
        ASSERT_EQ(game->Scenes().ActiveName(), "Cover");
        auto& widgets = game->Get<engine::WidgetSystem>();
        // A missing object, an inactive one and an invisible one all count as not shown.
        auto shown = [&](const char* path) {
            auto* o = game->Find(path);
            return o && o->IsActive() && widgets.IsVisible(*o);
        };
        EXPECT_EQ(shown("Canvas/Round/MoreGames"), withServer) << "the title's fifth button";
        // This button is expected in both rounds. It shows that the title itself is visible, so a
        // hidden more-games button is not just the effect of a hidden screen.
        EXPECT_TRUE(shown("Canvas/Round/GalleryButton"));

        engine::Input::Get().QueueKey("Escape", true);
        game.Frames(1);
        engine::Input::Get().QueueKey("Escape", false);
        game.Frames(2);
        ASSERT_TRUE(ExitDialogOpen(game));
        EXPECT_EQ(shown("ExitGame/Frame/MoreGames"), withServer) << "the exit dialog's button";
        EXPECT_TRUE(shown("ExitGame/Frame/Leave"));
    }
    PromoServer::ClearEnvironment();
}
