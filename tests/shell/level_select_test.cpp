/*
 * Loads the level select scene in a test game and checks the grid against the stored progress: the
 * opening page, stars, locks, page turning and the start of a level. A second test moves the
 * grid's page and expects the dots and map tabs, which hold the same swiper, to follow it.
 * Progress has to be stored before the scene is loaded, since the grid opens on it.
 */
#include <gtest/gtest.h>

#include "engine/scene/scene_manager.h"
#include "engine/widgets/graphic.h"
#include "gameplay/data/main.h"
#include "shell/level_select.h"
#include "support/test_game.h"
#include "ui/paging.h"

using namespace std::chrono_literals;
using testing_support::TestGame;

namespace {

// Returns null when no icon carries the level, so callers assert on the result first.
LevelIcon* IconOf(TestGame& game, int level) {
    for (auto* icon : game->FindObjectsOfType<LevelIcon>())
        if (icon->level == level) return icon;
    return nullptr;
}

TEST(LevelGrid, OpensOnThePageOfTheLevelToPlayAndShowsStarsAndLocks) {
    TestGame game;
    auto user = Main::Sington().GetUserData();
    user->set_nowlevel(11);
    Main::Sington().GetNowLevelData(3)->set_isunlcok(true);
    Main::Sington().GetNowLevelData(3)->set_nowStars(2);
    game->Scenes().LoadNow("LevelSelect");
    game.Frames(2);
    auto* grid = game->FindObjectOfType<LevelSelect>();
    ASSERT_TRUE(grid && grid->pageSelect && grid->maker);
    // Pages count from 0 with ten levels each: level 11 falls on page 1, while level 10 is still
    // on page 0.
    EXPECT_EQ(grid->pageSelect->nowPage, 1) << "level 11 is on the second page of ten";
    EXPECT_EQ(grid->maker->GetLevelPage(10), 0);
    EXPECT_EQ(grid->maker->list.size(), 40u);
    for (int page = 0; page < 4; ++page)
        EXPECT_NE(game->Find("Page_" + std::to_string(page)), nullptr) << "background of page " << page;
    // Forty icons fill pages 0 to 3, so a fifth background would be one too many.
    EXPECT_EQ(game->Find("Page_4"), nullptr);

    LevelIcon* three = IconOf(game, 3);
    ASSERT_NE(three, nullptr);
    ASSERT_FALSE(three->islock);
    std::vector<std::string> shown;
    for (auto& star : three->stars) shown.push_back(star->GetSprite());
    // Two stored stars of three light the first two and leave the last dark.
    EXPECT_EQ(shown, (std::vector<std::string>{three->lightStar, three->lightStar, three->darkStar}));

    LevelIcon* locked = IconOf(game, 40);
    ASSERT_TRUE(locked && locked->islock);
    locked->OnClick();
    game.Frames(1);
    EXPECT_EQ(user->nowlevel(), 11) << "a locked level does not start";
    EXPECT_EQ(game->Scenes().ActiveName(), "LevelSelect");

    auto* arrows = game->FindObjectOfType<LevelTurnPage>();
    ASSERT_NE(arrows, nullptr);
    // Five turns are more than the three steps between the end pages, so both ends are run into.
    for (int i = 0; i < 5; ++i) arrows->TurnPage(1);
    EXPECT_EQ(grid->pageSelect->nowPage, 3) << "the arrows stop at the last page";
    for (int i = 0; i < 5; ++i) arrows->TurnPage(-1);
    EXPECT_EQ(grid->pageSelect->nowPage, 0);

    three->OnClick();
    game.Run(3s);
    EXPECT_EQ(user->nowlevel(), 3);
    EXPECT_EQ(game->Scenes().ActiveName(), "ingame") << "an open level starts through the loading scene";
}

TEST(LevelGrid, ThePageDotsAndTheMapTabsFollowTheGridsPage) {
    TestGame game;
    game->Scenes().LoadNow("LevelSelect");
    game.Run(0.5s);
    auto* grid = game->FindObjectOfType<LevelSelect>();
    auto* dots = game->FindObjectOfType<PagePoint1>();
    auto* tabs = game->FindObjectOfType<PageShow>();
    ASSERT_TRUE(grid && dots && tabs);
    ASSERT_EQ(dots->selector.Get(), grid->pageSelect.Get()) << "both read the grid's swiper as its page base";
    ASSERT_EQ(tabs->selscttype.Get(), grid->pageSelect.Get());
    ASSERT_EQ(dots->points.size(), 4u) << "one dot a page";
    ASSERT_EQ(tabs->images.size(), 4u);
    // The order goes back as well as forward and reaches both end pages.
    for (int page : {2, 0, 3}) {
        // Writing the field directly, with no swipe or arrow, shows that the followers react to
        // the page value itself.
        grid->pageSelect->nowPage = page;
        game.Run(0.3s);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(dots->points[i]->GetSprite(), i == page ? dots->choosePoint : dots->noChoosePoint) << page;
            EXPECT_EQ(tabs->images[i]->GetSprite(), i == page ? tabs->ActivateSprite : tabs->NoActivateSprite) << page;
        }
    }
}

}  // namespace
