/*
 * Counts down idle time and, when it runs out with no pointer down, moves a paged list or a scroll
 * view by one step. Update runs CheckTimeValues, which either drains the countdown and calls
 * TriggerAutoAction or, during a touch, winds it up again. TriggerAutoAction re-arms the countdown
 * before the step methods run, because the scroll step limits its tween to the time left.
 * CheckPageSelectOrScrollItemInfo finds the target and the step size; the scroll axis, the
 * position range and the handle of the last tween are kept between steps.
 */
#include "ui/auto_advance.h"

#include <algorithm>

#include "engine/core/text.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/text.h"
#include "promotion/promot_scroll_list_page.h"
#include "ui/scroll_adjust.h"

void EmptyTouchAutoActionDeal::Describe(engine::Type<EmptyTouchAutoActionDeal>& type) {
    type.Field("testInfo", &EmptyTouchAutoActionDeal::testInfo)
        .Field("ignoreTimeScale", &EmptyTouchAutoActionDeal::ignoreTimeScale)
        .Field("detectTouchDelay", &EmptyTouchAutoActionDeal::detectTouchDelay)
        .Field("actionIntervalAfterPointUp", &EmptyTouchAutoActionDeal::actionIntervalAfterPointUp)
        .Field("actionIntervalAfterPreAction", &EmptyTouchAutoActionDeal::actionIntervalAfterPreAction)
        .Field("addtionActionAfterAutoAction", &EmptyTouchAutoActionDeal::addtionActionAfterAutoAction)
        .Field("moveDirection", &EmptyTouchAutoActionDeal::moveDirection)
        .Field("moveLoopType", &EmptyTouchAutoActionDeal::moveLoopType)
        .Field("pageSelect", &EmptyTouchAutoActionDeal::pageSelect)
        .Field("scrollRect", &EmptyTouchAutoActionDeal::scrollRect)
        .Field("elementOffset", &EmptyTouchAutoActionDeal::elementOffset)
        .Field("scrollContentTweenDuration", &EmptyTouchAutoActionDeal::scrollContentTweenDuration)
        .Field("alwayCaculatePositionRange", &EmptyTouchAutoActionDeal::alwayCaculatePositionRange)
        .State("scrollAxis", &EmptyTouchAutoActionDeal::scrollAxis_)
        .State("contentPositionRange", &EmptyTouchAutoActionDeal::contentPositionRange_)
        .Method("TriggerAutoAction", &EmptyTouchAutoActionDeal::TriggerAutoAction)
        .Method("CheckPageSelectOrScrollItemInfo", &EmptyTouchAutoActionDeal::CheckPageSelectOrScrollItemInfo)
        .Method("Reset", &EmptyTouchAutoActionDeal::Reset);
}

int EmptyTouchAutoActionDeal::currentScreenTouchCount() {
    const auto& pointers = engine::Input::Get().Pointers();
    return static_cast<int>(std::count_if(pointers.begin(), pointers.end(), [](const auto& p) { return p.down; }));
}

// With the defaults of 2 and 1, a step follows 2 seconds after a release and then each further
// second. A release interval of 0 or less falls back to the interval between steps.
float EmptyTouchAutoActionDeal::IntervalAfterTouch() const {
    return actionIntervalAfterPointUp > 0 ? actionIntervalAfterPointUp : actionIntervalAfterPreAction;
}

void EmptyTouchAutoActionDeal::Start() {
    // The first step waits as long as one after a touch. This replaces the initial -1, which would
    // set off a step in the first update.
    detectTouchDelayLeft_ = detectTouchDelay;
    nextActionTimeLeft_ = IntervalAfterTouch();
}

void EmptyTouchAutoActionDeal::Update() { CheckTimeValues(); }

void EmptyTouchAutoActionDeal::OnDestroy() {
    // A scroll tween may still be running when this object goes, and would otherwise keep moving
    // the content.
    if (auto t = preTweener_.lock()) t->Kill();
}

void EmptyTouchAutoActionDeal::CheckTimeValues() {
    const auto& clock = GetEngine().GetClock();
    // The scroll tween gets the same flag, so the countdown and the movement run on one clock.
    float dt = ignoreTimeScale ? clock.UnscaledDeltaTime() : clock.DeltaTime();
    if (detectTouchDelayLeft_ > 0) detectTouchDelayLeft_ -= dt;
    if (currentScreenTouchCount() == 0) {
        nextActionTimeLeft_ -= dt;
        if (nextActionTimeLeft_ < 0) TriggerAutoAction();
    } else {
        // Re-armed in each frame with a pointer down, so the wait is measured from the release of
        // the last finger, not from the first contact.
        nextActionTimeLeft_ = IntervalAfterTouch();
    }
    FreshTestInfo();
}

void EmptyTouchAutoActionDeal::TriggerAutoAction() {
    // Set, not added to, so time overshot in a long frame is not carried over: at -0.3 with an
    // interval of 1, the next wait is still 1 second.
    nextActionTimeLeft_ = actionIntervalAfterPreAction;
    CheckTriggePageStepAction();
    CheckTriggerScrollRectScrollContent();
    // Raised even when neither target is set. A scroll tween has only been started by now, so the
    // content may not have arrived yet.
    addtionActionAfterAutoAction.Invoke();
}

void EmptyTouchAutoActionDeal::CheckTriggePageStepAction() {
    if (!pageSelect) return;
    auto& pages = *pageSelect;
    int now = pages.nowPage();
    // Pages count from 0: with 5 pages, page 4 is the end for direction 1 and page 0 the end for
    // direction -1.
    bool atEnd = (moveDirection == 1 && now >= pages.maxPage() - 1) || (moveDirection == -1 && now == 0);
    if (!atEnd) {
        pages.PageStep(moveDirection);
    } else if (moveLoopType == LoopType::Yoyo) {
        // The flipped direction stays in the field, so later steps go on that way until the other
        // end.
        moveDirection = -moveDirection;
        pages.PageStep(moveDirection);
    } else {
        // Going forwards from page 4 of 5 leads to 0; going backwards from page 0 leads to 4.
        pages.SetAndClampNowPageIndex(now != 0 ? 0 : pages.maxPage() - 1);
    }
}

void EmptyTouchAutoActionDeal::CaculateScrollRectContentPositionRange() {
    if (!scrollRect || !scrollRect->content) return;
    scrollAxis_ = ScrollRectAdjust::GetScrollRectDirectionAxis(*scrollRect);
    // If the view has no RectTransform, the axis is refreshed but the earlier range stays.
    auto* view = dynamic_cast<engine::RectTransform*>(&scrollRect->GetTransform());
    if (view) ScrollRectAdjust::GetPositionRange(contentPositionRange_, *view, *scrollRect->content, scrollAxis_);
}

void EmptyTouchAutoActionDeal::CheckTriggerScrollRectScrollContent() {
    if (!scrollRect || !scrollRect->content) return;
    // A range of (0, 0) counts as not yet worked out. Any other range is reused, so content that
    // changes size while running needs alwayCaculatePositionRange.
    if (alwayCaculatePositionRange || contentPositionRange_ == engine::Vec2(0))
        CaculateScrollRectContentPositionRange();
    // Finishing the previous tween puts the content on its target, so this step is measured from
    // there and two tweens never write the same coordinate.
    if (auto t = preTweener_.lock()) t->Complete();
    preTweener_.reset();
    engine::RectTransform& content = *scrollRect->content;
    int axis = scrollAxis_;
    float p = ScrollRectAdjust::GetVectorAxisValue(axis, content.AnchoredPosition());
    float lo = contentPositionRange_.x, hi = contentPositionRange_.y;
    float step = static_cast<float>(elementOffset);
    bool atEnd = (moveDirection == -1 && p <= lo) || (moveDirection == 1 && p >= hi);
    float target;
    if (!atEnd) {
        target = p + static_cast<float>(moveDirection) * step;
    } else if (moveLoopType == LoopType::Yoyo) {
        moveDirection = -moveDirection;
        target = p + static_cast<float>(moveDirection) * step;
    } else {
        target = p <= lo ? hi : lo;
    }
    // With a range of 0 to 250, a step of 100 and direction 1, content at 200 aims for 300 and is
    // cut to 250. The next step starts at the end: Restart goes to 0, Yoyo to 150. The min and max
    // are there because std::clamp needs ordered bounds.
    target = std::clamp(target, std::min(lo, hi), std::max(lo, hi));
    // The tween outlives this call, so its callbacks hold a Ref and test it before they touch the
    // content.
    engine::Ref<engine::RectTransform> rect(&content);
    auto& tween = tween::Service::Get().To<float>(
        [rect, axis] { return rect ? ScrollRectAdjust::GetVectorAxisValue(axis, rect->AnchoredPosition()) : 0.0f; },
        [rect, axis](float v) {
            if (!rect) return;
            // The position is read anew on each tick and one coordinate replaced, so changes
            // across the scroll axis are kept.
            engine::Vec2 at = rect->AnchoredPosition();
            (axis == 0 ? at.x : at.y) = v;
            rect->SetAnchoredPosition(at);
        },
        target, std::min(scrollContentTweenDuration, nextActionTimeLeft_));
    tween.SetUpdate(ignoreTimeScale).SetTarget(&content);
    preTweener_ = tween.Handle();
}

void EmptyTouchAutoActionDeal::CheckPageSelectOrScrollItemInfo() {
    if (auto* pages = GetComponentInChildren<PromotSystem::PromotScrollListPageSelect>(true)) {
        // A page selector takes precedence: the search ends here and scrollRect is left as it was.
        pageSelect = engine::Ref<PromotSystem::PromotScrollListPageSelect>(pages);
        return;
    }
    auto* view = GetComponentInChildren<engine::ScrollView>(true);
    if (!view) return;
    scrollRect = engine::Ref<engine::ScrollView>(view);
    scrollAxis_ = ScrollRectAdjust::GetScrollRectDirectionAxis(*view);
    if (!view->content) return;
    engine::SceneObject& content = view->content->Object();
    // A grid step is one cell plus one gap along the scroll axis: 120 plus 10 gives 130. The cast
    // to int drops any fraction.
    if (auto* grid = content.GetComponent<engine::GridLayoutGroup>()) {
        elementOffset =
            static_cast<int>(ScrollRectAdjust::GetVectorAxisValue(scrollAxis_, grid->cellSize + grid->spacing));
        return;
    }
    auto* line = content.GetComponent<engine::HorizontalOrVerticalLayoutGroup>();
    // With no child to measure, elementOffset keeps its earlier value.
    if (!line || view->content->ChildCount() == 0) return;
    // The first child stands for the whole line. Its LayoutElement, if it has one, decides before
    // the size of its rectangle.
    engine::Transform& first = view->content->Child(0);
    float size = 0;
    if (auto* element = first.Object().GetComponent<engine::LayoutElement>())
        size = ScrollRectAdjust::GetElementSizeValue(scrollAxis_, element);
    else if (auto* r = dynamic_cast<engine::RectTransform*>(&first))
        size = ScrollRectAdjust::GetVectorAxisValue(scrollAxis_, r->Size());
    elementOffset = static_cast<int>(line->spacing + size);
}

void EmptyTouchAutoActionDeal::FreshTestInfo() {
    if (!testInfo) return;
    testInfo->text = engine::Format(
        "{0} -> TouchDelay {1} -> DelayLeft {2:f1} -> AfterPointUp {3}\n-> actionInterval {4} -> nextTimeLeft {5:f1}, "
        "Count1 {6}",
        Object().Name(), detectTouchDelay, detectTouchDelayLeft_, actionIntervalAfterPointUp,
        actionIntervalAfterPreAction, nextActionTimeLeft_, currentScreenTouchCount());
}
