#include <gtest/gtest.h>

#include "ads/sdk_manager.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "gameplay/level/car_park_game_rule.h"
#include "gameplay/level/car_park_ui_ctrl.h"
#include "services/ads/stand_in_ad_network.h"
#include "services/message_bus/notification_center.h"
#include "shell/time_manager.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::GameOptions;
using testing_support::TestGame;

namespace {

/// The level's breaks under each deployment of the stand-in network.
class LevelAdsTest : public ::testing::TestWithParam<const char*> {
protected:
    LevelAdsTest() : game(GameOptions{.ads = GetParam()}) {
        game->Scenes().LoadNow("Widgets");
        SDKManager::Instance();  // As the splash does, long before the first level.
        game.Run(1.5s);
        network = dynamic_cast<ads::StandInAdNetwork*>(ads::AdNetwork::Current());
        game->Settings().SetInt("UserData_nowlevel", 3);  // No tips to hold the clock.
        game->Scenes().LoadNow("ingame");
        game.Frames(2);
        rules = game->FindObjectOfType<CarParkGameRule>();
    }
    bool ShowsAll() const { return std::string(GetParam()) == "all"; }
    /// Checks that an interstitial covers the game just when the deployment allows them, and
    /// closes it as the player would; then gives the network time to load the next one.
    void ExpectInterstitialThenClose(const char* where) {
        game.Frames(2);
        EXPECT_EQ(network->IsShowingFullScreen(), ShowsAll()) << where;
        network->CloseFullScreen();
        game.Run(1.5s);
        EXPECT_FALSE(network->IsShowingFullScreen()) << where;
    }
    /// The level runs: once its start is over, its clock counts down.
    void ExpectPlayable(const char* where) {
        game.Run(3s);
        float before = rules->time;
        game.Run(1s);
        EXPECT_LT(rules->time, before - 0.5f) << where;
    }
    TestGame game;
    ads::StandInAdNetwork* network = nullptr;
    CarParkGameRule* rules = nullptr;
};

TEST_P(LevelAdsTest, StartPauseWinAndFailureOfferAnInterstitialAndTheLevelPlaysOn) {
    ASSERT_NE(rules, nullptr);
    // Level start: the game waits under the ad.
    float atStart = rules->time;
    game.Run(1s);
    if (ShowsAll()) {
        EXPECT_FLOAT_EQ(rules->time, atStart) << "the clock stands still under the ad";
    }
    ExpectInterstitialThenClose("level start");
    ExpectPlayable("after the start");

    rules->ShowPause();
    ExpectInterstitialThenClose("pause");
    EXPECT_TRUE(rules->uiCtrl->pause->IsActive());
    rules->HidePause();
    game.Run(0.5s);
    ExpectPlayable("after the pause");

    rules->CarDead();
    ExpectInterstitialThenClose("failure");
    EXPECT_TRUE(rules->uiCtrl->isShowFail);
    rules->OnReset();
    game.Run(3s);
    rules = game->FindObjectOfType<CarParkGameRule>();
    ASSERT_NE(rules, nullptr);
    ExpectInterstitialThenClose("restart");
    ExpectPlayable("after the restart");

    services::NotificationCenter::DefaultCenter().PostNotification(nullptr, "MissionComplete");
    game.Run(2.1s);
    ExpectInterstitialThenClose("win");
    EXPECT_TRUE(rules->uiCtrl->win->IsActive());
    EXPECT_EQ(game->Faults(), 0);
}

INSTANTIATE_TEST_SUITE_P(Deployments, LevelAdsTest, ::testing::Values("all", "rewarded"));

}  // namespace
