/*
 * Drives the promotion demo scene through its own controls and through a real download. The first
 * test has no server and follows values both ways: the client's settings fill the controls, and a
 * changed control writes back to the client or to the banner's options. The second exports a
 * server before the game starts and waits for a clip to be fetched, cached and played.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/banner_components.h"
#include "engine/audio/video_player.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_placements.h"
#include "promotion/promot_system_demo.h"
#include "promotion/promot_video_player.h"
#include "shell/dialogs.h"
#include "support/promo_game.h"
#include "support/promo_server.h"
#include "support/test_game.h"
#include "ui/drop_down_item.h"

using namespace std::chrono_literals;
using namespace PromotSystem;
using testing_support::PromoServer;
using testing_support::TestGame;

namespace {

using testing_support::RunUntil;

}  // namespace

TEST(PromotDemoTest, TheControlsFillFromTheClientAndChangeIt) {
    TestGame game;
    game->Scenes().LoadNow("PromotDemo");
    game.Run(1.2s);  // The panel fills its controls a second after it starts.
    auto* demo = game->FindObjectOfType<PromotSystemDemo>();
    ASSERT_NE(demo, nullptr);
    // Stops here if a reference in the scene is not set, since the lines below use these controls
    // without further checks.
    ASSERT_TRUE(demo->platform && demo->bundleDrowDown && demo->bannerType && demo->bannerPosition &&
                demo->bannerAdItem);
    auto* manager = demo->manager.Get();
    EXPECT_EQ(demo->platform->itemList, (std::vector<std::string>{"Unknown", "Android", "IOS", "Android_TapTap"}));
    EXPECT_EQ(demo->platform->Value(), PlatformName(manager->platform()));
    EXPECT_EQ(demo->bundleDrowDown->Value(), manager->bundle());
    EXPECT_EQ(demo->bannerType->Value(), "Banner");
    EXPECT_EQ(demo->bannerPosition->Value(), "BOTTOM");

    // Setting the value acts like a choice by the user: its handler passes the platform on to the
    // manager within the call, with no frame in between.
    demo->platform->Value("IOS");
    EXPECT_EQ(manager->platform(), PromotPlatformType::IOS);

    // A copy, not a reference; a reference would follow the list, and the comparison after adding
    // would pass whatever happened.
    auto before = demo->bundleDrowDown->itemList;
    demo->bundleInput->SetText(manager->bundle());
    demo->AddBundle();
    EXPECT_EQ(demo->bundleDrowDown->itemList, before) << "a listed id is not added twice";
    demo->bundleInput->SetText("org.kerbside.other");
    demo->AddBundle();
    EXPECT_EQ(demo->bundleDrowDown->itemList.back(), "org.kerbside.other");
    // Adding an id only extends the list. The manager's bundle changes when the entry is chosen,
    // as in the next step.
    EXPECT_EQ(demo->bundleDrowDown->Value(), manager->bundle()) << "the choice stays";
    demo->bundleDrowDown->Value("org.kerbside.other");
    EXPECT_EQ(manager->bundle(), "org.kerbside.other");

    demo->bannerType->Value("SmartBanner");
    demo->bannerPosition->Value("TOP");
    EXPECT_EQ(demo->bannerAdItem->ShowOption.Size, BannerType::SmartBanner);
    EXPECT_EQ(demo->bannerAdItem->ShowOption.Position, ads::BannerPosition::Top);

    // No server: no promoted games, so the popup fails at once and says so.
    demo->MoreGameList_ShowAndCheck(true);
    game.Frames(2);
    auto* box = MessageBox::Instance();
    ASSERT_TRUE(box && box->messageText);
    EXPECT_EQ(box->messageText->text, "Show MoreGameList With forceTimeOut:True Fail");
    EXPECT_TRUE(box->messageBoxRoot->IsActive());
}

TEST(PromotDemoTest, APromotedGamesClipDownloadsAndPlaysInItsCard) {
    // Declared outside the inner scope, so the server outlives the game and can still answer while
    // the game shuts down.
    PromoServer server;
    server.Export();
    {
        TestGame game;
        game->Scenes().LoadNow("PromotDemo");
        auto* slot = game->FindObjectOfType<PromotVideo>();
        ASSERT_TRUE(slot && slot->itemRoot);
        engine::SceneObject* card = slot->itemRoot.Get();
        // The card starts hidden and turns active once a promoted game with a clip is ready, so
        // this wait covers the list and the download.
        ASSERT_TRUE(RunUntil(game, [&] { return card->IsActiveSelf(); })) << "a game with a clip is ready";
        auto* player = card->GetComponentInChildren<PromotVideoPlayer>();
        ASSERT_NE(player, nullptr);
        // Past frame 5 the clip is really being decoded; an opened file alone would not get there.
        // If the wait runs out, the player's own error is printed.
        ASSERT_TRUE(RunUntil(game, [&] { return player->videoCtrl->frame() > 5; })) << player->videoCtrl->error();
        EXPECT_NE(player->videoFilePath.find("promotion"), std::string::npos) << "it plays the cached file";
        EXPECT_EQ(player->videoCtrl->error(), "");
        EXPECT_GT(player->videoCtrl->texture()->width, 100);
    }
    PromoServer::ClearEnvironment();
}
