// The promotion's views where a player meets them, against the stand-in promotion server: the
// full-screen house ad with its clip, and the more-games window opened from the title.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "ads/sdk_manager.h"
#include "engine/audio/video_player.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/system/http.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget_system.h"
#include "promotion/promot_detail_fill_item.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_more_games_list.h"
#include "promotion/promot_placements.h"
#include "promotion/promot_video_player.h"
#include "support/promo_server.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using namespace PromotSystem;
using testing_support::PromoServer;
using testing_support::TestGame;

namespace {

/// Runs frames, in real time while a transfer is in flight, until `done` or the limit.
template <class F>
bool RunUntil(TestGame& game, F done, std::chrono::seconds limit = 20s) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until) {
        game.Frames(1);
        if (game->Get<engine::Http>().InFlight() > 0) std::this_thread::sleep_for(1ms);
    }
    return done();
}

/// From the splash to the title on a first start, with the promoted games fetched.
void ToTheTitle(TestGame& game) {
    game->Scenes().LoadNow("Spalsh_QNG");
    ASSERT_TRUE(RunUntil(game, [&] { return game->Scenes().ActiveName() == "Cover"; }));
    auto* manager = PromotSystemManagers::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(RunUntil(game, [&] { return manager->hasLoadPromotGameList(); }));
}

bool Shows(engine::RawImage* image) { return image && image->Object().IsActive() && image->RuntimePicture(); }

}  // namespace

TEST(PromotInGame, TheFullScreenHouseAdShowsItsArtAndPlaysTheGamesClip) {
    PromoServer server;
    server.Export();
    {
        TestGame game;
        game->Settings().SetInt("IsInterstitialOpen", 1);
        ToTheTitle(game);
        // The list is asked for every kind that a placement shows: without the full-screen art
        // and the clip the full-screen ad would never be ready.
        const std::string listRequest = server.Bodies("/game/promote/active/list").at(0);
        EXPECT_NE(listRequest.find(R"("resource_type":["0","1","2","3","4"])"), std::string::npos) << listRequest;
        auto* manager = PromotSystemManagers::Instance();
        ASSERT_TRUE(RunUntil(game, [&] { return manager->IsPromotFullScreenInterstitialReady(); }));

        SDKManager::Instance()->ShowInterstitialAds(SDKManager::InterstitialAdsType::FullScreenInterstitialHouseAd,
                                                    false);
        game.Frames(2);
        auto* placement = game->FindObjectOfType<PromotFullScreenInterstital>();
        ASSERT_TRUE(placement && placement->itemRoot && placement->itemRoot->IsActive());
        auto* card = placement->detailItem.Get();
        ASSERT_TRUE(card && card->gameInfo);
        auto* art = game->Find("PromotFullScreenInterstital/Root/Card/Art")->GetComponent<engine::RawImage>();
        ASSERT_TRUE(RunUntil(game, [&] { return Shows(art); })) << "the full-screen picture of the game shown";

        // The card's clip slot hands the downloaded clip to the player beside the picture.
        auto* player = card->GetComponentInChildren<PromotVideoPlayer>();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(RunUntil(game, [&] { return player->videoCtrl->frame() > 5; })) << player->videoCtrl->error();
        EXPECT_NE(player->videoFilePath.find(card->gameInfo->game_id + "_r4"), std::string::npos)
            << "the clip of the game on the card, from the cache: " << player->videoFilePath;
        EXPECT_TRUE(player->mute()) << "an ad that pops up does not speak";
        auto* picture = player->videoRawImage.Get();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->Object().IsActive());
        EXPECT_EQ(picture->RuntimePicture(), player->videoCtrl->texture()) << "it shows the clip's pictures";
        EXPECT_EQ(game->Faults(), 0);
    }
    PromoServer::ClearEnvironment();
}
