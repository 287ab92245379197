// The promotion client against servers that lie, stall, flood, redirect and expire: the player's
// game goes on, and the client asks no more often than its delays allow.
#include <gtest/gtest.h>

#include <httplib.h>

#include <atomic>
#include <set>
#include <thread>

#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/http.h"
#include "promotion/promot_managers.h"
#include "support/promo_game.h"
#include "support/promo_server.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using PromotSystem::PromotResourceInfoLoaderState;
using PromotSystem::PromotSystemManagers;
using testing_support::PromoServer;
using testing_support::TestGame;
using Fault = PromoServer::Fault;

namespace {

// Plays a game's promotion client against a PromoServer whose Options choose the misbehaviour,
// then checks two sides: what reached the server, by its counts, and what the manager made of it.
// Start takes the options, so they are filled in first, and each test calls it before touching the
// manager, the server or the game.
class HostileServerTest : public testing_support::PromoGameTest {
protected:
    /// Game time passes as the ad facade sees it: the banner's readiness asked every frame.
    void PlayAskingForTheBanner(std::chrono::seconds time) {
        // Sixty frames to the second: 30 s become 1800 frames.
        int frames = static_cast<int>(time.count() * 60);
        for (int i = 0; i < frames; ++i) {
            manager->IsPromotBannerReady();
            manager->IsPromotInterstitialReady();
            game->Frames(1);
            // Frames run faster than real time, while the exchanges need real time to be answered.
            // A 1 ms sleep on every fourth frame gives them at least 450 ms over 1800 frames;
            // without it the game's delays could run out before a reply arrives.
            if (i % 4 == 0) std::this_thread::sleep_for(1ms);
        }
    }
    int Loaders(PromotResourceInfoLoaderState state) {
        int n = 0;
        for (const auto& kind : manager->items)
            for (const auto& loader : kind.loaders) n += loader->state == state;
        return n;
    }
};

TEST_F(HostileServerTest, AFileThatNeverMatchesItsDigestIsFetchedAgainOnlyAfterGrowingDelays) {
    PromoServer::Options options;
    options.fault = Fault::WrongDigest;
    Start(options);
    ASSERT_TRUE(RunUntil([&] { return manager->hasLoadPromotGameList(); }));
    PlayAskingForTheBanner(30s);
    int resources = 0;
    for (const auto& kind : manager->items) resources += static_cast<int>(kind.loaders.size());
    // Without a single resource the limit below would be 0 hits out of 0 and would prove nothing.
    ASSERT_GT(resources, 0);
    // Tried at 0 s, then after 10 s and 20 s more: three times each in 30 s at the most.
    EXPECT_LE(server->FileHits(), resources * 3);
    EXPECT_EQ(Loaders(PromotResourceInfoLoaderState::Success), 0);
    EXPECT_EQ((*game)->Faults(), 0);
}

TEST_F(HostileServerTest, ExpiredAddressesFetchTheListAgainOnlyAfterGrowingDelays) {
    PromoServer::Options options;
    options.fault = Fault::Expired;
    Start(options);
    ASSERT_TRUE(RunUntil([&] { return manager->hasLoadPromotGameList(); }));
    PlayAskingForTheBanner(30s);
    int lists = server->Count("/game/promote/active/list");
    EXPECT_GE(lists, 2) << "fresh addresses are asked for";
    EXPECT_LE(lists, 4) << "the first list, then at 0 s, 10 s and 30 s at the most";
    // Fetching the list again must not start the whole chain over, so the enable request stays at
    // one.
    EXPECT_EQ(server->Count("/game/promote/enable"), 1);
    EXPECT_EQ((*game)->Faults(), 0);
}

TEST_F(HostileServerTest, ARestartWhileTheEnableRequestHangsRunsTheChainOnce) {
    PromoServer::Options options;
    options.fault = Fault::Hang;
    Start(options);
    (*game)->Get<engine::Http>().SetLimits({.connectSeconds = 1, .stallSeconds = 1, .totalSeconds = 2});
    // The request has to be at the server before the fault is lifted; otherwise it would get a
    // normal answer and nothing would be hanging at the restart.
    ASSERT_TRUE(RunUntil([&] { return server->Count("/game/promote/enable") == 1; }));
    server->SetFault(Fault::None);
    manager->Init(true);  // The hung exchange is dropped, and its mark stays.
    Settle();
    EXPECT_EQ(server->Count("/game/promote/enable"), 2) << "the hung one, then one";
    EXPECT_EQ(server->Count("/game/promote/active/list"), 1);
    EXPECT_EQ(server->Count("/statistic/game/start"), 1);
    // Only the page asked for is taken: no page's games twice, none skipped.
    engine::SceneObject& view = (*game)->CreateObject("List");
    std::vector<std::string> ids;
    manager->GetUnPromotGameInfos(
        view,
        [&](const PromotSystem::PromotGameList* list) {
            // The callback can be handed a null list, which adds no ids.
            if (list)
                for (const auto& g : *list) ids.push_back(g->game_id);
        },
        0);
    // No frame runs between the request and this check, so the games must be handed over within
    // the call itself, in the server's order.
    EXPECT_EQ(ids, (std::vector<std::string>{"o1", "o2", "o3", "o4"}));
    std::set<std::string> unique;
    for (const auto& g : manager->unPromotGames) unique.insert(g->game_id);
    // The set drops repeated ids, so equal sizes mean that no game was stored twice.
    EXPECT_EQ(unique.size(), manager->unPromotGames.size());
}

TEST_F(HostileServerTest, TheDemoSceneBringsNoSecondManager) {
    Start();
    ASSERT_TRUE(Settle());
    (*game)->Scenes().LoadNow("PromotDemo");
    ASSERT_TRUE(Settle());
    game->Run(2s);
    EXPECT_EQ((*game)->FindObjectsOfType<PromotSystemManagers>().size(), 1u);
    // Counting one manager is not enough: it must also be the one from before the scene was
    // loaded, not a replacement.
    EXPECT_EQ(PromotSystemManagers::Instance(), manager);
    EXPECT_EQ(server->Count("/game/promote/enable"), 1);
    EXPECT_EQ(server->Count("/statistic/game/start"), 1);
}

TEST_F(HostileServerTest, PagingEndsWhenPageAfterPageHasNothingToShow) {
    PromoServer::Options options;
    options.endlessBarePages = true;
    Start(options);
    game->Frames(1);
    engine::SceneObject& view = (*game)->CreateObject("List");
    std::vector<std::string> batches;
    // A null list is recorded as "end", so the batches show both how often the view was called and
    // in which order.
    manager->GetUnPromotGameInfos(
        view, [&](const PromotSystem::PromotGameList* list) { batches.push_back(list ? "list" : "end"); }, 0);
    Settle(10);
    // The server's pages never run out, so it is the client's own limit that ends the paging,
    // after exactly that many requests.
    EXPECT_EQ(server->Count("/game/promote/inactive/list"), manager->maxCulledPagesInRow);
    EXPECT_TRUE(manager->HasReachUnPromotListEnd());
    EXPECT_EQ(batches, (std::vector<std::string>{"list", "end"})) << "the waiting view gets its answer";
}

TEST_F(HostileServerTest, AHungServerIsGivenUpWithinTheLimits) {
    // The first pass hangs every exchange, the second only the files, so that the list arrives and
    // the loaders are what fails.
    for (bool filesOnly : {false, true}) {
        PromoServer::Options options;
        options.fault = Fault::Hang;
        options.faultFilesOnly = filesOnly;
        Start(options);
        (*game)->Get<engine::Http>().SetLimits({.connectSeconds = 1, .stallSeconds = 1, .totalSeconds = 3});
        game->Frames(1);
        EXPECT_TRUE(Settle(30)) << "every exchange has ended";
        if (filesOnly) {
            EXPECT_TRUE(manager->hasLoadPromotGameList());
            EXPECT_GT(Loaders(PromotResourceInfoLoaderState::Failed), 0);
            EXPECT_TRUE(manager->inRequestingInfoLoaderList.empty()) << "no slot is held";
        } else {
            EXPECT_EQ(server->Count("/game/promote/enable"), 2) << "given up, then retried once";
            EXPECT_FALSE(manager->enablePromot());
        }
        // Ends this pass's game and server so that the next Start begins afresh. The test
        // framework calls TearDown again after the body, so it must bear being run twice.
        TearDown();
    }
}

TEST_F(HostileServerTest, AnEncryptedRequestFollowsNoRedirectIntoTheClear) {
    httplib::Server plain;
    std::atomic<int> hits{0};
    // Handles a request for whatever path before routing. The reply would switch promotion on, so
    // a followed redirect would show twice: in the hits and in enablePromot().
    plain.set_pre_routing_handler([&](const httplib::Request&, httplib::Response& res) {
        ++hits;
        res.set_content(R"({"code":"0000","msg":"ok","enable_promote_other":true})", "application/json");
        return httplib::Server::HandlerResponse::Handled;
    });
    // Bound before the thread starts, so the port is known and open when the redirect address is
    // built from it.
    int port = plain.bind_to_any_port("127.0.0.1");
    std::thread thread([&] { plain.listen_after_bind(); });
    PromoServer::Options options;
    options.redirectTo = "http://127.0.0.1:" + std::to_string(port);
    Start(options);
    Settle();
    // Stopping makes listen_after_bind return, without which the join would wait forever. Nothing
    // between the thread's start and the join may leave the test early, as an ASSERT does:
    // destroying a thread that is still joinable terminates the program.
    plain.stop();
    thread.join();
    EXPECT_GE(server->Count("/game/promote/enable"), 1);
    EXPECT_EQ(hits.load(), 0) << "no plain request carried the body";
    EXPECT_FALSE(manager->enablePromot());
}

TEST_F(HostileServerTest, DigestsInCapitalsAreTheSameDigests) {
    PromoServer::Options options;
    options.upperCaseDigests = true;
    Start(options);
    ASSERT_TRUE(Settle());
    EXPECT_TRUE(manager->IsPromotBannerReady());
    // A digest compared with regard to case would leave its loader in Failed, even if the banner
    // had found another picture to show.
    EXPECT_EQ(Loaders(PromotResourceInfoLoaderState::Failed), 0);
}

TEST_F(HostileServerTest, AFloodOfGamesIsCutAndCachedFilesLeaveMemory) {
    PromoServer::Options options;
    options.promoted = PromoServer::DefaultPromoted();
    // Each game gets its own id and package name, so the list cannot shrink merely by dropping
    // duplicates.
    for (int i = 0; i < 2000; ++i)
        options.promoted.push_back({"f" + std::to_string(i), "Flood", "org.kerbside.demo.flood" + std::to_string(i)});
    Start(options);
    ASSERT_TRUE(Settle());
    EXPECT_LE(manager->promotGames.size(), 2 * PromotSystem::kMaxGamesInReply) << "each of the two lists is cut";
    int cached = 0;
    for (const auto& kind : manager->items)
        for (const auto& loader : kind.loaders) {
            // Loaders without a file path are passed over, since the check on memory concerns only
            // what can be read back from disk.
            if (loader->state != PromotResourceInfoLoaderState::Success || loader->GetFilePath().empty()) continue;
            ++cached;
            EXPECT_TRUE(loader->Data().empty()) << loader->ToString();
            if (kind.resourceType == PromotSystem::PromotResourceType::Icon) {
                EXPECT_NE(loader->GetSprite(), nullptr) << "the picture is read from the cached file";
            }
        }
    // Makes sure the loop did check something: had no file been cached, its expectations would all
    // have been skipped.
    EXPECT_GT(cached, 0);
}

}  // namespace
