#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/system/http.h"
#include "promotion/promot_cache.h"
#include "promotion/promot_managers.h"
#include "promotion/server_connector.h"
#include "support/promo_server.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using PromotSystem::PromotSystemManagers;
using testing_support::PromoServer;
using testing_support::TestGame;
namespace fs = std::filesystem;

namespace {

/// A game run against the stand-in server, with the manager made from its template.
class PromotClientTest : public ::testing::Test {
protected:
    void Start() { Start(PromoServer::Options()); }
    void Start(PromoServer::Options options) {
        server = std::make_unique<PromoServer>(options);
        server->Export();
        game = std::make_unique<TestGame>();
        manager = PromotSystemManagers::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        game.reset();
        server.reset();
        PromoServer::ClearEnvironment();
    }
    /// Runs frames until the condition holds or `limit` seconds of real time pass.
    bool RunUntil(const std::function<bool()>& done, double limit = 10) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            game->Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        return true;
    }
    /// Until every transfer has finished and none is started for a moment.
    void Settle() {
        auto& http = (*game)->Get<engine::Http>();
        int quiet = 0;
        RunUntil([&] { return http.InFlight() == 0 ? ++quiet > 20 : (quiet = 0, false); });
    }

    std::unique_ptr<PromoServer> server;
    std::unique_ptr<TestGame> game;
    PromotSystemManagers* manager = nullptr;
};

TEST_F(PromotClientTest, StartUpChainFetchesTheGamesWithSignedRequests) {
    Start();
    Settle();
    EXPECT_TRUE(manager->enablePromot());
    EXPECT_EQ(manager->promotGamesCount(), 3);
    EXPECT_EQ(manager->promotGames[0]->name, "Harbour Crane & Co") << "escaped ampersands are read back";
    EXPECT_EQ(server->Count("/game/promote/enable"), 1);
    EXPECT_EQ(server->Count("/statistic/game/start"), 1);
    EXPECT_EQ(server->Count("/game/promote/active/list"), 1);
    EXPECT_EQ(server->Count("/game/promote/inactive/list"), 1) << "the first page comes with the start-up chain";
    EXPECT_EQ(server->BadSignatures(), 0);
    EXPECT_EQ(manager->unPromotGames.size(), 4u);
    EXPECT_EQ(manager->unPromotGamesPageElementCount, 4);
    EXPECT_EQ(server->Bodies("/game/promote/enable")[0], R"({"bundle":"org.kerbside.game","platform":"0"})");
}

}  // namespace
