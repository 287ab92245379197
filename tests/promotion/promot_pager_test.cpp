/*
 * Runs a horizontal scroll list of games and its pager through game frames, and checks how a count
 * of games becomes a count of pages, how the content moves to the current page and how a row of
 * dots mirrors that page. The fixture builds the object tree by hand and keeps pointers to the
 * list, the pager and the content, plus a counter of page-change events. Its tests fill the list
 * first, run a frame so that the pager takes in the new count, and then select pages. The last
 * test builds its own tree with a real window, because it compares picture sizes.
 */
#include <gtest/gtest.h>

#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "promotion/promot_scroll_list.h"
#include "promotion/promot_scroll_list_page.h"
#include "support/test_game.h"

using namespace std::chrono_literals;
using namespace PromotSystem;
using testing_support::TestGame;

namespace {

class PromotPagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& root = game->CreateObject("Root");
        root.AddComponent<engine::RectTransform>();
        root.AddComponent<engine::Canvas>();
        auto& view = game->CreateObject("View", &root.GetTransform());
        // Inactive until the references below are set, so that the components do not start against
        // a half-wired view.
        view.SetActive(false);
        view.AddComponent<engine::RectTransform>().sizeDelta = {400, 300};
        scroll = &view.AddComponent<engine::ScrollView>();
        scroll->vertical = false;
        auto& content = game->CreateObject("Content", &view.GetTransform());
        content_ = &content.AddComponent<engine::RectTransform>();
        content_->sizeDelta = {2000, 300};
        scroll->content = engine::Ref<engine::RectTransform>(content_);
        list = &view.AddComponent<PromotScrollList>();
        list->scrollRect = engine::Ref<engine::ScrollView>(scroll);
        pager = &view.AddComponent<PromotScrollListPageSelect>();
        pager->scrollList = engine::Ref<PromotScrollList>(list);
        pager->pageElementCount = 3;
        pager->pageChangeEvent.AddListener([this] { ++events; });
        view.SetActive(true);
        game.Frames(1);
    }
    // The entries all share one record, since the paging depends on the count alone. The frame
    // afterwards lets the pager see the new count before a test reads maxPage().
    void Games(int n) {
        list->infos.assign(static_cast<size_t>(n), std::make_shared<PromotResponseBodyGameInfoAndResource>());
        game.Frames(1);
    }
    // Distance from the offset that the pager recorded as its start, so page 1 reads 100 and page
    // 2 reads 200 wherever the content began.
    float Value() { return content_->AnchoredPosition().x - pager->initOffset; }
    TestGame game;
    engine::ScrollView* scroll = nullptr;
    engine::RectTransform* content_ = nullptr;
    PromotScrollList* list = nullptr;
    PromotScrollListPageSelect* pager = nullptr;
    int events = 0;
};

TEST_F(PromotPagerTest, PagesFollowTheListAndClampTheCurrentOne) {
    EXPECT_FALSE(scroll->inertia) << "inertia would fight the glide";
    EXPECT_EQ(pager->maxPage(), 1) << "no games: one page";
    // Three games fill a page: 7 games need 3 pages (3 + 3 + 1), while 6 fill exactly 2.
    Games(7);
    EXPECT_EQ(pager->maxPage(), 3);
    Games(6);
    EXPECT_EQ(pager->maxPage(), 2);
    Games(9);
    // Counting starts afresh, so that events raised while the list was being filled do not matter.
    events = 0;
    pager->SetAndClampNowPageIndex(10);
    EXPECT_EQ(pager->nowPage(), 2);
    pager->SetAndClampNowPageIndex(10);
    EXPECT_EQ(events, 2) << "the event fires even when the page stays";
    // Pages lie 100 apart, so 160 is 1.6 pages and rounds to 2; 1.5 goes up to 2 and 2.5 goes down
    // to 2.
    EXPECT_EQ(pager->GetPageOffset(160), 2);
    EXPECT_EQ(pager->GetPageOffset(150), 2);
    EXPECT_EQ(pager->GetPageOffset(250), 2) << "halves go to the even page";
    // With no distance between pages there is nothing to divide by, and the answer is page 0.
    pager->pageOffset = 0;
    EXPECT_EQ(pager->GetPageOffset(250), 0);
}

TEST_F(PromotPagerTest, TheContentGlidesToItsPageOnRealTime) {
    Games(9);
    // A positive time gives a glide of constant speed: 100 units in 0.5 s, so about 50 after 0.25
    // s. The margin of 2 allows for the length of a frame.
    pager->forceLinerMoveTime = 0.5f;
    game->GetClock().timeScale = 0;
    pager->SetAndClampNowPageIndex(1);
    game.Run(0.25s);
    EXPECT_NEAR(Value(), 50, 2) << "200 units a second, while the game is paused";
    game.Run(0.3s);
    EXPECT_FLOAT_EQ(Value(), 100);
    game.Frames(1);
    EXPECT_FALSE(pager->inSnapingPosition());

    // A negative time selects the smooth glide instead; a full second is left for the 100 units
    // back to page 0.
    pager->forceLinerMoveTime = -1;
    pager->SetAndClampNowPageIndex(0);
    game.Run(1s);
    EXPECT_FLOAT_EQ(Value(), 0) << "the smooth glide lands on the page";
    // The position is read with no frame in between, so the jump has to happen within the call.
    pager->PageStep(2, true);
    EXPECT_FLOAT_EQ(Value(), 200) << "without a glide it jumps";
}

TEST_F(PromotPagerTest, ThePointsLineUpAroundTheirOriginAndShowTheCurrentPage) {
    Games(15);
    auto& dots = game->CreateObject("Dots");
    dots.SetActive(false);
    dots.AddComponent<engine::RectTransform>();
    auto& points = dots.AddComponent<PromotScrollListPagePoint>();
    points.scrollPageSelect = engine::Ref<PromotScrollListPageSelect>(pager);
    points.spriteOn = "UI/dot_on";
    points.spriteOff = "UI/dot_off";
    dots.SetActive(true);
    pager->SetAndClampNowPageIndex(3);
    game.Frames(1);
    points.FreshPointIndex(false);
    ASSERT_EQ(points.pointList.size(), 5u);
    std::vector<float> xs;
    for (auto& p : points.pointList)
        xs.push_back(dynamic_cast<engine::RectTransform&>(p->GetTransform()).AnchoredPosition().x);
    // 15 games at 3 to a page make 5 dots, 50 apart and centred on 0, so the first lies at -(5 -
    // 1) / 2 * 50 = -100.
    EXPECT_EQ(xs, (std::vector<float>{-100, -50, 0, 50, 100}));
    EXPECT_EQ(points.pointList[3]->GetSprite(), "UI/dot_on");
    EXPECT_EQ(points.pointList[0]->GetSprite(), "UI/dot_off");
}

// Drawn, so that pictures have their own sizes.
TEST(DrawingPromotPagerPoints, EachPointTakesItsPicturesOwnSizeWhenItsStateChanges) {
    TestGame game({.windowWidth = 320, .windowHeight = 180});
    auto& root = game->CreateObject("Root");
    root.AddComponent<engine::RectTransform>();
    root.AddComponent<engine::Canvas>();
    auto& pagerObject = game->CreateObject("Pager", &root.GetTransform());
    pagerObject.AddComponent<engine::RectTransform>();
    auto& pager = pagerObject.AddComponent<PromotScrollListPageSelect>();
    auto& dots = game->CreateObject("Dots", &root.GetTransform());
    dots.SetActive(false);
    dots.AddComponent<engine::RectTransform>();
    auto& points = dots.AddComponent<PromotScrollListPagePoint>();
    points.scrollPageSelect = engine::Ref<PromotScrollListPageSelect>(&pager);
    points.spriteOn = "UI/dot_on";
    points.spriteOff = "UI/dot_off";
    game.Frames(1);
    // This pager has no list to count from, so its four pages are set by hand. Page 2 is chosen
    // before the dots wake, and they must show it from the start.
    pager.SetMaxPage(4, 1);
    pager.SetAndClampNowPageIndex(2);
    dots.SetActive(true);
    game.Frames(1);
    ASSERT_EQ(points.pointList.size(), 4u);
    auto size = [&](size_t i) {
        return dynamic_cast<engine::RectTransform&>(points.pointList[i]->GetTransform()).Size();
    };
    EXPECT_EQ(size(2), engine::Vec2(28, 28)) << "the current page's dot is the larger picture";
    EXPECT_EQ(size(0), engine::Vec2(20, 20));
    // The mark moves from dot 2 to dot 0, so both sizes have to change: one grows to 28 and the
    // other shrinks back to 20.
    pager.SetAndClampNowPageIndex(0);
    points.FreshPointIndex(false);
    EXPECT_EQ(size(0), engine::Vec2(28, 28));
    EXPECT_EQ(size(2), engine::Vec2(20, 20));
}

}  // namespace
