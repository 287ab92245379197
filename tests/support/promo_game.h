#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "engine/system/http.h"
#include "promotion/promot_managers.h"
#include "support/promo_server.h"
#include "support/test_game.h"

namespace testing_support {

/// Frames until `done` holds, each given a little real time for the transfers and the server;
/// false when `limit` passes first.
template <class F>
bool RunUntil(TestGame& game, F done, std::chrono::seconds limit = std::chrono::seconds(20)) {
    auto until = std::chrono::steady_clock::now() + limit;
    while (!done() && std::chrono::steady_clock::now() < until) {
        game.Frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

/// A game run against the stand-in promotion server, with the manager made from its template.
class PromoGameTest : public ::testing::Test {
protected:
    void Start(PromoServer::Options options = {}) {
        server = std::make_unique<PromoServer>(options);
        server->Export();
        game = std::make_unique<TestGame>();
        manager = PromotSystem::PromotSystemManagers::Instance();
        ASSERT_NE(manager, nullptr);
    }
    void TearDown() override {
        game.reset();
        server.reset();
        PromoServer::ClearEnvironment();
    }
    /// Frames until the condition holds, each given a little real time for the transfers; false
    /// when `limit` seconds of real time pass first.
    bool RunUntil(const std::function<bool()>& done, double limit = 20) {
        auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limit);
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            game->Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    /// Until every transfer has finished and none is started for a moment.
    bool Settle(double limit = 20) {
        auto& http = (*game)->Get<engine::Http>();
        int quiet = 0;
        return RunUntil([&] { return http.InFlight() == 0 ? ++quiet > 20 : (quiet = 0, false); }, limit);
    }

    std::unique_ptr<PromoServer> server;
    std::unique_ptr<TestGame> game;
    PromotSystem::PromotSystemManagers* manager = nullptr;
};

}  // namespace testing_support
