#include "ads/ad_test_scenes.h"

#include <gtest/gtest.h>

#include "ads/ad_network_managers.h"
#include "ads/banner_components.h"
#include "ads/interstitial_widgets.h"
#include "ads/sdk_manager.h"
#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/system/address_opener.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "services/ads/stand_in_ad_network.h"
#include "shell/time_manager.h"
#include "support/test_game.h"
#include "ui/drop_down_item.h"
#include "ui/scrollable_text.h"

using namespace std::chrono_literals;
using testing_support::GameOptions;
using testing_support::TestGame;

namespace {

int Lines(const ScrollableText& console, const std::string& text) {
    int n = 0;
    // The comparison adds 0 or 1, so a message holding the text twice still counts once.
    for (const auto& m : console.messages) n += m.find(text) != std::string::npos;
    return n;
}

/// Clicks the button at `path` as a tap on it would.
void Click(TestGame& game, const std::string& path) {
    auto* o = game->Find(path);
    // A fatal assertion leaves just this helper: the missing path is reported and the null pointer
    // is not used, but the calling test carries on.
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<engine::Button>()->onClick.Invoke();
}

/// Opens an ad test scene with every kind of stand-in ad filled, and lets its ads load.
void OpenFilled(TestGame& game, const char* scene) {
    // The filling comes from the game's options, not from here, so the caller must have built the
    // game with ads set to "all".
    game->Scenes().LoadNow(scene);
    game.Run(2s);
}

/// Clicks the button at `path` and lets the game run on for `settle`.
void Press(TestGame& game, const std::string& path, std::chrono::duration<double> settle) {
    Click(game, path);
    game.Run(settle);
}

}  // namespace

// Opening the console must add one listener to the wrapper and closing must take it away. The
// scene opens it once and the loop twice more, so a listener left behind at closing would print
// the probe line three times instead of once.
TEST(AdTestScenesTest, TheAdConsolePrintsEachWrapperLineOncePerOpening) {
    TestGame game({.ads = "all"});
    game->Scenes().LoadNow("AdsTestDemo");
    game.Run(0.2s);
    auto* demo = game->FindObjectOfType<AdsTestDemo>();
    ASSERT_NE(demo, nullptr);
    // Both references are followed below, so the test stops here if the console has not found them
    // after 0.2 s.
    ASSERT_TRUE(demo->console && demo->manager);
    auto* manager = demo->manager.Get();
    EXPECT_EQ(demo->adapterDebugToggle->isOn, manager->showDebugLog);

    for (int i = 0; i < 2; ++i) {  // Closed and opened again, twice.
        demo->Object().SetActive(false);
        demo->Object().SetActive(true);
    }
    // Raising the wrapper's event by hand gives a text that nothing else prints, which makes the
    // count exact.
    manager->additionLogInfo.Invoke(std::string("probe line"));
    EXPECT_EQ(Lines(*demo->console, "probe line"), 1);
    demo->Object().SetActive(false);
    manager->additionLogInfo.Invoke(std::string("while closed"));
    EXPECT_EQ(Lines(*demo->console, "while closed"), 0);

    demo->Object().SetActive(true);
    // Passing the opposite of the current flag makes this a real change whichever way the wrapper
    // starts.
    demo->ToggleAdNetworkDebug(!manager->showDebugLog);
    demo->OnRewardAdCompleted();
    EXPECT_EQ(Lines(*demo->console, "OnRewardAdCompleted"), 1);
}

// A value set on a drop-down has to reach the banner loader through the item's own change handler.
// The test calls the bench directly just once, for the item that is not wired to it.
TEST(AdTestScenesTest, TheBannerBenchChangesTheBannerFromItsLists) {
    TestGame game({.ads = "all"});
    game->Scenes().LoadNow("SDKBannarTest");
    game.Run(0.5s);
    auto* bench = game->FindObjectOfType<SDKBannarTest>();
    ASSERT_NE(bench, nullptr);
    auto& size = *bench->bannerSizeTypeItemList[0];
    auto& position = *bench->positionTypeItemList[0];
    auto& option = *bench->bannerPromotOptionTypeItemList[0];
    EXPECT_EQ(size.itemList, (std::vector<std::string>{"SmartBanner", "Banner"}));
    EXPECT_EQ(size.Value(), "SmartBanner");
    EXPECT_EQ(position.Value(), "BOTTOM");
    EXPECT_EQ(option.Value(), "None");
    {
        // The capture starts after the bench has opened, so lines logged for its first banner
        // cannot satisfy the check below.
        engine::LogCapture log;
        size.Value("Banner");
        position.Value("TOP");
        EXPECT_EQ(bench->admobBannerLoader->ShowOption.Size, BannerType::Banner);
        EXPECT_EQ(bench->admobBannerLoader->ShowOption.Position, ads::BannerPosition::Top);
        // The line names both new values. After the first change the position was still BOTTOM, so
        // this text has to come from the request that follows the second change.
        EXPECT_TRUE(log.Contains("Show Banner Ad:TOP,Banner")) << "the banner is asked for again with the new options";
    }
    {
        // A name that is not a size changes nothing but still reloads the banner.
        auto& odd = game->CreateObject("Odd").AddComponent<DropDownItem>();
        // This item is created here and not wired to the bench, which is why the handler is called
        // by hand with it.
        odd.Init({"Huge"}, "Huge");
        engine::LogCapture log;
        bench->ChangeAdmobBannerSizeType(odd);
        EXPECT_TRUE(log.Contains("Parse Value(Huge)"));
        // Banner is what the block above chose. A fallback to the opening value would show
        // SmartBanner here.
        EXPECT_EQ(bench->admobBannerLoader->ShowOption.Size, BannerType::Banner);
        // Either line proves the reload, since asking again may lead to a load or straight to a
        // show.
        EXPECT_TRUE(log.Contains("LoadBannerAd : True") || log.Contains("ShowBanner : True"));
    }
    option.Value("ForcePromotBanner");
    EXPECT_EQ(bench->admobBannerLoader->promotBannerOption,
              SDKBannerAdComponent::PromotBannerOption::ForcePromotBanner);
}

TEST(AdTestScenesTest, TheDemoSceneAsksForAnInterstitialAndCountsItsEvents) {
    TestGame game({.ads = "all"});
    game->Scenes().LoadNow("SDKDemoScene");
    game.Run(0.2s);
    auto* demo = game->FindObjectOfType<SDKDemoScene>();
    ASSERT_NE(demo, nullptr);

    {
        // With an empty scene name it asks in whatever scene it wakes in.
        engine::LogCapture log;
        // The count is static and shared by the components, and a new component asks for its ad
        // while it is being added. It must therefore be set before AddComponent, and the log can
        // be read without running a frame.
        SDKDemoScene::count = 1;
        auto& other = game->CreateObject("Other");
        other.AddComponent<SDKDemoScene>();
        EXPECT_TRUE(log.Contains("ad type :InterstitialHouseAd")) << "count 1 asks for the house ad";
    }
    {
        engine::LogCapture log;
        SDKDemoScene::count = 0;
        demo->ShowAd();
        // The comma closes the type name, so a longer name with the same beginning would not
        // match.
        EXPECT_TRUE(log.Contains("ad type :InterstitialAd,"));
    }

    demo->levelIndexInputField->SetText("7");
    demo->LevelIndexChange();
    EXPECT_EQ(*SDKDemoScene::count, 7);
    // Text that is not wholly a number gives 0, not the leading 7 that a lenient parse would
    // return. Starting from 7 also shows that the count is reset and not just left alone.
    demo->levelIndexInputField->SetText("7x");
    demo->LevelIndexChange();
    EXPECT_EQ(*SDKDemoScene::count, 0);

    demo->levelInputField->SetText("");
    engine::LogCapture log;
    // The count goes from 0 to 1 although the empty name stops the event itself, so counting must
    // not depend on the event being accepted.
    demo->TestAnalytics();
    EXPECT_EQ(*SDKDemoScene::count, 1) << "the count grows even when the event is refused";
    EXPECT_TRUE(log.Contains("Error Empty Event Name."));

    demo->SetTimeScaleFreeze();
    // The label is read after two frames at scale 0, so it has to be brought up to date without
    // any game time passing.
    game.Frames(2);
    EXPECT_EQ(TimeManager::scale(), 0);
    EXPECT_NE(demo->timeScaleText->text.find("0"), std::string::npos);
    demo->SetTimeScaleNormal();
    EXPECT_EQ(TimeManager::scale(), 1);
}

// Runs the same steps in a fresh game without ads and with them. Without an ad the flag is off,
// Waiting is shown, Label is hidden and a click opens nothing; with one, all four are the other
// way round.
TEST(AdTestScenesTest, TheConsolesAnyInterstitialButtonShowsWhetherOneIsReadyAndShowsIt) {
    for (const char* ads : {"none", "all"}) {
        // Adds the option to failure messages, which would otherwise not tell the two rounds
        // apart.
        SCOPED_TRACE(ads);
        TestGame game({.ads = ads});
        game->Scenes().LoadNow("AdsTestDemo");
        game.Run(2s);  // The stand-in network fills its loads a frame after they are asked for.
        auto* button = game->Find("Canvas/Body/Buttons/AnyInterstitial");
        ASSERT_NE(button, nullptr);
        auto* state = button->GetComponent<InterstitialAdStateButton>();
        ASSERT_NE(state, nullptr);
        bool filled = std::string(ads) == "all";
        EXPECT_EQ(state->adStateFlag, filled);
        EXPECT_EQ(button->GetTransform().Find("Label")->Object().IsActiveSelf(), filled);
        EXPECT_EQ(button->GetTransform().Find("Waiting")->Object().IsActiveSelf(), !filled) << "No ad ready";
        button->GetComponent<engine::Button>()->onClick.Invoke();
        game.Frames(2);
        EXPECT_EQ(game->Get<ads::StandInAdNetwork>().IsShowingFullScreen(), filled);
    }
}

TEST(AdTestScenesTest, TheDemoScenesAppButtonOpensTheStoreAppAndItsClearButtonHidesTheDot) {
    TestGame game;
    game->Scenes().LoadNow("SDKDemoScene");
    game.Run(0.5s);
    auto* app = game->Find("Canvas/Body/Buttons/AppPage");
    ASSERT_NE(app, nullptr);
    app->GetComponent<engine::Button>()->onClick.Invoke();
    const auto& opened = engine::OpenedAddresses();
    // Guards the call to back() below, which is undefined on an empty list.
    ASSERT_FALSE(opened.empty());
    EXPECT_EQ(opened.back(), "market://details?id=com.example.kerbside") << "the web store's page, as the store app's";

    auto* dot = game->Find("Canvas/Dot");
    ASSERT_NE(dot, nullptr);
    // Checking the full size first shows that the zero found later is the work of the button.
    ASSERT_EQ(dot->GetTransform().LocalScale(), engine::Vec3(1));
    game->Find("Canvas/Body/Buttons/ClearForAds")->GetComponent<engine::Button>()->onClick.Invoke();
    game.Frames(2);
    EXPECT_EQ(dot->GetTransform().LocalScale(), engine::Vec3(0)) << "the dot would cover an interstitial";
}

// Follows a switch from its button to the saved setting, to the facade's flag and to what a later
// request does, then across a scene change and a restart.
TEST(AdTestScenesTest, TheConsolesSwitchButtonsReachTheFacadeAndLaterRequestsObeyThem) {
    TestGame game({.ads = "all"});
    OpenFilled(game, "AdsTestDemo");
    auto press = [&](const std::string& name) { Press(game, "Canvas/Body/" + name, 50ms); };
    auto* sdk = SDKManager::Instance();
    ASSERT_NE(sdk, nullptr);
    ASSERT_EQ(game->FindObjectsOfType<SDKManager>(true).size(), 1u) << "the console uses the facade of the run";
    auto& network = game->Get<ads::StandInAdNetwork>();
    // Opening the console must not write the setting; the key appears with the first press.
    EXPECT_FALSE(game->Settings().HasKey("IsBannerOpen"));

    press("Switches/BannersOff");
    // The default of -1 is neither on nor off, so a missing key cannot pass for a saved 0.
    EXPECT_EQ(game->Settings().GetInt("IsBannerOpen", -1), 0);
    EXPECT_FALSE(sdk->isAdmobBannerOpen);
    press("Buttons/ShowBanner");
    game.Run(1s);
    EXPECT_FALSE(network.IsBannerOnScreen()) << "a banner asked for with the switch off is not shown";

    press("Switches/BannersOn");
    EXPECT_EQ(game->Settings().GetInt("IsBannerOpen", -1), 1);
    press("Buttons/ShowBanner");
    game.Run(1s);
    EXPECT_TRUE(network.IsBannerOnScreen());

    press("Switches/InterstitialsOff");
    EXPECT_EQ(game->Settings().GetInt("IsInterstitialOpen", -1), 0);
    EXPECT_FALSE(sdk->isAdmobInterstitialOpen);
    press("Switches/InterstitialsOn");
    EXPECT_EQ(game->Settings().GetInt("IsInterstitialOpen", -1), 1);
    EXPECT_TRUE(sdk->isAdmobInterstitialOpen);

    // The console comes back after another scene; its buttons still find the facade, which stayed.
    game->Scenes().LoadNow("SDKDemoScene");
    game.Run(0.5s);
    game->Scenes().LoadNow("AdsTestDemo");
    game.Run(0.5s);
    engine::LogCapture log;
    press("Switches/BannersOff");
    EXPECT_TRUE(log.Contains("SDKManager - CloseAdMobeBannerAllTheTime() Fired"));
    // The same pointer as before the two scene loads shows that the facade was kept and not built
    // again.
    EXPECT_EQ(SDKManager::Instance(), sdk);
    game.Restart();
    // The facade is asked for again because sdk belongs to the run before the restart. The last
    // press was BannersOff, so the new one must read the saved 0.
    EXPECT_FALSE(SDKManager::Instance()->isAdmobBannerOpen) << "the switch survives a restart";
}

// The switch and its effect are two steps: the switch saves the setting, and Apply makes the ads
// act on it. The order matters, since a banner already on screen stays there until Apply.
TEST(AdTestScenesTest, TheBenchsBannerFollowsTheSwitchOnceTheAdsAreToldOfIt) {
    TestGame game({.ads = "all"});
    OpenFilled(game, "SDKBannarTest");
    auto press = [&](const std::string& name) { Press(game, "Canvas/Body/Switches/" + name, 1s); };
    auto& network = game->Get<ads::StandInAdNetwork>();
    ASSERT_TRUE(network.IsBannerOnScreen()) << "the bench shows its banner as it opens";
    press("BannersOff");
    EXPECT_EQ(game->Settings().GetInt("IsBannerOpen", -1), 0);
    EXPECT_TRUE(network.IsBannerOnScreen()) << "the switch alone changes no banner already shown";
    press("Apply");
    EXPECT_FALSE(network.IsBannerOnScreen());
    press("BannersOn");
    press("Apply");
    // Apply brings the banner back by itself; no separate request to show it is made.
    EXPECT_TRUE(network.IsBannerOnScreen());
}
