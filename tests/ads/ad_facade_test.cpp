#include <gtest/gtest.h>

#include "ads/ad_network_managers.h"
#include "ads/sdk_component.h"
#include "ads/sdk_manager.h"
#include "ads/store_links.h"
#include "engine/core/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/address_opener.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/selectable.h"
#include "services/ads/stand_in_ad_network.h"
#include "support/test_game.h"
#include "tools/app_version_action.h"

using namespace std::chrono_literals;
using testing_support::GameOptions;
using testing_support::TestGame;

namespace {

/// A component that pays out when its video is watched.
class Requester : public SDKComponent {
public:
    // A count and not a flag, so that paying twice shows up as 2.
    int rewards = 0;
    void OnRewardAdCompleted() override { ++rewards; }
    static void Describe(engine::Type<Requester>& type) { type.Base<SDKComponent>(); }
};

class AdFacadeTest : public ::testing::Test {
protected:
    // The text chooses which ads the game is set up with; fixtures below pass "rewarded" or "none"
    // instead.
    explicit AdFacadeTest(std::string ads = "all") : game(GameOptions{.ads = std::move(ads)}) {
        engine::TypeOf<Requester>();
        game->Scenes().LoadNow("Widgets");
        network = dynamic_cast<ads::StandInAdNetwork*>(ads::AdNetwork::Current());
    }
    /// Starts the facade, as the splash does; the network's first loads begin here.
    void Begin() { sdk = SDKManager::Instance(); }
    Requester& NewRequester(const char* name) { return game->CreateObject(name).AddComponent<Requester>(); }
    /// Lets the stand-in fill its first loads.
    void Loaded() {
        // A test may have called Begin already, so the facade is fetched only if it is still
        // missing.
        if (!sdk) Begin();
        game.Run(1.2s);
    }
    // Needs a video that is showing or about to. The run goes past the point where the reward is
    // earned, and the two frames after the close let the answers arrive.
    void WatchToTheEnd() {
        game.Run(5.1s);
        network->CloseFullScreen();
        game.Frames(2);
    }
    TestGame game;
    SDKManager* sdk = nullptr;
    ads::StandInAdNetwork* network = nullptr;
};

TEST_F(AdFacadeTest, AVideoWatchedToItsEndRewardsItsRequesterOnce) {
    Loaded();
    // Without a loaded video the checks below would say nothing, so the test ends here.
    ASSERT_TRUE(SDKManager::IsRewardAdReady());
    auto& first = NewRequester("First");
    auto& second = NewRequester("Second");
    sdk->WatchRewardAd(&first);
    sdk->WatchRewardAd(&second);  // Before any reward: only the last asker is paid.
    game.Frames(2);
    EXPECT_TRUE(network->IsShowingFullScreen());
    // Taken once the video is up; the 5.1 s spent watching may then add no more than 0.05 s of
    // game time.
    float gameTime = static_cast<float>(game->GetClock().Time());
    WatchToTheEnd();
    EXPECT_EQ(first.rewards, 0);
    EXPECT_EQ(second.rewards, 1);
    EXPECT_NEAR(game->GetClock().Time(), gameTime, 0.05) << "the game stands still under the video";
    // Long enough for a second reward to turn up late and for the next video to load.
    game.Run(3s);
    EXPECT_EQ(second.rewards, 1);
    EXPECT_TRUE(SDKManager::IsRewardAdReady()) << "the next video loads after the close";
}

TEST_F(AdFacadeTest, AVideoClosedEarlyRewardsNobody) {
    Loaded();
    auto& r = NewRequester("Requester");
    sdk->WatchRewardAd(&r);
    // Stops short of the reward, for which WatchToTheEnd allows 5.1 s.
    game.Run(3s);
    // The placeholder's own close button, pressed as a finger would.
    auto* close = game->Find("RewardedVideo/Card/Close");
    ASSERT_NE(close, nullptr);
    close->GetComponent<engine::Button>()->Press();
    // Carries the total to 9 s, past the time of the reward, so one that was merely late would be
    // noticed.
    game.Run(6s);
    EXPECT_EQ(r.rewards, 0);
    EXPECT_FALSE(network->IsShowingFullScreen());
    EXPECT_EQ(game->Find("RewardedVideo"), nullptr);
}

TEST_F(AdFacadeTest, ARewardWhoseRequesterIsGoneIsLoggedAndLost) {
    Loaded();
    auto& r = NewRequester("Requester");
    sdk->WatchRewardAd(&r);
    // Destroyed after the request and before the reward, so the facade is left with a requester
    // that no longer exists.
    game->Destroy(r.Object());
    engine::LogCapture log;
    WatchToTheEnd();
    EXPECT_TRUE(log.Contains("Null Error rewardResultMessTarget"));
    // Losing the reward is logged, but must not count as a fault of the game.
    EXPECT_EQ(game->Faults(), 0);
}

TEST_F(AdFacadeTest, AVideoThatFailsToShowLeavesTheRequestStandingForTheNextReward) {
    Loaded();
    network->failVideoShows = true;
    auto& r = NewRequester("Requester");
    sdk->WatchRewardAd(&r);
    game.Run(6s);
    EXPECT_EQ(r.rewards, 0);
    EXPECT_FALSE(network->IsShowingFullScreen());
    network->failVideoShows = false;
    // Goes straight to the wrapper with the callback already stored and names no requester. The
    // reward can reach r only if the failed show left the request in place.
    AdNetworkManagers::Instance()->ShowRewardAd(AdNetworkManagers::Instance()->rewardVideoCompleteCallBack);
    WatchToTheEnd();
    EXPECT_EQ(r.rewards, 1);
}

TEST_F(AdFacadeTest, AnswersComeInALaterFrameAndAnUnfilledLoadTakesItsTime) {
    // Set before Loaded, so that the very first load goes unfilled.
    network->failInterstitialLoads = true;
    engine::LogCapture log;
    Loaded();
    EXPECT_FALSE(SDKManager::IsInterstitialAdReady());
    // Only the 1.2 s of Loaded have passed by now.
    EXPECT_EQ(log.Count("InterstitialAdLoadFailedEvent"), 0u) << "an unfilled load answers only after some seconds";
    game.Run(8s);
    EXPECT_EQ(log.Count("InterstitialAdLoadFailedEvent"), 1u);
    // After 9.2 s in all there are two fetches and one failure, so retries do not pile up while an
    // answer is pending.
    EXPECT_EQ(log.Count("Fetch IntrstitialAd"), 2u) << "the load and one retry: the retry waits for its answer";
    network->failInterstitialLoads = false;
    // Leaves time for the pending retry to be answered and for a load to be filled now that the
    // switch is off.
    game.Run(9s);
    EXPECT_TRUE(SDKManager::IsInterstitialAdReady());

    sdk->ShowInterstitialAds(SDKManager::InterstitialAdsType::InterstitialAd, false);
    EXPECT_FALSE(log.Contains("InterstitialAdOpenedEvent")) << "never inside the call";
    game.Frames(1);
    EXPECT_TRUE(log.Contains("InterstitialAdOpenedEvent"));
}

TEST_F(AdFacadeTest, TheSwitchesAreKeptAndAClosedInterstitialSwitchStillCounts) {
    Loaded();
    sdk->CloseAdMobeInterstitialAllTheTime();
    SDKManager::ShowInterstitialAdByCheckAllAdTypes(false, "Pause", true);
    game.Frames(2);
    EXPECT_FALSE(network->IsShowingFullScreen());
    // The menu name passed in begins the key, and the attempt is counted though nothing was shown.
    EXPECT_EQ(game->Settings().GetInt("Pause_interstitial popup times {0}"), 1);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(game->Settings().GetInt("IsInterstitialOpen", -1), 0);
    game.Restart();
    // Asks for the instance anew, since sdk was taken before the restart.
    EXPECT_FALSE(SDKManager::Instance()->isAdmobInterstitialOpen) << "the switch survives a restart";
}

TEST_F(AdFacadeTest, WithNoInterstitialARewardedVideoStandsInAndPaysNobody) {
    network->failInterstitialLoads = true;
    Loaded();
    auto& r = NewRequester("Requester");
    sdk->WatchRewardAd(&r);
    // Closed before any reward, so this request must not be paid by the video that stands in
    // later.
    network->CloseFullScreen();
    // Time for another video to load; interstitials still fail, which leaves the video as the only
    // choice.
    game.Run(1.5s);
    engine::LogCapture log;
    SDKManager::ShowInterstitialAdByCheckAllAdTypes(false, "", true);
    game.Frames(2);
    EXPECT_TRUE(network->IsShowingFullScreen());
    WatchToTheEnd();
    EXPECT_EQ(r.rewards, 0);
    EXPECT_TRUE(log.Contains("Null Error rewardResultMessTarget"));
    EXPECT_FALSE(game->Settings().HasKey("_reward interstitial popup times {0}"))
        << "an empty menu name counts nothing";
}

TEST_F(AdFacadeTest, ASecondFacadeRemovesItself) {
    Begin();
    // A changed switch marks the first facade, so the last check shows that the second did not
    // disturb its state.
    sdk->isAdmobBannerOpen = false;
    auto& other = game->CreateObject("Other");
    other.AddComponent<SDKManager>();
    game.Frames(1);
    // The whole object goes, not just the component on it.
    EXPECT_EQ(game->Find("Other"), nullptr);
    EXPECT_EQ(SDKManager::Instance(), sdk);
    EXPECT_FALSE(sdk->isAdmobBannerOpen);
}

// Rows with nothing ready give back the source kind. Two InterstitialHouseAd rows differ only in
// the draw, 50 and 51, and give different results, which pins the boundary from both sides.
TEST(InterstitialChoice, ReChoosesAmongTheReadyKindsAndSwapsHouseKindsOnADraw) {
    using T = SDKManager::InterstitialAdsType;
    struct Case {
        T source;
        bool n, h, f;
        int draw;
        T result;
    } cases[] = {
        {T::InterstitialAd, true, true, true, 0, T::InterstitialAd},
        {T::InterstitialAd, false, true, false, 99, T::InterstitialHouseAd},
        {T::InterstitialAd, false, false, false, 0, T::InterstitialAd},
        {T::InterstitialHouseAd, true, false, true, 0, T::FullScreenInterstitialHouseAd},
        {T::InterstitialHouseAd, true, false, true, 99, T::FullScreenInterstitialHouseAd},
        {T::InterstitialHouseAd, false, true, true, 50, T::FullScreenInterstitialHouseAd},
        {T::InterstitialHouseAd, false, true, true, 51, T::InterstitialHouseAd},
        {T::InterstitialHouseAd, true, false, false, 0, T::InterstitialAd},
        {T::FullScreenInterstitialHouseAd, false, true, true, 0, T::InterstitialHouseAd},
        {T::FullScreenInterstitialHouseAd, false, true, true, 70, T::FullScreenInterstitialHouseAd},
        {T::FullScreenInterstitialHouseAd, false, false, false, 0, T::FullScreenInterstitialHouseAd},
    };
    // The message prints the inputs, as the line number is the same for each row.
    for (const auto& c : cases)
        EXPECT_EQ(SDKManager::DetectTargetAdType(c.source, c.n, c.h, c.f, c.draw), c.result)
            << static_cast<int>(c.source) << c.n << c.h << c.f << " draw " << c.draw;
}

// Adds nothing to the fixture and only groups the banner test under its own name.
class BannerTest : public AdFacadeTest {};

TEST_F(BannerTest, LocksHideTheBannerUntilTheLastIsReleasedAndNewOptionsReload) {
    Loaded();
    auto* wrapper = AdNetworkManagers::Instance();
    EXPECT_TRUE(AdNetworkManagers::IsBannerAdReady());
    EXPECT_FALSE(network->IsBannerOnScreen()) << "loaded at start, hidden while nobody wants it";
    wrapper->ShowBannerAd();
    EXPECT_TRUE(network->IsBannerOnScreen());
    auto& panel = game->CreateObject("Panel");
    AdNetworkManagers::LockBanner(panel);
    // Locking twice with one object counts once, so the single release below is enough to bring
    // the banner back.
    AdNetworkManagers::LockBanner(panel);
    EXPECT_EQ(wrapper->lockBannerItems.size(), 1u);
    EXPECT_FALSE(network->IsBannerOnScreen());
    AdNetworkManagers::UnLockBanner(panel);
    EXPECT_TRUE(network->IsBannerOnScreen());

    BannerShowOptions bottom(ads::BannerPosition::Bottom, BannerType::Banner);
    wrapper->ShowBannerAd(&bottom);
    // Asking for other options does not drop the loaded banner at once; the answer comes during
    // the run below.
    EXPECT_TRUE(AdNetworkManagers::IsBannerAdReady()) << "until the network answers";
    game.Run(1.2s);
    EXPECT_TRUE(AdNetworkManagers::IsBannerAdReady(bottom));
    EXPECT_TRUE(network->IsBannerOnScreen());
    auto& gone = game->CreateObject("Gone");
    AdNetworkManagers::LockBanner(gone);
    // Destroyed without being unlocked, which must not keep the banner hidden.
    game->DestroyImmediate(gone);
    EXPECT_FALSE(AdNetworkManagers::HasLockByItems()) << "a destroyed lock no longer counts";
}

class DefaultAdsTest : public AdFacadeTest {
protected:
    DefaultAdsTest() : AdFacadeTest("rewarded") {}
};

TEST_F(DefaultAdsTest, TheDefaultDeploymentShowsNoInterstitialButVideosPay) {
    Loaded();
    // The test has not touched the switches, so they are off through the deployment setting alone.
    EXPECT_FALSE(sdk->isAdmobInterstitialOpen);
    EXPECT_FALSE(sdk->isAdmobBannerOpen);
    SDKManager::ShowInterstitialAdByCheckAllAdTypes(false, "", true);
    game.Frames(2);
    EXPECT_FALSE(network->IsShowingFullScreen());
    auto& r = NewRequester("Requester");
    sdk->WatchRewardAd(&r);
    WatchToTheEnd();
    EXPECT_EQ(r.rewards, 1);
}

class NoAdsTest : public AdFacadeTest {
protected:
    NoAdsTest() : AdFacadeTest("none") {}
};

TEST_F(NoAdsTest, WithNoneTheNetworkNeverHasAnything) {
    // Far longer than the 1.2 s in which the full setup fills its first loads.
    game.Run(20s);
    EXPECT_FALSE(SDKManager::IsRewardAdReady());
    EXPECT_FALSE(SDKManager::IsInterstitialAdReady());
    EXPECT_FALSE(SDKManager::IsBannerAdReady());
}

TEST_F(AdFacadeTest, StoreLinksUseTheConfiguredOrBuiltAddresses) {
    Begin();
    auto* app = sdk->appInfos.Get();
    auto* publisher = sdk->publisherInfos.Get();
    ASSERT_TRUE(app && publisher);
    // A stored 2 does not yet count as disabled; opening the rating page is what disables it.
    game->Settings().SetInt("ratemeDisabled", 2);
    EXPECT_FALSE(sdk->IsRatemeDisabled());
    sdk->ShowGameRatePage();
    EXPECT_TRUE(sdk->IsRatemeDisabled());
    EXPECT_EQ(app->AndroidBundleID, "com.example.kerbside");
    EXPECT_EQ(engine::OpenedAddresses().back(), "market://details?id=com.example.kerbside");
    sdk->GoToPublisherPage();
    // The space in the publisher's name must arrive encoded as %20.
    EXPECT_EQ(engine::OpenedAddresses().back(), "market://search?q=pub:Example%20Games");
    // With an id set, the page is addressed by that id and no longer by a search for the name.
    publisher->AndroidPublisherID = "123";
    EXPECT_EQ(publisher->GetPublisherPageUrl(), "https://store.example.com/store/apps/dev?id=123");
    // A store details address becomes the market form with the same id; one already in that form,
    // or any other page, comes back unchanged.
    EXPECT_EQ(OpenApp::StoreForm("https://store.example.com/store/apps/details?id=x"), "market://details?id=x");
    EXPECT_EQ(OpenApp::StoreForm("market://details?id=y"), "market://details?id=y");
    EXPECT_EQ(OpenApp::StoreForm("https://www.example.com/page"), "https://www.example.com/page");
    sdk->OpenTwitter();
    EXPECT_EQ(engine::OpenedAddresses().back(), "https://www.example.com/kerbside/twitter");
    // Refused for its file scheme; the next one is refused although it starts with https, as it
    // has a space and further text after it.
    EXPECT_FALSE(engine::OpenAddress("file:///etc/passwd"));
    EXPECT_FALSE(engine::OpenAddress("https://a.example.com/ --flag"));
}

TEST(Times, SecondsFromTheEpochAndTheFullDateForm) {
    EXPECT_EQ(SDKManager::TotalSecondFormTimeStart(1772366400), 1772366400);
    // The second argument is the start to count from: 100 - 40 = 60. Left out, it takes nothing
    // away.
    EXPECT_EQ(SDKManager::TotalSecondFormTimeStart(100, 40), 60);
    // This moment has one-digit month, day, hour, minute and second, so the padding with zeros is
    // tested, along with the milliseconds.
    EXPECT_EQ(SDKManager::DateTimeToFullString(1551949503.042), "2019/03/07 09:05:03.042");
}

TEST(VersionActions, RunOnceEvenWhenTheyFail) {
    TestGame game;
    int runs = 0;
    AppVersionAction::VersionAction ok("1.2", "12", [&] { ++runs; });
    AppVersionAction::VersionAction bad("1.3", "13", [&] {
        // Counted before the throw, so a failed run still shows in the total.
        ++runs;
        throw std::runtime_error("disk full");
    });
    EXPECT_EQ(ok.prefsKey(), "VersionAction (1.2:12)");
    engine::LogCapture log;
    AppVersionAction::VersionAction::CheckAndInvoke({ok, bad});
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(log.Contains("VersionAction (1.3:13) exception Invoke Addition Action : disk full"));
    game.Restart();
    AppVersionAction::VersionAction::CheckAndInvoke({ok, bad});
    // Still 2 after the restart: the failed action is marked as done just like the good one and is
    // not tried again.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(log.Contains("VersionAction (1.2:12) Has Been Invoke Addition Action"));
    EXPECT_EQ(log.Lines().back().text, "End VersionAction Checker");
}

TEST(VersionActions, AnyFailureStaysInsideItsActionAndTheRestStillRun) {
    TestGame game;
    int runs = 0;
    AppVersionAction::VersionAction odd("2.0", "20", [&] {
        ++runs;
        // Throws an int, which a handler for std::exception alone would let through; the log line
        // then has no text after the colon.
        throw 7;
    });
    // An action without a function is treated as a failed one and must not stop those after it.
    AppVersionAction::VersionAction empty("2.1", "21", nullptr);
    AppVersionAction::VersionAction ok("2.2", "22", [&] { ++runs; });
    engine::LogCapture log;
    AppVersionAction::VersionAction::CheckAndInvoke({odd, empty, ok});
    // Counts odd and ok; the empty action has nothing to run.
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(log.Contains("VersionAction (2.0:20) exception Invoke Addition Action : "));
    EXPECT_TRUE(log.Contains("VersionAction (2.1:21) exception Invoke Addition Action : "));
    // Both failures are stored as done, under the same text that the log uses.
    EXPECT_EQ(game->Settings().GetInt("VersionAction (2.0:20)", 0), 1);
    EXPECT_EQ(game->Settings().GetInt("VersionAction (2.1:21)", 0), 1);
    EXPECT_EQ(log.Lines().back().text, "End VersionAction Checker");
}

}  // namespace
