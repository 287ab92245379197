/*
 * Checks how scroll views are measured, pulled, faded and stepped, first through static sums on
 * plain numbers and then through components living in a simulated game. The fixture builds a 1280
 * x 720 canvas; View or MakeBar then hangs a list or a scrollbar under it and keeps pointers for
 * the test to read. A test sets its options, lets time pass with Run or Frames, and then compares
 * positions, alphas and counters. Waits fall just before and just after a time limit, so a changed
 * default delay shows up in the pair of checks around it.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/selectable.h"
#include "promotion/promot_scroll_list.h"
#include "promotion/promot_scroll_list_page.h"
#include "support/test_game.h"
#include "ui/auto_advance.h"
#include "ui/scroll_adjust.h"

using namespace std::chrono_literals;
using engine::Vec2;
using testing_support::TestGame;

namespace {

TEST(ScrollLayout, RangesLengthsAndPositionsFollowTheLayout) {
    Vec2 range;
    float free = -1, anchor = 0, pivot = 0;
    ScrollRectAdjust::GetPositionRange(range, free, anchor, pivot, 400, 1000, 1, 1, 1);
    EXPECT_EQ(range, Vec2(0, 600)) << "a tall content anchored at the top";
    // A content of 300 leaves 400 - 300 = 100 units over. Both ends of the range become -50, which
    // puts half of that gap above the content.
    ScrollRectAdjust::GetPositionRange(range, free, anchor, pivot, 400, 300, 1, 1, 1);
    EXPECT_EQ(free, 0);
    EXPECT_EQ(range.x, range.y) << "a short content has one place, shifted by its anchors and pivot";
    EXPECT_EQ(range.x, -50);

    // Four elements, the three gaps between them and the padding: 4 * 100 + 3 * 10 + 20 = 450. The
    // other way round, three elements need 3 * 200 + 2 * 20 + 20 = 660 of the 700, and a fourth
    // would need 880.
    EXPECT_EQ(ScrollRectAdjust::GetMinLayoutSize(4, 100, 10, 20), 450);
    EXPECT_EQ(ScrollRectAdjust::GetMaxElementCount(700, 200, 20, 20), 3);
    EXPECT_EQ(ScrollRectAdjust::GetMaxElementCount(700, 0, 0, 20), 0) << "no element size divides by nothing";

    struct Case {
        int index, total, perLine;
        float value;
    };
    // Ten items, two a line, make five lines. Index 2 is on the second line and gives 2 / 5 = 0.4,
    // index 5 is on the third and gives 3 / 5 = 0.6, and index 9 is on the last and gives 1. Index
    // 0 gives 0, not 1 / 5, so the list can start at its very beginning. An empty list and a line
    // of no items also give 0 instead of dividing by zero.
    for (Case c : {Case{0, 10, 2, 0}, Case{9, 10, 2, 1}, Case{2, 10, 2, 0.4f}, Case{5, 10, 2, 0.6f}, Case{0, 0, 2, 0},
                   Case{3, 4, 0, 0}})
        EXPECT_FLOAT_EQ(ScrollRectAdjust::CacualteNormalizedPosition(c.index, c.total, c.perLine), c.value)
            << c.index << " of " << c.total << ", " << c.perLine << " a line";
}

// Base for the list, scrollbar and auto-advance tests. SetUp makes just the canvas, so a test has
// to call View before it touches view_ or content_.
class ScrollAdjustTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto& root = game->CreateObject("Root");
        root.AddComponent<engine::RectTransform>().sizeDelta = {1280, 720};
        root.AddComponent<engine::Canvas>();
        root_ = &root;
    }
    /// A vertical scroll view 700 x 400 whose content is anchored at its top centre.
    engine::ScrollView& View(Vec2 contentSize) {
        auto& view = game->CreateObject("List", &root_->GetTransform());
        view_ = &view.AddComponent<engine::RectTransform>();
        view_->sizeDelta = {700, 400};
        auto& scroll = view.AddComponent<engine::ScrollView>();
        scroll.horizontal = false;
        // Unrestricted movement without inertia leaves the content where a test puts it. The pull
        // test depends on this: it holds the content past its end for more than half a second.
        scroll.movementType = engine::ScrollView::MovementType::Unrestricted;
        scroll.inertia = false;
        auto& content = game->CreateObject("Content", &view.GetTransform());
        content_ = &content.AddComponent<engine::RectTransform>();
        // With anchors and pivot at the top, y is 0 at the start of the list and grows as the
        // content moves up to show what lies further down.
        content_->anchorMin = content_->anchorMax = content_->pivot = {0.5f, 1};
        content_->sizeDelta = contentSize;
        scroll.content = engine::Ref<engine::RectTransform>(content_);
        return scroll;
    }
    TestGame game;
    engine::SceneObject* root_ = nullptr;
    engine::RectTransform* view_ = nullptr;
    engine::RectTransform* content_ = nullptr;
};

// A pull counts when the content is more than 10 units past its end, and it asks once that has
// lasted half a second. It asks again only after the content has been back in range.
TEST_F(ScrollAdjustTest, PullingPastTheEndAsksForMoreOncePerPull) {
    auto& scroll = View({700, 300});
    auto& adjust = scroll.Object().AddComponent<ScrollRectAdjust>();
    adjust.GetItems();
    ASSERT_TRUE(adjust.contentRectTransform);
    int asked = 0;
    adjust.requestMoreContensEvent.AddListener([&] { ++asked; });
    // The short content's one place is y = -50; past its bottom end means above that.
    auto pull = [&](float by) { content_->SetAnchoredPosition({0, -50 + by}); };
    // This puts the content at y = -39, one unit beyond the offset of 10. The two runs that follow
    // reach 0.4 s and 0.6 s, on either side of the half second.
    pull(11);
    game.Run(0.4s);
    EXPECT_TRUE(adjust.inOutRangeState);
    EXPECT_EQ(asked, 0) << "the pull has not lasted half a second yet";
    game.Run(0.2s);
    EXPECT_EQ(asked, 1);
    game.Run(1s);
    EXPECT_EQ(asked, 1) << "once per pull";
    pull(0);
    // The state is updated as frames pass, so the return into range has to be seen before the next
    // pull can count as a new one.
    game.Frames(2);
    EXPECT_FALSE(adjust.inOutRangeState);
    pull(10);
    game.Run(1s);
    EXPECT_EQ(asked, 1) << "exactly the offset does not count";
    pull(10.5f);
    game.Run(0.6s);
    EXPECT_EQ(asked, 2) << "a new pull asks again";
}

TEST_F(ScrollAdjustTest, LayoutSizesSetTheContentAndAViewScrollingBothWaysHasNone) {
    auto& scroll = View({700, 100});
    auto& grid = content_->Object().AddComponent<engine::GridLayoutGroup>();
    grid.spacing = {20, 30};
    grid.padding = {10, 10, 10, 10};
    content_->sizeDelta = {700, 100};
    // The preset is a plain local attached to no object; its minimum sizes stand for those of one
    // list item.
    engine::LayoutElement cell;
    cell.minWidth = 200;
    cell.minHeight = 250;
    // The 700 wide view holds three cells of 200 with gaps of 20 and padding of 20, so ten cells
    // need four rows: 4 * 250 + 3 * 30 + 20 = 1110.
    EXPECT_FLOAT_EQ(ScrollRectAdjust::CaculateLayoutSize(10, &grid, &cell, scroll, 0), 1110);
    EXPECT_FLOAT_EQ(content_->Size().y, 1110) << "the content takes the length";
    EXPECT_EQ(grid.cellSize, Vec2(200, 250));

    auto& listObject = game->CreateObject("Line", &root_->GetTransform());
    listObject.AddComponent<engine::RectTransform>();
    auto& line = listObject.AddComponent<engine::VerticalLayoutGroup>();
    line.spacing = 8;
    line.padding = {0, 0, 6, 6};
    engine::LayoutElement row;
    row.minHeight = 50;
    // The terms are the padding 6 + 6, the extra length 4, three rows of 50 and two gaps of 8,
    // together 182. No view is given here, so nothing raises the sum to a minimum.
    EXPECT_FLOAT_EQ(ScrollRectAdjust::CaculateLayoutSize(3, &line, &row, 1, content_, 4, nullptr), 12 + 4 + 150 + 16);
    EXPECT_FLOAT_EQ(ScrollRectAdjust::CaculateLayoutSize(0, &line, &row, 1, content_, 4, view_), 400)
        << "an empty list still fills the view";

    // Capturing starts after the valid calls, so the two lines expected below belong to the two
    // refused ones: a missing preset, then a view that scrolls both ways. Each returns 0.
    engine::LogCapture log;
    EXPECT_EQ(ScrollRectAdjust::CaculateLayoutSize(3, &line, nullptr, 1, content_, 0, nullptr), 0);
    scroll.horizontal = true;
    EXPECT_EQ(ScrollRectAdjust::CaculateLayoutSize(3, &grid, &cell, scroll, 0), 0);
    ASSERT_EQ(log.Lines().size(), 2u);
    // Searching backwards from position 0 can match only at the start of the string, so this is a
    // prefix test.
    EXPECT_EQ(log.Lines()[0].text.rfind("target layoutElementPreset is null.  ", 0), 0u);
    EXPECT_NE(log.Lines()[1].text.find("-> Unknow scroll Direction "), std::string::npos);
}

// The reset sets alpha to 1 and starts the clock. At 3.9 s the bar is still opaque, at 4.5 s it is
// halfway through the one-second fade, and at 5.1 s it is gone.
TEST_F(ScrollAdjustTest, TheScrollbarStaysForFourSecondsThenFadesOverOne) {
    auto& scroll = View({700, 1000});
    auto& bar = game->CreateObject("Bar", &root_->GetTransform());
    bar.AddComponent<engine::RectTransform>();
    auto& group = bar.AddComponent<engine::CanvasGroup>();
    auto& adjust = scroll.Object().AddComponent<ScrollRectAdjust>();
    adjust.autoHideScrollbarCanvasGroup = engine::Ref<engine::CanvasGroup>(&group);
    group.alpha = 0.3f;
    game.Run(1s);
    EXPECT_FLOAT_EQ(group.alpha, 0.3f) << "left alone before the first reset";
    adjust.ResetAutoHideTimeLeft();
    game.Run(3.9s);
    EXPECT_FLOAT_EQ(group.alpha, 1);
    game.Run(0.6s);
    // The tolerance of 0.03 allows for the time being counted in whole frames.
    EXPECT_NEAR(group.alpha, 0.5f, 0.03f);
    game.Run(0.6s);
    EXPECT_FLOAT_EQ(group.alpha, 0);
}

// Adds a scrollbar on the same canvas. These tests never call View, so view_ and content_ stay
// null in them.
class ScrollbarAdjustTest : public ScrollAdjustTest {
protected:
    /// A vertical bar 12 x 400 with its handle in a sliding area the bar's size.
    void MakeBar(float size) {
        auto& barObject = game->CreateObject("Scrollbar", &root_->GetTransform());
        bar_ = &barObject.AddComponent<engine::RectTransform>();
        bar_->sizeDelta = {12, 400};
        barObject.AddComponent<engine::Image>();
        scrollbar = &barObject.AddComponent<engine::Scrollbar>();
        scrollbar->direction = engine::SlideDirection::BottomToTop;
        scrollbar->size = size;
        auto& area = game->CreateObject("Sliding Area", &barObject.GetTransform());
        auto& areaRect = area.AddComponent<engine::RectTransform>();
        // Anchors stretched over the parent with no size of its own make the area exactly as large
        // as the bar.
        areaRect.anchorMin = {0, 0};
        areaRect.anchorMax = {1, 1};
        areaRect.sizeDelta = {0, 0};
        auto& handleObject = game->CreateObject("Handle", &area.GetTransform());
        handle_ = &handleObject.AddComponent<engine::RectTransform>();
        handleImage = &handleObject.AddComponent<engine::Image>();
        scrollbar->handleRect = engine::Ref<engine::RectTransform>(handle_);
        adjust = &barObject.AddComponent<ScrollbarAdjust>();
        adjust->Reset();  // As the scene editor fills it: the bar, its handle and its rectangle.
        EXPECT_EQ(adjust->handle.Get(), handle_);
        // Set before the frames run, so that the widened area is ready when a test starts: 12 * 4
        // = 48 units.
        adjust->expandScrollBarAreaValue = 4;
        game.Frames(2);
    }
    engine::RectTransform* bar_ = nullptr;
    engine::RectTransform* handle_ = nullptr;
    engine::Image* handleImage = nullptr;
    engine::Scrollbar* scrollbar = nullptr;
    ScrollbarAdjust* adjust = nullptr;
};

TEST_F(ScrollbarAdjustTest, TheVisibleHandleFollowsTheValueAndTheWideAreaDrivesIt) {
    MakeBar(0.25f);
    EXPECT_FALSE(handleImage->IsActiveAndEnabled()) << "the scrollbar's own handle is hidden";
    ASSERT_TRUE(adjust->targetCloneHandle);
    ASSERT_TRUE(adjust->expandArea);
    EXPECT_EQ(adjust->expandArea->Object().Name(), "ExpandScrollArea");
    EXPECT_EQ(adjust->expandArea->Size(), Vec2(48, 400)) << "four bars wide";
    // A quarter of the 400 unit bar is a handle of 100. That leaves 300 units of travel, from -150
    // to 150 around the bar's centre, which the checks on both end values below use.
    EXPECT_EQ(adjust->targetCloneHandle->Size(), Vec2(12, 100));
    EXPECT_EQ(scrollbar->targetGraphic.Get(), adjust->targetCloneHandle->Object().GetComponent<engine::Image>());
    scrollbar->SetValue(1);
    game.Frames(1);
    EXPECT_FLOAT_EQ(adjust->targetCloneHandle->AnchoredPosition().y, 150);
    scrollbar->SetValue(0);
    game.Frames(1);
    EXPECT_FLOAT_EQ(adjust->targetCloneHandle->AnchoredPosition().y, -150);

    // The bar sits at the screen's centre; a press 100 px above it and a drag far past its top.
    auto& input = engine::Input::Get();
    input.QueuePointer(1, {640, 460}, true);
    game.Frames(2);
    EXPECT_TRUE(adjust->drag);
    // The press is 100 units above the centre on a travel of 400 * 0.75 = 300, so the value is 0.5
    // + 100 / 300, about 0.83.
    EXPECT_NEAR(scrollbar->value, 100.0f / 400 / 0.75f + 0.5f, 0.01f);
    input.QueuePointerMove(1, {640, 900});
    game.Frames(2);
    EXPECT_FLOAT_EQ(adjust->targetCloneHandle->AnchoredPosition().y, 150) << "clamped to the bar";
    EXPECT_NEAR(scrollbar->value, 1, 1e-4f);
    input.QueuePointer(1, {640, 900}, false);
    game.Frames(2);
    EXPECT_FALSE(adjust->drag);
}

// A handle of size 1 has no travel, so turning a position into a value would divide by 1 - 1 = 0.
// Press and drag must leave the value at 0.4 and the handle at the centre.
TEST_F(ScrollbarAdjustTest, AHandleTheSizeOfTheBarLeavesTheValueAlone) {
    MakeBar(1);
    scrollbar->SetValue(0.4f);
    auto& input = engine::Input::Get();
    input.QueuePointer(1, {640, 500}, true);
    game.Frames(2);
    input.QueuePointerMove(1, {640, 200});
    game.Frames(2);
    EXPECT_FLOAT_EQ(scrollbar->value, 0.4f);
    EXPECT_FALSE(std::isnan(adjust->targetCloneHandle->AnchoredPosition().y));
    EXPECT_EQ(adjust->targetCloneHandle->AnchoredPosition(), Vec2(0));
    input.QueuePointer(1, {640, 200}, false);
    game.Frames(2);
}

class AutoAdvanceTest : public ScrollAdjustTest {};

// Follows one list through several steps in a row, so each expected position builds on the last:
// 200, 300 at the end, back to 100, then 0. Inserting a wait shifts everything after it.
TEST_F(AutoAdvanceTest, AnIdleListStepsTurnsBackAndWaitsWhileTouched) {
    auto& scroll = View({700, 700});  // may move 300 units
    // The component sits on the canvas root, not on the list, and the check below finds the scroll
    // view among the objects under it.
    auto& deal = root_->AddComponent<EmptyTouchAutoActionDeal>();
    deal.CheckPageSelectOrScrollItemInfo();
    ASSERT_EQ(deal.scrollRect.Get(), &scroll);
    deal.elementOffset = 200;
    deal.moveLoopType = EmptyTouchAutoActionDeal::LoopType::Yoyo;
    int steps = 0;
    deal.addtionActionAfterAutoAction.AddListener([&] { ++steps; });
    game.Run(1.9s);
    EXPECT_EQ(steps, 0) << "two idle seconds before the first step";
    game.Run(0.7s);
    EXPECT_EQ(steps, 1);
    EXPECT_FLOAT_EQ(content_->AnchoredPosition().y, 200);
    EXPECT_EQ(deal.ContentPositionRange(), Vec2(0, 300));
    game.Run(1s);
    EXPECT_FLOAT_EQ(content_->AnchoredPosition().y, 300) << "clamped at the end";
    game.Run(1s);
    EXPECT_EQ(deal.moveDirection, -1) << "yoyo turns back";
    EXPECT_FLOAT_EQ(content_->AnchoredPosition().y, 100);

    auto& input = engine::Input::Get();
    // The corner point lies outside the centred 700 x 400 list, so a finger anywhere on the screen
    // holds the list, not just one on it.
    input.QueuePointer(0, {10, 10}, true);
    int before = steps;
    game.Run(3s);
    EXPECT_EQ(steps, before) << "a finger down holds it";
    input.QueuePointer(0, {10, 10}, false);
    game.Run(1.9s);
    EXPECT_EQ(steps, before) << "two idle seconds again after the finger lifts";
    game.Run(0.7s);
    EXPECT_EQ(steps, before + 1);
    EXPECT_NEAR(content_->AnchoredPosition().y, 0, 1e-3f);

    // The list is at 0 and still heading backwards, so the next step has nowhere to go and
    // restarts from the far end, 300.
    deal.moveLoopType = EmptyTouchAutoActionDeal::LoopType::Restart;
    game.Run(1s);
    EXPECT_FLOAT_EQ(content_->AnchoredPosition().y, 300) << "restart goes to the other end";
}

TEST_F(AutoAdvanceTest, PagesStepToTheLastAndStartOver) {
    auto& view = game->CreateObject("Pages", &root_->GetTransform());
    // The object stays inactive until the list and the pager have their references and entries, so
    // that they wake up complete.
    view.SetActive(false);
    view.AddComponent<engine::RectTransform>().sizeDelta = {400, 300};
    auto& scroll = view.AddComponent<engine::ScrollView>();
    scroll.vertical = false;
    auto& content = game->CreateObject("Content", &view.GetTransform());
    auto& rect = content.AddComponent<engine::RectTransform>();
    rect.sizeDelta = {2000, 300};
    scroll.content = engine::Ref<engine::RectTransform>(&rect);
    auto& list = view.AddComponent<PromotSystem::PromotScrollList>();
    list.scrollRect = engine::Ref<engine::ScrollView>(&scroll);
    auto& pager = view.AddComponent<PromotSystem::PromotScrollListPageSelect>();
    pager.scrollList = engine::Ref<PromotSystem::PromotScrollList>(&list);
    pager.pageElementCount = 1;
    // The three entries share one object, which is enough here because the number of entries
    // decides the page count: three entries, one a page.
    list.infos.assign(3, std::make_shared<PromotSystem::PromotResponseBodyGameInfoAndResource>());
    view.SetActive(true);
    auto& deal = view.AddComponent<EmptyTouchAutoActionDeal>();
    deal.CheckPageSelectOrScrollItemInfo();
    ASSERT_EQ(deal.pageSelect.Get(), &pager);
    game.Frames(2);
    ASSERT_EQ(pager.maxPage(), 3);
    std::vector<int> pages;
    for (int i = 0; i < 4; ++i) {
        // Triggering by hand skips the idle wait. Pages count from 0, so after page 2, the last of
        // three, comes page 0.
        deal.TriggerAutoAction();
        pages.push_back(pager.nowPage());
    }
    EXPECT_EQ(pages, (std::vector<int>{1, 2, 0, 1}));
}

}  // namespace
