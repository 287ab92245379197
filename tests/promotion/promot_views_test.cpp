/*
 * Runs the promotion popup, banner, interstitials, more-games window, scroll lists and canvas
 * turner inside a test game and checks what they show. The main fixture starts a local promotion
 * server, puts its address in the environment and only then creates the game, which loads its
 * games from there; the offline tests clear that address or name a server that is down. Two kinds
 * of time are in play: Settle() waits in real time for downloads, while Run() advances the game
 * through its delays and slides. Views that need a picture therefore want Settle() first and Run()
 * after it.
 */
#include <gtest/gtest.h>

#include <thread>

#include "ads/sdk_manager.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/system/http.h"
#include "engine/system/window.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/widget_system.h"
#include "promotion/promot_canvas_orientation.h"
#include "promotion/promot_detail_fill_item.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_more_games_list.h"
#include "promotion/promot_moregames.h"
#include "promotion/promot_placements.h"
#include "promotion/promot_scroll_list.h"
#include "shell/time_manager.h"
#include "support/promo_server.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using namespace PromotSystem;
using testing_support::PromoServer;
using testing_support::TestGame;

namespace {

/// The game against the stand-in, waited on until its lists and first downloads are in.
class PromotViewsTest : public ::testing::Test {
protected:
    void SetUp() override {
        server = std::make_unique<PromoServer>();
        // The address has to be in the environment before the game is built, since the manager
        // begins to load its lists as the game starts.
        server->Export();
        game = std::make_unique<TestGame>();
        manager = PromotSystemManagers::Instance();
        // Waits for the lists and the first pictures, so that a test begins with games that are
        // ready to show.
        Settle();
    }
    void TearDown() override {
        // The game goes before the server, so that no request of its own outlives the server that
        // answers it. The address is cleared last, or a later game without a server would try to
        // reach this one.
        game.reset();
        server.reset();
        PromoServer::ClearEnvironment();
    }
    // Runs frames until nothing has been in flight for 20 of them in a row, or until 10 s of real
    // time are over. One quiet frame is not enough, because a finished reply can lead to further
    // requests, as a list does for its pictures. At the time limit it simply returns and leaves
    // the verdict to the caller's assertions.
    void Settle() {
        auto& http = (*game)->Get<engine::Http>();
        auto until = std::chrono::steady_clock::now() + 10s;
        int quiet = 0;
        while (quiet < 20 && std::chrono::steady_clock::now() < until) {
            game->Frames(1);
            // A new request sets the count back to 0, so the 20 quiet frames have to be
            // consecutive.
            quiet = http.InFlight() == 0 ? quiet + 1 : 0;
            // Gives the transfers some real time; without it the loop would spin through frames
            // faster than replies can arrive.
            std::this_thread::sleep_for(1ms);
        }
    }
    std::unique_ptr<PromoServer> server;
    std::unique_ptr<TestGame> game;
    PromotSystemManagers* manager = nullptr;
};

TEST_F(PromotViewsTest, ThePopupWaitsInItsWindowThenShowsAndRunsTheSuccessCallbackOnce) {
    ASSERT_TRUE(manager->hasLoadPromotGameList());
    PromotMoreGamesList* popup = PromotMoreGamesList::Instance();
    ASSERT_NE(popup, nullptr);
    int successes = 0, failures = 0;
    // Opens a window of 10 seconds in which the popup may wait for its games. It only prepares:
    // nothing is shown until one of the Show calls.
    popup->InitWithCheckTimeout(10);
    EXPECT_FALSE(popup->InShowingPromotMoregameList()) << "nothing shows while the window runs";
    popup->ShowAndCheckAfterTimeout([&] { ++successes; }, [&] { ++failures; });
    Settle();       // The icons that it waits for come over the network, in real time.
    game->Run(2s);  // The minimum wait before the first check.
    ASSERT_TRUE(popup->InShowingPromotMoregameList());
    EXPECT_EQ(TimeManager::scale(), 0) << "the popup holds the game still";
    // The reference turns empty once the popup is destroyed, so it can still be asked later, when
    // the raw pointer must no longer be used.
    engine::Ref<PromotMoreGamesList> ref(popup);
    popup->CloseGameList();
    // A second close arrives while the first is still hiding the popup; it must not run the
    // success callback again.
    popup->CloseGameList();
    EXPECT_EQ(successes, 1);
    EXPECT_EQ(failures, 0);
    EXPECT_EQ(TimeManager::scale(), 1);
    game->Run(0.3s);
    EXPECT_TRUE(ref) << "the hide waits half a second";
    // 0.3 s and 0.4 s add up to 0.7 s, past the half second.
    game->Run(0.4s);
    EXPECT_FALSE(ref) << "and then the popup is gone";
    // A new popup is ready at once while the manager holds its games.
    PromotMoreGamesList* again = PromotMoreGamesList::Instance();
    ASSERT_NE(again, nullptr);
    again->ShowAndCheckRightNow([&] { ++successes; }, [&] { ++failures; });
    game->Frames(2);
    EXPECT_TRUE(again->InShowingPromotMoregameList());
}

// The failures are counted without a reset, so each expected number is one more than the last: the
// first comes with a frame, the other two within the calls themselves. The success callback is
// null throughout, which the popup has to accept.
TEST(PromotPopupOffline, WithoutGamesThePopupFailsAtOnceOrWhenItsWindowEnds) {
    // An address left in the environment would turn this into the case with a server, so it is
    // cleared before the game is built.
    PromoServer::ClearEnvironment();
    TestGame game;
    PromotMoreGamesList* popup = PromotMoreGamesList::Instance();
    ASSERT_NE(popup, nullptr);
    int failures = 0;
    popup->ShowAndCheckAfterTimeout(nullptr, [&] { ++failures; });
    EXPECT_EQ(failures, 0) << "a new popup's empty window ends in its first frame";
    game.Frames(1);
    EXPECT_EQ(failures, 1);

    // Asked for again rather than reused, since the popup above has already failed and its pointer
    // is not relied on.
    popup = PromotMoreGamesList::Instance();
    popup->InitWithCheckTimeout(10);
    popup->ShowAndCheckAfterTimeout(nullptr, [&] { ++failures; });
    EXPECT_EQ(failures, 2) << "with no server set there is no window to wait out";
    popup->ShowAndCheckRightNow(nullptr, [&] { ++failures; });
    EXPECT_EQ(failures, 3) << "with no window the fail callback runs within the call";
}

TEST(PromotPopupOffline, AServerThatIsDownIsWaitedForUntilTheWindowEnds) {
    PromoServer::Options options;
    // The address is set but nobody answers. Unlike a missing address, this leaves hope that games
    // still arrive, so the popup waits out its window instead of failing at once.
    options.fault = PromoServer::Fault::Down;
    PromoServer server(options);
    server.Export();
    TestGame game;
    PromotMoreGamesList* popup = PromotMoreGamesList::Instance();
    ASSERT_NE(popup, nullptr);
    int failures = 0;
    popup->InitWithCheckTimeout(10);
    popup->ShowAndCheckAfterTimeout(nullptr, [&] { ++failures; });
    // 9.5 s lie inside the window of 10 s, and the 0.6 s that follow end at 10.1 s, just past it.
    game.Run(9.5s);
    EXPECT_EQ(failures, 0) << "the window still runs";
    game.Run(0.6s);
    EXPECT_EQ(failures, 1);
    // This test has no fixture to clean up after it, and the address would otherwise stay set for
    // later tests.
    PromoServer::ClearEnvironment();
}

TEST_F(PromotViewsTest, TheBannerTakesItsPresetSizeAtTheChosenEdge) {
    manager->ShowBannerAd(PromotBannerShowOptions(PromotBannerPosition::Top, PromotBannerType::Banner));
    game->Frames(1);
    ASSERT_TRUE(PromotSystemManagers::IsInShowingBanner());
    PromotBanner* banner = manager->currentPromotBannerItem.Get();
    ASSERT_NE(banner, nullptr);
    // The odd width shows that the fraction is dropped before the preset is applied: 0.6 * 1080 is
    // 648, whereas 0.6 * 1080.7 would be 648.42.
    banner->canvasScaler()->referenceResolution = {1080.7f, 720};
    // The layout was worked out when the banner appeared, so it has to be set again to follow the
    // new reference width.
    banner->SetToTargetLayout(PromotBannerType::Banner, PromotBannerPosition::Top);
    engine::RectTransform* rect = banner->detailItem->rectTransform();
    EXPECT_FLOAT_EQ(rect->Size().x, 648) << "0.6 of the whole reference width";
    EXPECT_FLOAT_EQ(rect->Size().y, 100);
    EXPECT_EQ(rect->anchorMin, engine::Vec2(0.5f, 1));
    // The position is half the height of 100, counted inwards from the edge: -50 down from the
    // top, and 50 up from the bottom below.
    EXPECT_EQ(rect->AnchoredPosition(), engine::Vec2(0, -50));
    banner->SetToTargetLayout(PromotBannerType::Banner, PromotBannerPosition::Botton);
    EXPECT_EQ(rect->anchorMax, engine::Vec2(0.5f, 0));
    EXPECT_EQ(rect->AnchoredPosition(), engine::Vec2(0, 50));

    // A screen that forbids the banner hides it until the last lock goes.
    engine::SceneObject& shop = (*game)->CreateObject("Shop");
    // The lock is taken in the name of an object and given back by the same one.
    PromotSystemManagers::LockBanner(shop);
    EXPECT_FALSE(banner->Object().IsActiveSelf());
    PromotSystemManagers::UnLockBanner(shop);
    EXPECT_TRUE(banner->Object().IsActiveSelf());
    manager->HideBannerAd();
    // Unlocking restores what was wanted before. HideBannerAd() withdrew that wish, so a further
    // lock and unlock must not bring the banner back.
    PromotSystemManagers::LockBanner(shop);
    PromotSystemManagers::UnLockBanner(shop);
    EXPECT_FALSE(banner->Object().IsActiveSelf()) << "an unwanted banner stays hidden";
}

TEST_F(PromotViewsTest, APlacementShowsAReadyGameCountsItsDisplayAndTurnsToAnother) {
    manager->ShowInterstitialAds();
    PromotInterstital* item = manager->currentPromotInterstital.Get();
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->itemRoot->IsActiveSelf());
    PromotDetailFillItem* view = item->detailItem.Get();
    ASSERT_NE(view->gameInfo, nullptr);
    std::string first = view->gameInfo->game_id;
    EXPECT_EQ(view->resource_ids.size(), 2u) << "its icon and its artwork";
    Settle();  // The icon comes with the fill.
    for (const auto& slot : view->imageInfos)
        EXPECT_NE(slot.image->RuntimePicture(), nullptr) << "each picture shows once downloaded";
    // Read again, because the view may have turned to another game during the frames that Settle()
    // ran.
    first = view->gameInfo->game_id;
    std::vector<std::string> firstIds = view->resource_ids;
    // The display of the current game is the last one queued, at index queued - 1; the next turn
    // adds its own at index queued.
    size_t queued = manager->currentDisplayedEventIds.size();
    EXPECT_GE(queued, 1u);
    item->updateBanenrTimeInterval = 5;
    // Called directly, so that the turn happens here and not at some frame of the game's choosing.
    item->CheckInfoState();
    EXPECT_NE(view->gameInfo->game_id, first) << "with two ready games the next is the other";
    ASSERT_EQ(manager->currentDisplayedEventIds.size(), queued + 1);
    EXPECT_EQ(manager->currentDisplayedEventIds[queued - 1].game_id, first);
    // The queued entry has to hold its own copy of the ids, since the view has meanwhile replaced
    // its list with those of the next game.
    EXPECT_EQ(manager->currentDisplayedEventIds[queued - 1].resource_ids, firstIds)
        << "a queued display keeps the resources shown then";
    EXPECT_EQ(manager->currentDisplayedEventIds[queued].game_id, view->gameInfo->game_id);
    EXPECT_TRUE(manager->InShowingInterstitalTypePromotItem());
}

TEST_F(PromotViewsTest, TheMoreGamesWindowSlidesBetweenItsTabsAndPagesTheOtherGames) {
    ASSERT_TRUE(manager->OpenPromotMoreGames(false));
    PromotMoregames* window = manager->currentPromotMoregames.Get();
    ASSERT_NE(window, nullptr);
    game->Frames(2);
    ASSERT_EQ(window->taps.size(), 2u);
    // Tab 0 holds the featured games and tab 1 the others. The references stay valid because the
    // list of tabs does not change while the window is open.
    PromotMoregamesTap& featured = window->taps[0];
    PromotMoregamesTap& others = window->taps[1];
    EXPECT_EQ(window->currentTap(), &featured);
    EXPECT_FALSE(others.tapWindow->Object().IsActiveSelf());
    EXPECT_EQ(featured.scrollList->infos.size(), 3u);

    // The checks after these clicks run before any frame, so they see where the slides start: the
    // new tab waits at its hidden side.
    window->OnTapClick(others.tapButton);
    EXPECT_EQ(others.tapWindow->AnchoredPosition(), window->rightSideHidePosition())
        << "the next tab comes from the right";
    // One slide for the tab that comes in and one for the tab that leaves.
    EXPECT_EQ(window->inTweeningTweens.size(), 2u);
    // Clicks back while the first slides still run. If those were kept, four would be counted
    // here.
    window->OnTapClick(featured.tapButton);
    EXPECT_EQ(window->inTweeningTweens.size(), 2u) << "the first slides were completed before the second began";
    EXPECT_EQ(featured.tapWindow->AnchoredPosition(), window->leftSideHidePosition()) << "back comes from the left";
    window->OnTapClick(others.tapButton);
    game->Run(1s);
    EXPECT_EQ(others.tapWindow->AnchoredPosition(), window->centerShowPosition());
    // The tab that leaves is switched off at the end of its slide, so this holds only after the
    // second has run.
    EXPECT_FALSE(featured.tapWindow->Object().IsActiveSelf());

    // The tab knows its list by the base type; LoadNextPage() is called on the kind that pages
    // through the games not promoted.
    auto* list = dynamic_cast<PromotScrollList_UnPromotGames*>(others.scrollList.Get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->infos.size(), 4u);
    // The first page brought 4 games and the second brings 2 more. That page is the last, so the
    // list also marks itself as complete.
    list->LoadNextPage();
    Settle();
    EXPECT_EQ(list->infos.size(), 6u);
    EXPECT_TRUE(list->hasLoadAllContent);
    window->Close();
    game->Frames(1);
    EXPECT_FALSE(manager->InShowingPromotMoregames());
}

/// A list laid out by hand: a scroll view over a container with a column or a grid.
class PromotScrollListSizeTest : public ::testing::Test {
protected:
    // Builds a separate tree under its own root on each call, so a test can make a column and a
    // grid side by side. The view measures 1000 x 800, and the content begins with no height
    // because the list has to work it out.
    PromotScrollList& Make(bool grid) {
        auto& root = game->CreateObject("Root");
        root.AddComponent<engine::RectTransform>().sizeDelta = {1000, 800};
        root.AddComponent<engine::Canvas>();
        auto& view = game->CreateObject("View", &root.GetTransform());
        view.AddComponent<engine::RectTransform>().sizeDelta = {1000, 800};
        auto& scroll = view.AddComponent<engine::ScrollView>();
        scroll.horizontal = false;
        auto& content = game->CreateObject("Content", &view.GetTransform());
        auto& rect = content.AddComponent<engine::RectTransform>();
        rect.sizeDelta = {1000, 0};
        scroll.content = engine::Ref<engine::RectTransform>(&rect);
        engine::LayoutGroup* group;
        if (grid) {
            auto& g = content.AddComponent<engine::GridLayoutGroup>();
            g.spacing = {20, 20};
            group = &g;
        } else {
            auto& v = content.AddComponent<engine::VerticalLayoutGroup>();
            v.spacing = 20;
            // The last two values are the vertical ones and add 20 to the height of a column.
            v.padding = {0, 0, 10, 10};
            group = &v;
        }
        // Serves as the preset for the size of a cell, 300 x 200; no game is shown in it.
        auto& cell = game->CreateObject("Cell", &content.GetTransform());
        cell.AddComponent<engine::RectTransform>();
        auto& element = cell.AddComponent<engine::LayoutElement>();
        element.minWidth = 300;
        element.minHeight = 200;
        auto& list = view.AddComponent<PromotScrollList>();
        list.scrollRect = engine::Ref<engine::ScrollView>(&scroll);
        list.itemParent = engine::Ref<engine::RectTransform>(&rect);
        list.layoutGroup = engine::Ref<engine::LayoutGroup>(group);
        list.layoutElementPreset = engine::Ref<engine::LayoutElement>(&element);
        return list;
    }
    // Fills the list directly and leaves the size alone: the tests call
    // CaculateScrollContentSize() themselves.
    static void Games(PromotScrollList& list, int n) {
        list.infos.clear();
        for (int i = 0; i < n; ++i) list.infos.push_back(std::make_shared<PromotResponseBodyGameInfoAndResource>());
    }
    float Height(PromotScrollList& list) { return list.scrollRect->content->sizeDelta.y; }
    TestGame game;
};

TEST_F(PromotScrollListSizeTest, TheContentIsAsLongAsTheLaidOutGames) {
    PromotScrollList& column = Make(false);
    column.layoutElementPreset->minHeight = 200;
    Games(column, 5);
    column.CaculateScrollContentSize();
    // 5 cells of 200, 4 gaps of 20 and the padding of 20 make 1100.
    EXPECT_FLOAT_EQ(Height(column), 1100);
    // Two games need 2 * 200 + 20 + 20 = 440, so the limit raises the height to the view's 800.
    Games(column, 2);
    column.limitMinShowAreaSize = true;
    column.CaculateScrollContentSize();
    EXPECT_FLOAT_EQ(Height(column), 800) << "never shorter than the view";

    PromotScrollList& grid = Make(true);
    Games(grid, 7);
    grid.CaculateScrollContentSize();
    // Three cells and two gaps take 940 of the width of 1000, while a fourth would need 1260.
    // Seven games therefore fill three rows.
    EXPECT_FLOAT_EQ(Height(grid), 3 * 200 + 2 * 20) << "three to a row, so three rows";
    grid.layoutElementPreset->minWidth = 0;
    grid.layoutElementPreset->minHeight = 0;
    grid.CaculateScrollContentSize();
    EXPECT_TRUE(std::isfinite(Height(grid))) << "cells of no size give no division by zero";
    // The gap is counted with each cell: (1000 + 20) / (300 + 20) is 3.19, cut to 3.
    EXPECT_EQ(PromotScrollList::GetMaxElementCount(1000, 300, 20, 0), 3);
}

TEST_F(PromotScrollListSizeTest, PagingByAHandleAsLargeAsTheBarGoesNowhere) {
    PromotScrollList& list = Make(false);
    auto& barObject = game->CreateObject("Bar");
    barObject.AddComponent<engine::RectTransform>();
    auto& bar = barObject.AddComponent<engine::Scrollbar>();
    list.scrollRect->verticalScrollbar = engine::Ref<engine::Scrollbar>(&bar);
    bar.SetValue(1);
    game.Frames(1);
    // The content has no height yet, so the handle fills the bar.
    ASSERT_FLOAT_EQ(bar.GetSize(), 1) << "nothing to scroll through";
    // With a handle of size 1 no travel is left, and the step worked out below, size / (1 - size),
    // would divide by zero. The value must stay where it is.
    list.ScrollPageOffset(1);
    game.Frames(40);
    EXPECT_FLOAT_EQ(bar.GetValue(), 1);
    list.scrollRect->content->sizeDelta.y = 3200;
    game.Frames(1);
    // The view shows 800 of 3200, a quarter.
    ASSERT_NEAR(bar.GetSize(), 0.25f, 1e-4);
    bar.SetValue(1);  // The top of the list.
    game.Frames(1);
    list.ScrollPageOffset(1);
    // Paging moves over several frames, so forty are run before the value is read.
    game.Frames(40);
    // The value covers the 0.75 of the bar outside the handle, so a page of 0.25 is 0.25 / 0.75 of
    // it. It falls because 1 is the top.
    EXPECT_NEAR(bar.GetValue(), 1 - 1.0f / 3, 1e-3) << "a third of the rest: one visible page";
}

TEST_F(PromotScrollListSizeTest, AppendingStopsAtTheLimitAndAnAbsentPageEndsTheList) {
    PromotScrollList& list = Make(false);
    list.maxCountLimit = 10;
    PromotGameList eight(8, std::make_shared<PromotResponseBodyGameInfoAndResource>());
    list.AddInfos(&eight);
    // 8 and 6 make 14, which is cut to the limit of 10. Reaching the limit also marks the list as
    // complete, so it asks for no further page. The entries share one record, so the count shows
    // that repeats are kept.
    PromotGameList six(6, std::make_shared<PromotResponseBodyGameInfoAndResource>());
    list.AddInfos(&six);
    EXPECT_EQ(list.infos.size(), 10u);
    EXPECT_TRUE(list.hasLoadAllContent);

    PromotScrollList& other = Make(false);
    // A null page stands for a reply that never came; it ends the list without adding to it.
    other.AddInfos(nullptr);
    EXPECT_TRUE(other.hasLoadAllContent);
    EXPECT_TRUE(other.infos.empty());
}

TEST_F(PromotScrollListSizeTest, AResetFindsTheScrollViewItsContainerAndItsLayout) {
    auto& holder = game->CreateObject("Holder");
    holder.AddComponent<engine::RectTransform>();
    auto& view = game->CreateObject("View", &holder.GetTransform());
    view.AddComponent<engine::RectTransform>();
    auto& scroll = view.AddComponent<engine::ScrollView>();
    auto& content = game->CreateObject("Content", &view.GetTransform());
    scroll.content = engine::Ref<engine::RectTransform>(&content.AddComponent<engine::RectTransform>());
    // The container sits one level below the scroll content and carries the layout group. Reset()
    // has to choose it over the content itself, and it has to find the scroll view on a child of
    // the list's own object.
    auto& items = game->CreateObject("Items", &content.GetTransform());
    auto& container = items.AddComponent<engine::RectTransform>();
    auto& row = items.AddComponent<engine::HorizontalLayoutGroup>();
    auto& list = holder.AddComponent<PromotScrollList>();
    list.Reset();
    EXPECT_EQ(list.scrollRect.Get(), &scroll);
    EXPECT_EQ(list.itemParent.Get(), &container);
    EXPECT_EQ(list.layoutGroup.Get(), &row);
}

TEST(PromotOrientation, ACanvasTurnsWithTheScreenAndTellsItsListeners) {
    TestGame game;
    ScreenOrientation screen = ScreenOrientation::LandscapeLeft;
    // Replaces the device's answer with a local variable that the test can turn. The function
    // refers to that local, so it must be removed with Reset() before the test returns.
    ScreenDevice::Get().current = [&] { return screen; };
    auto& root = game->CreateObject("Root");
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>();
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.referenceResolution = {1920, 1080};
    auto& portraitOnly = game->CreateObject("Tall", &root.GetTransform());
    portraitOnly.AddComponent<engine::RectTransform>();
    auto& turner = root.AddComponent<PromotCanvasOrientation>();
    turner.portraitStateItems.emplace_back(&portraitOnly);
    int changes = 0;
    turner._canvasOrientationChangeEvent.AddListener([&] { ++changes; });
    // The screen is in landscape and so is the canvas of 1920 x 1080, so the start merely hides
    // the item meant for portrait.
    game.Frames(2);
    EXPECT_FALSE(portraitOnly.IsActiveSelf());
    screen = ScreenOrientation::Portrait;
    game.Run(0.5s);
    EXPECT_EQ(scaler.referenceResolution, engine::Vec2(1920, 1080)) << "nothing turns within the first second";
    // 0.5 s and 0.6 s make 1.1 s, past the first second. The turn then swaps the sides of the
    // reference resolution, shows the portrait item and raises the event once.
    game.Run(0.6s);
    EXPECT_EQ(scaler.referenceResolution, engine::Vec2(1080, 1920));
    EXPECT_TRUE(portraitOnly.IsActiveSelf());
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(turner.inChangeCanvasOrientation);

    ScreenOrientationConfig config;
    config.orientation = ScreenOrientation::LandscapeLeft;
    // An orientation is available when its flag is set, even if it is not the configured one.
    // Portrait has neither, so it is refused.
    config.autorotateToLandscapeRight = true;
    EXPECT_TRUE(config.IsAvailableOrientation(ScreenOrientation::LandscapeRight));
    EXPECT_FALSE(config.IsAvailableOrientation(ScreenOrientation::Portrait));
    ScreenDevice::Reset();
}

TEST(DrawingPromotOrientation, TheDesktopWindowIsLandscapeOnlyWhenWiderThanTall) {
    struct Case {
        int width, height;
        ScreenOrientation expected;
    };
    // The square belongs to portrait, because landscape needs a width that is strictly greater.
    for (Case c : {Case{320, 180, ScreenOrientation::LandscapeLeft}, Case{180, 320, ScreenOrientation::Portrait},
                   Case{240, 240, ScreenOrientation::Portrait}}) {
        TestGame game({.windowWidth = 320, .windowHeight = 180});
        game->Get<engine::Window>().Resize(c.width, c.height);
        // The frame lets the new size take effect before the orientation is read.
        game.Frames(1);
        EXPECT_EQ(PromotCanvasOrientation::screenOrientation(), c.expected) << c.width << "x" << c.height;
    }
}

}  // namespace

namespace {

TEST_F(PromotViewsTest, TheAdFacadeShowsTheHouseInterstitialAndOpensTheWindowThroughTheClient) {
    SDKManager* sdk = SDKManager::Instance();
    ASSERT_NE(sdk, nullptr);
    // The facade starts in this frame and looks for a manager; a second one would replace the
    // games already loaded.
    game->Frames(1);
    EXPECT_EQ(PromotSystemManagers::Instance(), manager) << "the facade's start finds the same manager";
    sdk->isAdmobInterstitialOpen = true;
    sdk->ShowInterstitialAds(SDKManager::InterstitialAdsType::InterstitialHouseAd, false);
    game->Frames(1);
    ASSERT_TRUE(manager->InShowingInterstitalTypePromotItem());
    // Hidden by hand, so that the later InShowingInterstitalTypePromotItem() can be true only
    // because of the full-screen one.
    manager->currentPromotInterstital->Object().SetActive(false);
    ASSERT_TRUE(SDKManager::IsFullScreenInterstitialHouseAdReady());
    sdk->ShowInterstitialAds(SDKManager::InterstitialAdsType::FullScreenInterstitialHouseAd, false);
    game->Frames(1);
    ASSERT_NE(manager->currentPromotFullScreenInterstital.Get(), nullptr);
    EXPECT_TRUE(manager->currentPromotFullScreenInterstital->Object().IsActiveSelf());
    EXPECT_TRUE(manager->InShowingInterstitalTypePromotItem());
    manager->currentPromotFullScreenInterstital->Object().SetActive(false);
    // This dialog type leads to the window with tabs rather than to the popup.
    sdk->OpenMoreGames(false, MoreGameDialogType::TapSperatorMoreGame, "");
    EXPECT_TRUE(manager->InShowingPromotMoregames());
}

}  // namespace

namespace {

// One screen to run the views on. The flag states the arrangement that is expected, so a test need
// not derive it from the size it is checking.
struct ScreenShape {
    const char* name;
    int width;
    int height;
    bool tall;
};

// Found by googletest through the type's namespace; without it a failure would print the raw bytes
// of the struct.
void PrintTo(const ScreenShape& shape, std::ostream* out) { *out << shape.name; }

/// The more-games views on a wide and on a tall screen.
class PromotScreenShapeTest : public PromotViewsTest, public ::testing::WithParamInterface<ScreenShape> {};

/// The nearest object above that clips what it holds.
engine::SceneObject* ClippedBy(engine::SceneObject& view) {
    // Starts at the parent, so a mask on the view itself is not taken for the area around it.
    for (engine::Transform* t = view.GetTransform().Parent(); t; t = t->Parent())
        if (t->Object().GetComponent<engine::Mask>()) return &t->Object();
    return nullptr;
}

/// Every game shown under `root` lies whole inside its list's visible area, and the games run
/// one above another on a tall screen and side by side on a wide one. With `onePerPage` only the
/// first lies in view, and the others wait beside it a page apart.
void ExpectGamesInOneLine(TestGame& game, engine::SceneObject& root, bool tall, bool onePerPage = false) {
    auto& widgets = game->Get<engine::WidgetSystem>();
    // The corners are read straight from the rectangles, so the layout is brought up to date
    // first; otherwise they could predate the last change.
    widgets.Layout();
    std::vector<engine::Vec2> centres;
    for (auto* view : root.GetComponentsInChildren<PromotDetailFillItem>()) {
        // A view without a game has nothing to show. Counting it would also spoil the check for
        // three games at the end.
        if (!view->gameInfo) continue;
        auto* rect = view->Object().GetComponent<engine::RectTransform>();
        engine::SceneObject* area = ClippedBy(view->Object());
        // A fatal assertion in a helper leaves only the helper; the calling test carries on,
        // marked as failed.
        ASSERT_NE(area, nullptr);
        std::vector<engine::Vec2> inner = widgets.ScreenCorners(*rect);
        std::vector<engine::Vec2> outer = widgets.ScreenCorners(*area->GetComponent<engine::RectTransform>());
        // Takes the extremes of the four corners, so the order in which they come does not matter.
        engine::Vec2 lo = glm::min(glm::min(outer[0], outer[1]), glm::min(outer[2], outer[3]));
        engine::Vec2 hi = glm::max(glm::max(outer[0], outer[1]), glm::max(outer[2], outer[3]));
        // The list of centres is empty only for the first game, which goes through the full check
        // below. Later ones have to begin at or beyond the right edge of the visible area.
        if (onePerPage && !centres.empty()) {
            for (engine::Vec2 c : inner) EXPECT_GE(c.x, hi.x - 0.5f) << view->gameInfo->name << " waits on its page";
            centres.push_back(widgets.ScreenCenter(*rect));
            continue;
        }
        for (engine::Vec2 c : inner) {
            // Half a pixel of tolerance absorbs rounding in the layout.
            EXPECT_GE(c.x, lo.x - 0.5f) << view->gameInfo->name << " is cut off";
            EXPECT_LE(c.x, hi.x + 0.5f) << view->gameInfo->name << " is cut off";
            EXPECT_GE(c.y, lo.y - 0.5f) << view->gameInfo->name << " is cut off";
            EXPECT_LE(c.y, hi.y + 0.5f) << view->gameInfo->name << " is cut off";
        }
        centres.push_back(widgets.ScreenCenter(*rect));
    }
    ASSERT_EQ(centres.size(), 3u) << "every promoted game";
    // Screen y grows upwards, so a lower game has the smaller y. Centres are kept in the order in
    // which the tree lists the games, so this checks their sequence as well as their alignment.
    for (size_t i = 1; i < centres.size(); ++i) {
        if (tall) {
            EXPECT_NEAR(centres[i].x, centres[0].x, 1) << "one above another";
            EXPECT_LT(centres[i].y, centres[i - 1].y) << "top to bottom";
        } else {
            EXPECT_NEAR(centres[i].y, centres[0].y, 1) << "side by side";
            EXPECT_GT(centres[i].x, centres[i - 1].x) << "left to right";
        }
    }
}

TEST_P(PromotScreenShapeTest, ThePopupAndTheWindowShowEveryPromotedGameInOneLine) {
    // Set before the popup is created, so that the views are laid out for this shape from the
    // start.
    engine::Input::Get().SetScreenSize(GetParam().width, GetParam().height);
    PromotMoreGamesList* popup = PromotMoreGamesList::Instance();
    popup->InitWithCheckTimeout(10);
    popup->ShowAndCheckAfterTimeout(nullptr, nullptr);
    Settle();       // The icons come over the network, in real time.
    game->Run(2s);  // The minimum wait before the first check.
    ASSERT_TRUE(popup->InShowingPromotMoregameList());
    ExpectGamesInOneLine(*game, popup->Object(), GetParam().tall);
    // The popup holds the game's time still, so it is closed before the window opens.
    popup->CloseGameList();

    ASSERT_TRUE(manager->OpenPromotMoreGames(false));
    Settle();
    PromotMoregames* window = manager->currentPromotMoregames.Get();
    ASSERT_NE(window, nullptr);
    // The window's featured games turn page by page on a wide screen.
    ExpectGamesInOneLine(*game, window->taps[0].tapWindow->Object(), GetParam().tall, !GetParam().tall);
}

// The last argument names each run after its shape, so a failure shows Wide or Tall instead of an
// index. Such names have to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Shapes, PromotScreenShapeTest,
                         ::testing::Values(ScreenShape{"Wide", 1280, 720, false}, ScreenShape{"Tall", 720, 1280, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
