// The ad, store and house-ad pieces of the menus where they stand in the real content.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "ads/house_ad_banner.h"
#include "ads/sdk_component.h"
#include "ads/sdk_manager.h"
#include "ads/store_links.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/system/address_opener.h"
#include "engine/system/http.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/pointer.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/widget_system.h"
#include "shell/rateme.h"
#include "shell/sound_setting.h"
#include "support/house_ad_server.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using testing_support::HouseAdServer;
using testing_support::TestGame;

namespace {

void Settle(TestGame& game) { testing_support::SettleTransfers(game); }

// Matches the whole address against every one recorded so far, so a true result says that it was
// opened, not when or how often.
bool Opened(const std::string& address) {
    const auto& all = engine::OpenedAddresses();
    return std::find(all.begin(), all.end(), address) != all.end();
}

// Null means either that the path names no object or that the object has no T. Callers assert on
// the result before they use it.
template <class T>
T* FindOn(TestGame& game, const std::string& path) {
    auto* o = game->Find(path);
    return o ? o->GetComponent<T>() : nullptr;
}

}  // namespace

TEST(MenuAds, TheShopShowsTheHouseBannerAndOpensItsGame) {
    HouseAdServer server;
    // The server's settings are exported before the game is built, so the game finds them when its
    // shop loads.
    server.Export();
    TestGame game;
    game->Scenes().LoadNow("Shop");
    Settle(game);
    auto* banner = FindOn<houseadnew>(game, "Canvas/housead");
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(banner->bannerimg, nullptr);
    EXPECT_TRUE(banner->GetComponent<engine::RawImage>()->IsEnabled());
    EXPECT_EQ(banner->Object().GetTransform().LocalScale().x, 1) << "shown on every visit";
    banner->GetComponent<engine::Button>()->onClick.Invoke();
    // The click is given time to settle as well, and only then is the opened address looked for.
    Settle(game);
    EXPECT_TRUE(Opened(HouseAdServer::kTarget));
    HouseAdServer::ClearEnvironment();
}

TEST(MenuAds, WithoutAServerTheShopsBannerStaysOutOfSight) {
    // Clears first, so settings left by an earlier test cannot give this game a server.
    HouseAdServer::ClearEnvironment();
    TestGame game;
    game->Scenes().LoadNow("Shop");
    game.Run(1s);
    auto* banner = FindOn<houseadnew>(game, "Canvas/housead");
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->GetComponent<engine::RawImage>()->IsEnabled());
}

TEST(MenuAds, TheBestValueRibbonShowsOnTheFirstVisitThenEveryThird) {
    TestGame game;
    std::vector<bool> shown;
    // One game lives through all five loads, so its count of visits carries on. Visits 0 and 3
    // show the ribbon and 1, 2 and 4 do not.
    for (int visit = 0; visit < 5; ++visit) {
        game->Scenes().LoadNow("Shop");
        game.Frames(2);
        // The ribbon counts as hidden when its scale is zero. The object itself must still be
        // found, or the lookup would yield null here.
        shown.push_back(game->Find("Canvas/Offer/Ribbon")->GetTransform().LocalScale().x > 0);
    }
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, true, false}));
}

TEST(MenuAds, OpeningTheShopOrTheHelpAsksForAnInterstitial) {
    for (const char* scene : {"Shop", "Help"}) {
        // Each scene gets a new game, so an interstitial raised by the shop cannot pass for one
        // raised by the help.
        TestGame game({.ads = "all"});
        game->Scenes().LoadNow("Cover");
        game.Run(3s);  // The network has an interstitial by now.
        // Nothing may be up before the scene changes. Without this check an interstitial shown by
        // the cover itself would satisfy the test.
        EXPECT_EQ(game->Find("Interstitial"), nullptr);
        game->Scenes().LoadNow(scene);
        game.Run(1s);
        EXPECT_NE(game->Find("Interstitial"), nullptr) << scene;
    }
}

TEST(MenuAds, TheSettingsPanelRatesTheGameAndOpensThePublishersPages) {
    TestGame game;
    game->Scenes().LoadNow("Cover");
    game.Run(0.5s);
    engine::PointerEvent up;
    // Every pointer handler on the button gets the release, so the test need not know which of
    // them opens the page.
    for (const char* name : {"Canvas/Setting/Facebook", "Canvas/Setting/Twitter"})
        for (auto* h : game->Find(name)->GetComponents<engine::PointerHandler>()) h->OnPointerUp(up);
    EXPECT_TRUE(Opened("https://www.example.com/kerbside/facebook"));
    EXPECT_TRUE(Opened("https://www.example.com/kerbside/twitter"));
    // Checked before the tap on RateUs, so the change to true below can only come from that tap.
    EXPECT_FALSE(SDKManager::Instance()->IsRatemeDisabled());
    for (auto* h : game->Find("Canvas/Setting/RateUs")->GetComponents<engine::PointerHandler>()) h->OnPointerUp(up);
    EXPECT_TRUE(SDKManager::Instance()->IsRatemeDisabled()) << "rating from the settings asks no more";
}

TEST(MenuAds, TheScreenStaysAwakeFromTheSplashOn) {
    TestGame game;
    game->Scenes().LoadNow("Spalsh_QNG");
    game.Frames(2);
    auto* first = ScreenSleepManager::_instance->Get();
    ASSERT_NE(first, nullptr) << "the splash keeps the screen awake";
    // The splash must move on to the cover by itself. The test loads nothing here and only allows
    // it up to 2000 frames.
    ASSERT_TRUE(testing_support::FramesUntil(
        game, [&] { return game->Scenes().ActiveName() == "Cover"; }, 2000));
    auto managers = game->FindObjectsOfType<ScreenSleepManager>();
    // Exactly one manager may exist: a second would mean that a later scene had added its own
    // beside the one from the splash.
    ASSERT_EQ(managers.size(), 1u);
    EXPECT_EQ(managers[0], first) << "kept across scene changes";
    // Belonging to the survivors' scene is what lets the object outlive the scene it was made in.
    EXPECT_EQ(managers[0]->Object().GetScene(), &game->Scenes().Survivors());
}

TEST(MenuAds, TheShopsWatchButtonBreathesAndSwellsUnderAFinger) {
    TestGame game;
    SDKManager::Instance();
    game.Run(1.5s);  // The stand-in network has a video by then.
    // The video has to be ready before the shop loads, because the watch button is expected only
    // when there is one to offer.
    ASSERT_TRUE(SDKManager::IsRewardAdReady());
    game->Scenes().LoadNow("Shop");
    game.Run(1s);
    auto* watch = game->Find("Canvas/Offer/Watch");
    ASSERT_NE(watch, nullptr) << "a video is ready";
    auto* effect = watch->GetComponent<WatchAdGetRewardButtonEffect>();
    ASSERT_NE(effect, nullptr) << "the shop's reward button gives its watch button the effect";
    auto& t = watch->GetTransform();
    // Both start outside the range the scale can reach, so the first frame replaces them.
    float lo = 10, hi = 0;
    for (int i = 0; i < 240; ++i) {
        game.Frames(1);
        lo = std::min(lo, t.LocalScale().x);
        hi = std::max(hi, t.LocalScale().x);
    }
    // The breathing runs from 1 to 1.1, and each bound leaves 0.005 for the overshoot.
    EXPECT_GE(lo, 0.995f);  // A frame's step past either end before it turns.
    EXPECT_GT(hi, 1.07f) << "it breathes up to a tenth larger";
    EXPECT_LE(hi, 1.105f);

    // Held down, it grows a tenth beyond its breathing, and comes back once let go.
    auto& widgets = game->Get<engine::WidgetSystem>();
    // The layout is brought up to date first, because the finger is aimed at the centre of the
    // button's laid-out rectangle.
    widgets.Layout();
    engine::Vec2 at = widgets.ScreenCenter(*watch->GetComponent<engine::RectTransform>());
    engine::Input::Get().QueuePointer(0, at, true);
    game.Run(1s);
    // Compared with the effect's current nowValue and not with a fixed size, since the breathing
    // value varies. At a nowValue of 1.05 the held button should measure 1.155, give or take 0.02.
    EXPECT_NEAR(t.LocalScale().x, effect->nowValue * 1.1f, 0.02f);
    EXPECT_GT(t.LocalScale().x, 1.1f - 0.01f);
    // The finger is lifted in a corner, away from the button, and the button must still return to
    // its plain breathing size.
    engine::Input::Get().QueuePointer(0, engine::Vec2(1, 1), false);
    game.Run(1s);
    EXPECT_NEAR(t.LocalScale().x, effect->nowValue, 0.02f);
}
