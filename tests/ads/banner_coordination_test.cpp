#include <gtest/gtest.h>

#include <thread>

#include "ads/ad_network_managers.h"
#include "ads/banner_components.h"
#include "ads/sdk_manager.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/http.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_placements.h"
#include "services/ads/stand_in_ad_network.h"
#include "support/promo_server.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using PromotSystem::PromotBannerPosition;
using PromotSystem::PromotBannerType;
using PromotSystem::PromotSystemManagers;
using testing_support::GameOptions;
using testing_support::PromoServer;
using testing_support::TestGame;

namespace {

/// The facade with the stand-in ad network and the stand-in promotion server, its house banner
/// downloaded and ready.
class BannerCoordinationTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<PromoServer>();
        // The server's settings go into the environment before the game is made, so that the game
        // can find them from its start.
        server->Export();
        game = std::make_unique<TestGame>(GameOptions{.ads = "all"});
        (*game)->Scenes().LoadNow("Widgets");
        network = dynamic_cast<ads::StandInAdNetwork*>(ads::AdNetwork::Current());
        // The cast gives null if the current network is another kind. A fatal failure in SetUp
        // keeps the test body from running, so the tests use network without a check.
        ASSERT_NE(network, nullptr);
    }
    void TearDown() override {
        // Taken down in reverse order: the game goes while its server still exists, and the
        // environment is cleared last so that the next test starts without it.
        game.reset();
        server.reset();
        PromoServer::ClearEnvironment();
    }
    /// Starts the facade and waits, in real time too, until the house banner can show.
    void Begin() {
        // sdk and promot stay null until this point, so a test that uses them has to call Begin
        // first.
        sdk = SDKManager::Instance();
        promot = PromotSystemManagers::Instance();
        auto until = std::chrono::steady_clock::now() + 10s;
        // The download needs real time, which stepping frames alone does not give, hence the short
        // sleep. The limit of 10 seconds ends the wait if the banner never comes.
        while (!promot->IsPromotBannerReady() && std::chrono::steady_clock::now() < until) {
            game->Frames(1);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_TRUE(promot->IsPromotBannerReady());
    }
    SDKBannerAdComponent& NewBanner(SDKBannerAdComponent::PromotBannerOption option) {
        auto& banner = (*game)->CreateObject("Screen").AddComponent<SDKBannerAdComponent>();
        banner.ShowOption = BannerShowOptions(ads::BannerPosition::Bottom, BannerType::Banner);
        banner.promotBannerOption = option;
        return banner;
    }
    static bool HouseShows() { return PromotSystemManagers::IsInShowingBanner(); }

    std::unique_ptr<PromoServer> server;
    std::unique_ptr<TestGame> game;
    ads::StandInAdNetwork* network = nullptr;
    SDKManager* sdk = nullptr;
    PromotSystemManagers* promot = nullptr;
};

TEST_F(BannerCoordinationTest, TheHouseBannerFillsThePlaceUntilTheNetworkBannerLoads) {
    // Set before Begin, because starting the facade can already start a banner load.
    network->failBannerLoads = true;
    Begin();
    NewBanner(SDKBannerAdComponent::PromotBannerOption::None);
    game->Frames(2);
    ASSERT_TRUE(AdNetworkManagers::IsWaitingLoadingBanner());
    EXPECT_TRUE(HouseShows());
    auto& options = PromotSystemManagers::preBannerShowOptions();
    EXPECT_EQ(options.Position, PromotBannerPosition::Botton) << "where the network banner will be";
    EXPECT_EQ(options.Size, PromotBannerType::Banner);

    network->failBannerLoads = false;
    game->Run(10s);  // The failed load answers late; the retry is filled.
    ASSERT_TRUE(AdNetworkManagers::IsBannerAdReady());
    EXPECT_TRUE(network->IsBannerOnScreen());
    EXPECT_FALSE(HouseShows()) << "the house banner gives way";
}

TEST_F(BannerCoordinationTest, AForcingScreenLocksTheNetworkBannerAndReleasesItWhenItCloses) {
    Begin();
    auto& plain = NewBanner(SDKBannerAdComponent::PromotBannerOption::None);
    game->Run(1.2s);  // Its options differ from the first load's: the network loads again.
    ASSERT_TRUE(network->IsBannerOnScreen());
    EXPECT_FALSE(HouseShows());

    auto& forcing = NewBanner(SDKBannerAdComponent::PromotBannerOption::ForcePromotBanner);
    game->Frames(2);
    EXPECT_EQ(sdk->specialPromotBannerOptionBanenr.Get(), &forcing.Object());
    EXPECT_FALSE(network->IsBannerOnScreen()) << "held hidden by the forcing screen";
    EXPECT_TRUE(HouseShows());

    // A panel over it hides both; the lock of the panel is not the forcing screen's.
    auto& panel = (*game)->CreateObject("Panel");
    // The panel is inactive while its flags are set, so that the later SetActive(true) is the
    // change on which the toggler takes its lock, and SetActive(false) the one on which it gives
    // it back.
    panel.SetActive(false);
    auto& toggler = panel.AddComponent<BannerToggler>();
    toggler.autoLockBanner = toggler.autoUnLockBanner = true;
    panel.SetActive(true);
    game->Frames(2);
    EXPECT_FALSE(network->IsBannerOnScreen());
    EXPECT_FALSE(HouseShows());
    panel.SetActive(false);
    game->Frames(2);
    EXPECT_TRUE(HouseShows()) << "back to the forcing screen's house banner";

    forcing.Object().SetActive(false);
    plain.LoadBannerAd();  // The screen below asks again, as when it comes back.
    game->Frames(2);
    EXPECT_EQ(sdk->specialPromotBannerOptionBanenr.Get(), nullptr);
    EXPECT_TRUE(network->IsBannerOnScreen());
    EXPECT_FALSE(HouseShows());
}

TEST(BannerOptions, TheHouseOptionsFollowTheNetworkBanner) {
    PromotSystem::PromotBannerShowOptions house(PromotBannerPosition::Top, PromotBannerType::SmartBanner);
    // The call tells whether the house options already match and, if not, changes them. Top and
    // SmartBanner against Bottom and Banner gives false and leaves Botton and Banner, so the same
    // call then gives true. Asking for Top gives false again and moves the position back.
    EXPECT_FALSE(SDKManager::CheckBannerOptions(ads::BannerPosition::Bottom, BannerType::Banner, house));
    EXPECT_EQ(house.Position, PromotBannerPosition::Botton);
    EXPECT_EQ(house.Size, PromotBannerType::Banner);
    EXPECT_TRUE(SDKManager::CheckBannerOptions(ads::BannerPosition::Bottom, BannerType::Banner, house));
    EXPECT_FALSE(SDKManager::CheckBannerOptions(ads::BannerPosition::Top, BannerType::Banner, house));
    EXPECT_EQ(house.Position, PromotBannerPosition::Top);
}

}  // namespace
