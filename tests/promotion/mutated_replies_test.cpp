/*
 * Feeds the promotion client and the house banner replies damaged by a seeded mutation and checks
 * that the engine counts no fault. Each pass exports the server's settings first, then builds a
 * game in an inner scope, so the game is gone before the environment is cleared and the server
 * ends. Settle pumps frames between the steps until the transfers have gone quiet.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "ads/house_ad_banner.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/http.h"
#include "engine/widgets/graphic.h"
#include "promotion/promot_system_demo.h"
#include "support/house_ad_server.h"
#include "support/promo_server.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::HouseAdServer;
using testing_support::PromoServer;
using testing_support::TestGame;

namespace {

/// Runs frames in real time too, until the transfers are answered and none starts for a moment.
void Settle(TestGame& game, std::chrono::seconds limit = 6s) {
    auto until = std::chrono::steady_clock::now() + limit;
    // Counts frames in a row with no transfer in flight. One busy frame sets it back to 0, so a
    // request that starts from the previous reply is waited for too. Twenty quiet frames with 2 ms
    // sleeps make at least 40 ms of silence.
    int quiet = 0;
    while (quiet < 20 && std::chrono::steady_clock::now() < until) {
        game.Frames(1);
        quiet = game->Get<engine::Http>().InFlight() == 0 ? quiet + 1 : 0;
        std::this_thread::sleep_for(2ms);
    }
}

}  // namespace

// Every reply and every file of the promotion server damaged: the game shows what it could read,
// and nothing else, without a fault.
TEST(MutatedReplies, ThePromotionClientAndItsViewsTakeThemWithoutAFault) {
    for (uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        PromoServer::Options options;
        options.fault = PromoServer::Fault::Mutated;
        options.mutationSeed = seed;
        PromoServer server(options);
        server.Export();
        {
            TestGame game;
            game->Scenes().LoadNow("PromotDemo");
            Settle(game);
            if (auto* demo = game->FindObjectOfType<PromotSystem::PromotSystemDemo>()) {
                demo->ShowHouseBanner(true);
                demo->ShowHouseInterstitial();
                demo->MoreGameList_ShowAndCheck(false);
            }
            Settle(game);
            EXPECT_EQ(game->Faults(), 0);
            // Shows that the pass reached the server; with no request sent, zero faults would
            // prove nothing.
            EXPECT_GT(server.Count("/game/promote/enable"), 0);
        }
        PromoServer::ClearEnvironment();
    }
}

TEST(MutatedReplies, TheHouseBannerShowsNothingItCannotReadWithoutAFault) {
    for (uint64_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE(seed);
        HouseAdServer server(HouseAdServer::Fault::Mutated, seed);
        server.Export();
        {
            TestGame game;
            game->Scenes().LoadNow("Widgets");
            auto& o = game->CreateObject("Banner");
            o.AddComponent<engine::RawImage>();
            auto& banner = o.AddComponent<houseadnew>();
            Settle(game);
            // The click comes whatever the banner managed to read, so a click with nothing loaded
            // is covered as well.
            banner.OnClick();
            Settle(game);
            EXPECT_EQ(game->Faults(), 0);
            EXPECT_GT(server.Requests(), 0);
        }
        HouseAdServer::ClearEnvironment();
    }
}
