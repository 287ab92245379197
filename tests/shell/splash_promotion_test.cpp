#include <gtest/gtest.h>

#include <thread>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/http.h"
#include "engine/system/settings_store.h"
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
    for (int frames = static_cast<int>(time.count() * 60); frames > 0; --frames) {
        game.Frames(1);
        if (game->Get<engine::Http>().InFlight() > 0) std::this_thread::sleep_for(1ms);
    }
}

bool ExitDialogOpen(TestGame& game) { return game->Find("ExitGame") != nullptr; }

}  // namespace

TEST(SplashPromotion, ASecondStartEndsWithThePopupAndTheTitleComesInWhenItCloses) {
    PromoServer server;
    server.Export();
    TestGame game;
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
    engine::Input::Get().QueueKey("Escape", true);
    game.Frames(1);
    engine::Input::Get().QueueKey("Escape", false);
    game.Frames(1);
    EXPECT_TRUE(ExitDialogOpen(game));
    PromoServer::ClearEnvironment();
}

TEST(SplashPromotion, WithoutAServerTheTitleFollowsTheLogoAtOnce) {
    PromoServer::ClearEnvironment();
    TestGame game;
    game->Settings().SetInt("hasStartUpBefore", 1);
    game->Scenes().LoadNow("Spalsh_QNG");
    // One logo: loading starts after 1 s and the logo takes 1.6 s to show and keep.
    game.Run(2.5s);
    EXPECT_EQ(game->Scenes().ActiveName(), "Cover") << "no popup window to wait out";
}
