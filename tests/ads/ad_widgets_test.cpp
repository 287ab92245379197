#include <gtest/gtest.h>

#include "ads/ad_network_managers.h"
#include "ads/interstitial_widgets.h"
#include "ads/sdk_component.h"
#include "ads/sdk_manager.h"
#include "engine/core/log.h"
#include "engine/core/version.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "services/ads/stand_in_ad_network.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::GameOptions;
using testing_support::TestGame;

namespace {

class AdWidgetsTest : public ::testing::Test {
protected:
    AdWidgetsTest() : game(GameOptions{.ads = "all"}) {
        game->Scenes().LoadNow("Widgets");
        // The pointer is borrowed, and the cast gives null if the network in use is of another
        // type. It is taken before the facade starts, so that failure flags can be set in time.
        network = dynamic_cast<ads::StandInAdNetwork*>(ads::AdNetwork::Current());
    }
    /// Starts the facade, as the splash does; the network's first loads begin here.
    void Begin() { sdk = SDKManager::Instance(); }
    engine::SceneObject& Child(engine::SceneObject& parent, const char* name) {
        auto& o = game->CreateObject(name);
        o.GetTransform().SetParent(&parent.GetTransform(), false);
        return o;
    }
    // Lets the video's time pass before closing it, then runs two frames so that the reward can
    // arrive before the caller checks for it.
    void WatchToTheEnd() {
        game.Run(5.1s);
        network->CloseFullScreen();
        game.Frames(2);
    }
    // Holds the simulated run that network and sdk point into, so those two are good just as long
    // as this run lasts.
    TestGame game;
    ads::StandInAdNetwork* network = nullptr;
    SDKManager* sdk = nullptr;
};

TEST_F(AdWidgetsTest, TheTwoStateButtonCountsTapsAndPaysOnlyWhenAVideoIsThere) {
    // Set before Begin, because the first loads go out there and would otherwise fill.
    network->failVideoLoads = true;
    Begin();
    auto& root = game->CreateObject("WatchButton");
    auto& available = Child(root, "Available");
    auto& none = Child(root, "None");
    auto& button = root.AddComponent<WatchAdButtonWithTwoStates>();
    // Becomes the front of the settings keys: Shop gives "Shop_tap times {0}", with the {0} kept
    // as it is.
    button.analyticsKeyWord = "Shop";
    button.availableObject = engine::Ref<engine::SceneObject>(&available);
    button.noAvailableObject = engine::Ref<engine::SceneObject>(&none);
    button.CheckVidwoAdPreloadState();  // Wired after its creation, as a scene would have it at creation.
    int noVideo = 0;
    int rewards = 0;
    // Stays -1 if the reward does not fire, which tells that case from a success count of 0.
    int successesWhenPaid = -1;
    button.onNoAvailable.AddListener([&] { ++noVideo; });
    button.OnReward.AddListener([&] {
        ++rewards;
        // Read inside the callback to catch the value at the moment of paying. A success counted
        // after the reward would give 0 here.
        successesWhenPaid = game->Settings().GetInt("Shop_success times {0}");
    });
    game.Run(1.5s);
    EXPECT_FALSE(available.IsActiveSelf());
    EXPECT_TRUE(none.IsActiveSelf());

    // A tap without a video is still counted and raises onNoAvailable, but goes no further.
    button.OnClickWatchVideo();
    game.Frames(2);
    EXPECT_EQ(noVideo, 1);
    EXPECT_EQ(game->Settings().GetInt("Shop_tap times {0}"), 1);
    EXPECT_FALSE(network->IsShowingFullScreen()) << "nothing is asked of the network without a video";

    network->failVideoLoads = false;  // The network keeps seeking a video: the next search fills.
    game.Run(10s);
    ASSERT_TRUE(SDKManager::IsRewardAdReady());
    EXPECT_TRUE(available.IsActiveSelf()) << "the button follows the video within a frame";
    EXPECT_FALSE(none.IsActiveSelf());

    button.OnClickWatchVideo();
    game.Frames(2);
    EXPECT_TRUE(network->IsShowingFullScreen());
    WatchToTheEnd();
    EXPECT_EQ(noVideo, 1);
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(successesWhenPaid, 1) << "the success is counted before the reward fires";
    // Both taps are counted, the one without a video and the one that paid, while successes stand
    // at 1.
    EXPECT_EQ(game->Settings().GetInt("Shop_tap times {0}"), 2);
}

TEST_F(AdWidgetsTest, TheRewardButtonBreathesOnGameTimeAndSwellsWhilePressed) {
    Begin();
    auto& o = game->CreateObject("Breathing");
    auto& effect = o.AddComponent<WatchAdGetRewardButtonEffect>();
    // Starting below and above the expected range of 1.0 to 1.1 makes the first sample replace
    // both values.
    float largest = 0;
    float smallest = 10;
    for (int i = 0; i < 180; ++i) {
        // Sampling after single frames catches the turning points, which a longer run between
        // samples could step over.
        game.Frames(1);
        largest = std::max(largest, o.GetTransform().LocalScale().x);
        smallest = std::min(smallest, o.GetTransform().LocalScale().x);
    }
    EXPECT_NEAR(largest, 1.1f, 0.01f);
    EXPECT_NEAR(smallest, 1.0f, 0.01f);

    effect.IsAnimate = false;
    // Breathing may stop at any point of its swing, so the value is put back to 1 to give the
    // following checks a known start.
    effect.nowValue = 1;
    game.Run(1s);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 1.0f) << "without breathing the scale rests at its value";
    engine::PointerEvent press{};
    effect.OnPointerDown(press);
    game.Run(1s);
    // The comparison is practically exact: within the second the swelling must arrive at 1.1 and
    // not just come near it.
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 1.1f);
    effect.OnPointerUp(press);
    game.Run(1s);
    EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 1.0f);
}

TEST_F(AdWidgetsTest, TheInterstitialButtonMirrorsReadinessAndTheRegistryHidesWhatWouldCoverIt) {
    // As with the videos, the failure must be in place before Begin sends the first load.
    network->failInterstitialLoads = true;
    Begin();
    auto& root = game->CreateObject("InterstitialButton");
    auto& available = Child(root, "Available");
    auto& none = Child(root, "None");
    auto& button = root.AddComponent<InterstitialAdStateButton>();
    button.adType = SDKManager::InterstitialAdsType::InterstitialAd;
    button.autoDetectAdStateAndChangeType = false;
    // The second entry is an unset reference, so the button has to pass over empty slots in its
    // lists.
    button.availableStateItems = {engine::Ref<engine::SceneObject>(&available), {}};
    button.noAvailableStateItems = {engine::Ref<engine::SceneObject>(&none)};
    game.Frames(2);
    EXPECT_FALSE(available.IsActiveSelf());
    EXPECT_TRUE(none.IsActiveSelf());
    EXPECT_FALSE(button.adStateFlag);

    network->failInterstitialLoads = false;  // The failed load is fetched again, and fills.
    game.Run(11s);
    ASSERT_TRUE(SDKManager::IsInterstitialAdReady());
    EXPECT_TRUE(button.isInterstitialAdReadyFlag);
    EXPECT_TRUE(available.IsActiveSelf());
    EXPECT_FALSE(none.IsActiveSelf());
    button.ShowInterstitialAds();
    game.Frames(2);
    EXPECT_TRUE(network->IsShowingFullScreen());
    network->CloseFullScreen();

    // The registry is static and may hold entries from the scene, so it is emptied to make the
    // counts below exact.
    InterstitialAdConflictObjects::allConflictObjects->clear();
    auto& coverA = game->CreateObject("CoverA");
    auto& coverB = game->CreateObject("CoverB");
    auto& registry = coverA.AddComponent<InterstitialAdConflictObjects>();
    // Enabling is what registers the list, so the component is switched off while the list is
    // filled and on again afterwards.
    registry.SetEnabled(false);
    registry.Reset();
    registry.conflictObjects.emplace_back(&coverB.GetTransform());
    registry.SetEnabled(true);
    // CoverB was the one entry added by hand, so the second must be the component's own transform,
    // put there by Reset.
    EXPECT_EQ(InterstitialAdConflictObjects::allConflictObjects->size(), 2u);
    game->Destroy(coverB);
    // A frame is run so that the destruction has taken effect. The registry must then leave out
    // the dead entry and count 1 of its 2.
    game.Frames(1);
    engine::LogCapture log;
    InterstitialAdConflictObjects::HideAllConflictObjects();
    EXPECT_TRUE(log.Contains("HideAllConflictObjects : Count  1"));
    EXPECT_EQ(coverA.GetTransform().LocalScale(), engine::Vec3(0));
}

TEST(AdNetworkStart, NamesTheVersionAndStartsTheNetworkOnceWithoutLoggingItsKey) {
    TestGame game(GameOptions{.ads = "all"});
    // Capturing begins before the scene loads, so lines logged at start-up are included in the
    // counts.
    engine::LogCapture log;
    game->Scenes().LoadNow("Widgets");
    SDKManager::Instance();
    auto* wrapper = AdNetworkManagers::Instance();
    ASSERT_NE(wrapper, nullptr);
    // The later search of the log for the key means something just when there is a key to find.
    ASSERT_FALSE(wrapper->appKey.empty());
    auto& second = game->CreateObject("Second");
    second.AddComponent<AdNetworkManagers>();
    game.Frames(2);
    EXPECT_EQ(game->Find("Second"), nullptr) << "a second wrapper removes itself";
    EXPECT_EQ(log.Count(std::string("Engine version ") + engine::EngineVersion()), 1u);
    // Counted after the second wrapper has come and gone, so a duplicate that started the network
    // again would give 2.
    EXPECT_EQ(log.Count("Initialising the ad network"), 1u);
    EXPECT_FALSE(log.Contains(wrapper->appKey));
    auto* network = dynamic_cast<ads::StandInAdNetwork*>(ads::AdNetwork::Current());
    ASSERT_NE(network, nullptr);
    EXPECT_TRUE(network->IsInitialised());
}

TEST(AdFacadeEditorReset, NamesTheFacadesObject) {
    TestGame game(GameOptions{.ads = "none"});
    auto& facade = game->CreateObject("Ads").AddComponent<SDKManager>();
    // The object is created as "Ads", and after Reset it must bear the facade's name.
    facade.Reset();
    EXPECT_EQ(facade.Object().Name(), "SDKManager");
}

}  // namespace
