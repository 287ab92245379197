// The promotion's views where a player meets them, against the stand-in promotion server: the
// full-screen house ad with its clip, and the more-games window opened from the title.

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "ads/sdk_manager.h"
#include "engine/audio/video_player.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/system/http.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/widget_system.h"
#include "promotion/promot_detail_fill_item.h"
#include "promotion/promot_managers.h"
#include "promotion/promot_more_games_list.h"
#include "promotion/promot_placements.h"
#include "promotion/promot_scroll_list.h"
#include "promotion/promot_scroll_list_page.h"
#include "promotion/promot_video_player.h"
#include "support/promo_game.h"
#include "support/promo_server.h"
#include "support/test_game.h"
#include "ui/scroll_adjust.h"

using namespace std::chrono_literals;
using namespace PromotSystem;
using testing_support::On;
using testing_support::PromoServer;
using testing_support::TestGame;

namespace {

using testing_support::RunUntil;

/// From the splash to the title on a first start, with the promoted games fetched.
void ToTheTitle(TestGame& game) {
    game->Scenes().LoadNow("Spalsh_QNG");
    ASSERT_TRUE(RunUntil(game, [&] { return game->Scenes().ActiveName() == "Cover"; }));
    auto* manager = PromotSystemManagers::Instance();
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(RunUntil(game, [&] { return manager->hasLoadPromotGameList(); }));
}

bool Shows(engine::RawImage* image) { return image && image->Object().IsActive() && image->RuntimePicture(); }

engine::Vec2 Centre(TestGame& game, const std::string& path) {
    auto& widgets = game->Get<engine::WidgetSystem>();
    widgets.Layout();
    auto* rect = game->Find(path)->GetComponent<engine::RectTransform>();
    return widgets.ScreenCenter(*rect);
}

/// Presses and releases where a finger would, so that whatever covers the widget takes it.
void Tap(TestGame& game, const std::string& path) {
    engine::Vec2 at = Centre(game, path);
    engine::Input::Get().QueuePointer(0, at, true);
    game.Frames(1);
    engine::Input::Get().QueuePointer(0, at, false);
    game.Frames(1);
}

/// A quick swipe of `dx` pixels over `frames` frames.
void Swipe(TestGame& game, engine::Vec2 from, float dx, int frames) {
    auto& input = engine::Input::Get();
    input.QueuePointer(0, from, true);
    game.Frames(1);
    for (int i = 1; i <= frames; ++i) {
        input.QueuePointerMove(0, from + engine::Vec2(dx * static_cast<float>(i) / static_cast<float>(frames), 0));
        game.Frames(1);
    }
    input.QueuePointer(0, from + engine::Vec2(dx, 0), false);
    game.Frames(1);
}

}  // namespace

TEST(PromotInGame, TheFullScreenHouseAdShowsItsArtAndPlaysTheGamesClip) {
    PromoServer server;
    server.Export();
    {
        TestGame game;
        game->Settings().SetInt("IsInterstitialOpen", 1);
        ToTheTitle(game);
        // The list is asked for every kind that a placement shows: without the full-screen art
        // and the clip the full-screen ad would never be ready.
        const std::string listRequest = server.Bodies("/game/promote/active/list").at(0);
        EXPECT_NE(listRequest.find(R"("resource_type":["0","1","2","3","4"])"), std::string::npos) << listRequest;
        auto* manager = PromotSystemManagers::Instance();
        ASSERT_TRUE(RunUntil(game, [&] { return manager->IsPromotFullScreenInterstitialReady(); }));

        SDKManager::Instance()->ShowInterstitialAds(SDKManager::InterstitialAdsType::FullScreenInterstitialHouseAd,
                                                    false);
        game.Frames(2);
        auto* placement = game->FindObjectOfType<PromotFullScreenInterstital>();
        ASSERT_TRUE(placement && placement->itemRoot && placement->itemRoot->IsActive());
        auto* card = placement->detailItem.Get();
        ASSERT_TRUE(card && card->gameInfo);
        auto* art = game->Find("PromotFullScreenInterstital/Root/Card/Art")->GetComponent<engine::RawImage>();
        ASSERT_TRUE(RunUntil(game, [&] { return Shows(art); })) << "the full-screen picture of the game shown";

        // The card's clip slot hands the downloaded clip to the player beside the picture.
        auto* player = card->GetComponentInChildren<PromotVideoPlayer>();
        ASSERT_NE(player, nullptr);
        ASSERT_TRUE(RunUntil(game, [&] { return player->videoCtrl->frame() > 5; })) << player->videoCtrl->error();
        EXPECT_NE(player->videoFilePath.find(card->gameInfo->game_id + "_r4"), std::string::npos)
            << "the clip of the game on the card, from the cache: " << player->videoFilePath;
        EXPECT_TRUE(player->mute()) << "an ad that pops up does not speak";
        auto* picture = player->videoRawImage.Get();
        ASSERT_NE(picture, nullptr);
        EXPECT_TRUE(picture->Object().IsActive());
        EXPECT_EQ(picture->RuntimePicture(), player->videoCtrl->texture()) << "it shows the clip's pictures";
        EXPECT_EQ(game->Faults(), 0);
    }
    PromoServer::ClearEnvironment();
}

TEST(PromotInGame, TheTitlesMoreGamesButtonOpensTheWindowOfFeaturedAndOtherGames) {
    PromoServer server;
    server.Export();
    {
        TestGame game;
        ToTheTitle(game);
        auto* button = &game->Find("Canvas/Round")->GetTransform().Find("MoreGames")->Object();
        ASSERT_TRUE(RunUntil(game, [&] { return button->IsActive(); })) << "the button shows once there are games";
        Tap(game, "Canvas/Round/MoreGames");
        game.Frames(2);
        auto* manager = PromotSystemManagers::Instance();
        ASSERT_TRUE(manager->InShowingPromotMoregames()) << "the tabbed window, not the popup list";
        EXPECT_FALSE(PromotMoreGamesList::Instance()->InShowingPromotMoregameList());

        // Featured: one promoted game a page, its picture large, the pages marked by dots below.
        const std::string featured = "PromotMoregames/Frame/Windows/FeaturedWindow";
        auto& pager = On<PromotScrollListPageSelect>(game, featured + "/Featured");
        auto& dots = On<PromotScrollListPagePoint>(game, featured + "/Dots");
        auto* content = pager.scrollRect()->content.Get();
        ASSERT_TRUE(RunUntil(game, [&] { return pager.maxPage() == 3 && dots.pointList.size() == 3; }));
        auto lit = [&] {
            int on = -1;
            for (size_t i = 0; i < dots.pointList.size(); ++i)
                if (dots.pointList[i]->GetSprite() == dots.spriteOn) on = static_cast<int>(i);
            return on;
        };
        EXPECT_EQ(pager.nowPage(), 0);
        EXPECT_EQ(lit(), 0);
        auto& slides = On<PromotScrollList_PromotGames>(game, featured + "/Featured");
        ASSERT_EQ(slides.items.size(), 3u);
        auto* art = slides.items[0]->imageInfos.at(1).image.Get();
        ASSERT_TRUE(RunUntil(game, [&] { return Shows(art); })) << "the game's large picture";

        // Left alone, the pages turn by themselves and the content glides to each.
        game.Run(6.5s);
        EXPECT_EQ(pager.nowPage(), 1);
        EXPECT_EQ(lit(), 1);
        EXPECT_NEAR(content->AnchoredPosition().x - pager.initOffset, pager.pageOffset, 1);
        // A quick swipe to the left turns on to the next page; the arrow back returns.
        Swipe(game, Centre(game, featured + "/Featured"), -80, 6);
        game.Run(1s);
        EXPECT_EQ(pager.nowPage(), 2);
        Tap(game, featured + "/PageNext");
        EXPECT_EQ(pager.nowPage(), 2) << "the last page stays";
        Tap(game, featured + "/PagePrevious");
        game.Run(2s);
        EXPECT_EQ(pager.nowPage(), 1);
        EXPECT_EQ(lit(), 1);
        EXPECT_NEAR(content->AnchoredPosition().x - pager.initOffset, pager.pageOffset, 1);

        // The other games, page by page, under a spotlight on one promoted game with its banner.
        Tap(game, "PromotMoregames/Frame/OthersTab");
        const std::string others = "PromotMoregames/Frame/Windows/OthersWindow/Others";
        auto& spotlight = On<PromotItem_UnSpecialItem>(game, others);
        ASSERT_TRUE(spotlight.detailItem);
        auto* spotArt = spotlight.detailItem->imageInfos.at(0).image.Get();
        ASSERT_TRUE(RunUntil(game, [&] { return Shows(spotArt); }));
        ASSERT_TRUE(spotlight.detailItem && spotlight.detailItem->gameInfo);
        std::string shown = spotlight.detailItem->gameInfo->game_id;
        EXPECT_EQ(shown.front(), 'g') << "a promoted game: " << shown;
        EXPECT_EQ(spotlight.targetGroup->resourceTypes,
                  (std::vector<PromotResourceType>{PromotResourceType::Icon, PromotResourceType::RectangleHouseAd}))
            << "its own ready group, kinds in order";
        auto& list = On<PromotScrollList_UnPromotGames>(game, others);
        ASSERT_TRUE(RunUntil(game, [&] { return list.infos.size() == 4; }));
        game.Run(1s);
        float rows = 4 * 120 + 3 * 14, header = 172 + 14;
        EXPECT_GE(list.scrollRect->content->SizeDelta().y, rows + header) << "the spotlight counts in the length";
        // The list opens at its top; pulled on past its end it asks for the next page.
        auto* content2 = list.scrollRect->content.Get();
        EXPECT_NEAR(content2->AnchoredPosition().y, 0, 1);
        auto& bar = On<ScrollbarAdjust>(game, others + "/Scrollbar");
        ASSERT_TRUE(bar.expandArea && bar.targetCloneHandle) << "a thin bar with a wide grip";
        EXPECT_GE(bar.expandArea->SizeDelta().x, 4 * bar.scrollBarRect->Size().x - 0.5f);
        auto& input = engine::Input::Get();
        engine::Vec2 at = Centre(game, others);
        input.QueuePointer(0, at, true);
        game.Frames(1);
        for (int i = 1; i <= 40; ++i) {
            input.QueuePointerMove(0, at + engine::Vec2(0, 30.0f * static_cast<float>(i)));
            game.Frames(1);
        }
        game.Run(0.6s);  // Held past the end.
        input.QueuePointer(0, at + engine::Vec2(0, 1200), false);
        ASSERT_TRUE(RunUntil(game, [&] { return list.infos.size() == 6; })) << "the second page came";
        auto* fade = game->Find(others + "/Scrollbar")->GetComponent<engine::CanvasGroup>();
        EXPECT_GT(fade->alpha, 0.9f) << "the bar shows while the list moves";
        game.Run(4s);
        EXPECT_EQ(fade->alpha, 0) << "and fades once it rests";

        // It turns to another promoted game after its interval.
        game.Run(8.5s);
        EXPECT_NE(spotlight.detailItem->gameInfo->game_id, shown);

        Tap(game, "PromotMoregames/Frame/Close");
        game.Frames(2);
        EXPECT_FALSE(manager->InShowingPromotMoregames());
        EXPECT_EQ(game->Faults(), 0);
    }
    PromoServer::ClearEnvironment();
}
