/*
 * Moves a scroll view's content between evenly spaced page positions and shows the current page as
 * a row of dots. Each frame the pager either follows the finger, deriving its page index from how
 * far the content moved, or glides the content to the index's position. The index changes only in
 * SetAndClampNowPageIndex, which clamps it to the page count and fires pageChangeEvent. Positions
 * are relative to initOffset, so Init has to record that before the pager moves anything. The dots
 * only read the pager's index and count.
 */
#include "promotion/promot_scroll_list_page.h"

#include <cmath>

#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_scroll_list.h"

// Reached by name: PageStep, FixToPagePosition, TriggerPageChangeEvent and FreshPointIndex, for
// event bindings (the idle auto-advance steps pages by name).

namespace PromotSystem {

namespace {

/// Within this of its target the smooth glide lands on it.
constexpr float kLandingDistance = 0.1f;

void LogDirectionError(engine::ScrollView* view) {
    PromotDebug::LogError((view ? view->Object().Name() : std::string()) + "->  Error Scroll Direction Config! ->");
}

}  // namespace

// ---- The pager ----

engine::ScrollView* PromotScrollListPageSelect::scrollRect() {
    // The list's own view wins and is copied into _scrollRect. The result can be null, so callers
    // check it.
    if (scrollList && scrollList->scrollRect) _scrollRect = scrollList->scrollRect;
    return _scrollRect.Get();
}

// The new count is stored first because the clamp reads it: going from 5 pages to 2 while on page
// 4 lands on page 1.
void PromotScrollListPageSelect::maxPage(int value) {
    if (value == _maxPage) return;
    _maxPage = std::max(1, value);
    SetAndClampNowPageIndex(_nowPage);
}

// The scrolling axis is defined only when exactly one of horizontal and vertical is on. Otherwise
// each call logs an error and returns x if both are on, else 0.
float PromotScrollListPageSelect::GetValue(engine::Vec3 vector, engine::ScrollView* view) {
    if (!view || view->horizontal == view->vertical) {
        LogDirectionError(view);
        if (view && view->horizontal) return vector.x;
        return 0;
    }
    return view->horizontal ? vector.x : vector.y;
}

void PromotScrollListPageSelect::SetValue(engine::Vec3& vector, engine::ScrollView* view, float value) {
    if (!view || view->horizontal == view->vertical) {
        LogDirectionError(view);
        if (view && view->horizontal) vector.x = value;
        return;
    }
    (view->horizontal ? vector.x : vector.y) = value;
}

float PromotScrollListPageSelect::ContentPosition() {
    engine::ScrollView* view = scrollRect();
    if (!view || !view->content) return 0;
    return GetValue(view->content->AnchoredPosition3D(), view);
}

// Takes a position relative to initOffset: with initOffset 20, a value of 300 puts the content at
// 320.
void PromotScrollListPageSelect::MoveContentTo(float value) {
    engine::ScrollView* view = scrollRect();
    if (!view || !view->content) return;
    engine::Vec3 p = view->content->AnchoredPosition3D();
    SetValue(p, view, value + initOffset);
    p.z = 0;
    view->content->SetAnchoredPosition3D(p);
    _nowValue = value;
}

void PromotScrollListPageSelect::Init() {
    if (inited) return;
    engine::ScrollView* view = scrollRect();
    if (view) {
        std::string name = view->Object().Name();
        // Update writes the content position itself, so inertia or an elastic pull from the scroll
        // view would work against the glide.
        if (view->inertia) {
            view->inertia = false;
            PromotDebug::LogError(name + "->  ScrollRect.inertia should be false ");
        }
        if (view->movementType == engine::ScrollView::MovementType::Elastic) {
            view->movementType = engine::ScrollView::MovementType::Unrestricted;
            PromotDebug::LogError(name + "->  ScrollRect.movementType can't be Elastic ");
        }
    }
    // The content's present position becomes page 0. inited is set before the event fires, because
    // a listener that reads nowValue calls Init again and would otherwise recurse.
    initOffset = ContentPosition();
    _nowValue = 0;
    inited = true;
    pageChangeEvent.Invoke();
    CheckAndSetMaxPage();
}

float PromotScrollListPageSelect::nowValue() {
    Init();
    _nowValue = ContentPosition() - initOffset;
    return _nowValue;
}

void PromotScrollListPageSelect::nowValue(float value) {
    Init();
    MoveContentTo(value);
}

// The event fires on every call, even if the index stays the same, so listeners must tolerate
// repeats. Unless withoutTween is set, only the index changes here and Update glides the content
// after it.
void PromotScrollListPageSelect::SetAndClampNowPageIndex(int pageIndex, bool withoutTween) {
    _nowPage = std::clamp(pageIndex, 0, std::max(_maxPage, 1) - 1);
    pageChangeEvent.Invoke();
    if (withoutTween) FixToPagePosition();
}

void PromotScrollListPageSelect::FixToPagePosition() { nowValue(NowPageValue()); }

// Rounds up: 7 elements at 3 a page give 6 / 3 + 1 = 3 pages, while 6 give 5 / 3 + 1 = 2.
void PromotScrollListPageSelect::SetMaxPage(int totalCount) {
    maxPage(pageElementCount == 0 ? 1 : (totalCount - 1) / pageElementCount + 1);
}

void PromotScrollListPageSelect::SetMaxPage(int totalCount, int countPerPage) {
    pageElementCount = countPerPage;
    int pages = countPerPage == 0 ? 1 : (totalCount - 1) / countPerPage + 1;
    if (pages != _maxPage) {
        _maxPage = std::max(1, pages);
        SetAndClampNowPageIndex(_nowPage);
    }
}

// Called each frame by Update, so the page count follows the list. Without a list, the present
// count is kept.
void PromotScrollListPageSelect::CheckAndSetMaxPage() {
    if (!scrollList && _scrollRect) return;
    if (scrollList) SetMaxPage(static_cast<int>(scrollList->infos.size()));
}

// Signed number of pages in a content movement: with pageOffset 100, 60 gives 1 and 40 gives 0;
// with -100, -60 gives 1. The cast needs a finite value.
int PromotScrollListPageSelect::GetPageOffset(float value) const {
    if (pageOffset == 0) return 0;
    float pages = std::nearbyint(value / pageOffset);  // Halves go to the even page.
    return std::isfinite(pages) ? static_cast<int>(pages) : 0;
}

float PromotScrollListPageSelect::GetMoveOffset() { return ContentPosition() - oldPagePosition; }

// Only the first event of a drag counts: it records the starting page and position, from which
// Update then measures the movement until OnEndDrag.
void PromotScrollListPageSelect::OnDrag(engine::PointerEvent&) {
    if (dragging) return;
    Init();
    oldValue = nowValue();
    nowPointDownTime = 0;
    oldPage = _nowPage;
    oldPagePosition = ContentPosition();
    dragging = true;
}

void PromotScrollListPageSelect::OnEndDrag(engine::PointerEvent&) {
    dragging = false;
    moveOffset = ContentPosition() - oldPagePosition;
    // A flick too short to round to another page still turns one. With pageOffset 100 and a
    // movement of 40 in 0.1 seconds, the page is unchanged, 40 passes the default minimum of 30,
    // and the positive product steps forward.
    if (_nowPage == oldPage && nowPointDownTime < quickPageStepDuration &&
        std::fabs(moveOffset) >= quickPageStepMinOffset) {
        bool forward = pageOffset * moveOffset * static_cast<float>(moveOffsetPageDirection) > 0;
        SetAndClampNowPageIndex(_nowPage + (forward ? 1 : -1));
    }
    moveOffset = 0;
    oldValue = NowPageValue();
}

void PromotScrollListPageSelect::Update() {
    CheckAndSetMaxPage();
    float dt = GetEngine().GetClock().UnscaledDeltaTime();
    if (dragging) {
        nowPointDownTime += dt;
        moveOffset = ContentPosition() - oldPagePosition;
        // Counted from oldPage, not from the current page, which would add the whole movement
        // again on each frame of the drag.
        SetAndClampNowPageIndex(oldPage + moveOffsetPageDirection * GetPageOffset(moveOffset));
        MoveContentTo(oldValue + moveOffset * static_cast<float>(moveOffsetValueDirection));
        _inSnapingPosition = true;
        return;
    }
    tempTargetValue = NowPageValue();
    float current = nowValue();
    if (current == tempTargetValue) {
        _inSnapingPosition = false;
        return;
    }
    // A fixed speed covers one page in forceLinerMoveTime: pageOffset 100 over 0.5 seconds is 200
    // units a second, or 4 in a 0.02 second frame. SmoothDamp slows near its target instead, so
    // the last stretch is jumped to let the equality test above end the glide.
    float next;
    if (forceLinerMoveTime > 0)
        next = engine::MoveTowards(current, tempTargetValue, std::fabs(pageOffset) / forceLinerMoveTime * dt);
    else if (std::fabs(current - tempTargetValue) > kLandingDistance)
        next = engine::SmoothDamp(current, tempTargetValue, velocity, smoothTime, dt);
    else
        next = tempTargetValue;
    MoveContentTo(next);
    _inSnapingPosition = true;
}

void PromotScrollListPageSelect::Describe(engine::Type<PromotScrollListPageSelect>& type) {
    type.Base<engine::PointerHandler>()
        .Field("pageChangeEvent", &PromotScrollListPageSelect::pageChangeEvent)
        .Field("scrollList", &PromotScrollListPageSelect::scrollList)
        .Field("_scrollRect", &PromotScrollListPageSelect::_scrollRect)
        .Field("pageElementCount", &PromotScrollListPageSelect::pageElementCount)
        .Field("pageOffset", &PromotScrollListPageSelect::pageOffset)
        .Field("forceLinerMoveTime", &PromotScrollListPageSelect::forceLinerMoveTime)
        .Field("smoothTime", &PromotScrollListPageSelect::smoothTime)
        .Field("moveOffsetPageDirection", &PromotScrollListPageSelect::moveOffsetPageDirection)
        .Field("moveOffsetValueDirection", &PromotScrollListPageSelect::moveOffsetValueDirection)
        .Field("quickPageStepDuration", &PromotScrollListPageSelect::quickPageStepDuration)
        .Field("quickPageStepMinOffset", &PromotScrollListPageSelect::quickPageStepMinOffset)
        .State("dragging", &PromotScrollListPageSelect::dragging)
        .Method("PageStep",
                static_cast<void (PromotScrollListPageSelect::*)(int, bool)>(&PromotScrollListPageSelect::PageStep))
        .Method("FixToPagePosition", &PromotScrollListPageSelect::FixToPagePosition)
        .Method("TriggerPageChangeEvent", &PromotScrollListPageSelect::TriggerPageChangeEvent)
        .Method("nowPage", &PromotScrollListPageSelect::nowPage);
}

// ---- The page dots ----

void PromotScrollListPagePoint::Start() {
    if (!pointPrefab && spriteChangeState && useNativeSize) {
        engine::SceneObject& o = GetEngine().CreateObject("pointPrefab", &GetTransform());
        o.AddComponent<engine::RectTransform>();
        auto& image = o.AddComponent<engine::Image>();
        image.SetSprite(spriteOn);
        image.SetNativeSize();
        pointPrefab = engine::Ref<engine::Image>(&image);
    }
    if (!pointParent)
        pointParent = engine::Ref<engine::RectTransform>(dynamic_cast<engine::RectTransform*>(&GetTransform()));
    FreshPointIndex(true);
}

void PromotScrollListPagePoint::Update() {
    if (alwayFreshPointState) FreshPointIndex(false);
    if (alwaySetPointPosition) FreshPositions();
}

// MakeItems puts the clones beside the template and hides those past count; pointParent may be
// another object, hence the move.
void PromotScrollListPagePoint::MakePoints(int count) {
    PromotScrollList::MakeItems(pointList, pointPrefab.Get(), count);
    for (auto& point : pointList) {
        if (pointParent && point->GetTransform().Parent() != pointParent.Get())
            point->GetTransform().SetParent(pointParent.Get(), false);
        if (pointPrefab) point->GetTransform().SetLocalScale(pointPrefab->GetTransform().LocalScale());
    }
}

void PromotScrollListPagePoint::FreshPointIndex(bool ignorePreState) {
    if (!scrollPageSelect) return;
    int pages = scrollPageSelect->maxPage();
    int wanted = pages <= 1 ? 0 : pages;
    if (ignorePreState || static_cast<int>(pointList.size()) < wanted) {
        MakePoints(pages);
        FreshPositions();
    }
    // A destroyed dot leaves an empty reference. MakePoints drops all of these and refills the
    // pool, so one call is enough.
    for (size_t i = 0; i < pointList.size(); ++i) {
        if (!pointList[i]) {
            MakePoints(pages);
            FreshPositions();
            break;
        }
    }
    for (size_t i = 0; i < pointList.size(); ++i)
        if (pointList[i])
            SetPointState(*pointList[i], static_cast<int>(i) == scrollPageSelect->nowPage(), ignorePreState);
}

// Sprite and colour are independent and can both apply. Comparing first spares a per-frame refresh
// from setting what is already there; ignorePreState sets it regardless.
void PromotScrollListPagePoint::SetPointState(engine::Image& point, bool on, bool ignorePreState) {
    if (spriteChangeState) {
        const std::string& sprite = on ? spriteOn : spriteOff;
        if (ignorePreState || point.GetSprite() != sprite) {
            point.SetSprite(sprite);
            if (useNativeSize) point.SetNativeSize();
        }
    }
    if (colorChangeState) {
        engine::Color colour = on ? colorOn : colorOff;
        if (ignorePreState || !(point.color == colour)) point.SetColor(colour);
    }
}

// Five pages with pointOffset (50, 0) span 200. Centred, the dots start at -100 and end at 100;
// left-aligned they start at 0, and right-aligned they start at -200 and end at 0.
void PromotScrollListPagePoint::FreshPositions() {
    if (!scrollPageSelect || !setPointPosiiton) return;
    engine::Vec2 total = pointOffset * static_cast<float>(scrollPageSelect->maxPage() - 1);
    // Relies on the enum running row by row from the upper left, three values to a row.
    int a = static_cast<int>(positionAlignment);
    int column = a % 3, row = a / 3;  // Left, centre, right; upper, middle, lower.
    pointInitPosition.x = column == 0 ? 0 : column == 1 ? -total.x / 2 : -total.x;
    pointInitPosition.y = row == 0 ? -total.y : row == 1 ? -total.y / 2 : 0;
    for (size_t i = 0; i < pointList.size(); ++i) {
        if (!pointList[i]) continue;
        auto* rect = dynamic_cast<engine::RectTransform*>(&pointList[i]->GetTransform());
        if (rect) rect->SetAnchoredPosition(pointInitPosition + pointOffset * static_cast<float>(i));
    }
}

// pointList and pointInitPosition are not registered: MakePoints and FreshPositions work them out
// at run time.
void PromotScrollListPagePoint::Describe(engine::Type<PromotScrollListPagePoint>& type) {
    type.Field("scrollPageSelect", &PromotScrollListPagePoint::scrollPageSelect)
        .Field("alwayFreshPointState", &PromotScrollListPagePoint::alwayFreshPointState)
        .Field("spriteChangeState", &PromotScrollListPagePoint::spriteChangeState)
        .Field("useNativeSize", &PromotScrollListPagePoint::useNativeSize)
        .Field("spriteOn", &PromotScrollListPagePoint::spriteOn)
        .Field("spriteOff", &PromotScrollListPagePoint::spriteOff)
        .Field("colorChangeState", &PromotScrollListPagePoint::colorChangeState)
        .Field("colorOn", &PromotScrollListPagePoint::colorOn)
        .Field("colorOff", &PromotScrollListPagePoint::colorOff)
        .Field("setPointPosiiton", &PromotScrollListPagePoint::setPointPosiiton)
        .Field("alwaySetPointPosition", &PromotScrollListPagePoint::alwaySetPointPosition)
        .Field("pointOffset", &PromotScrollListPagePoint::pointOffset)
        .Field("positionAlignment", &PromotScrollListPagePoint::positionAlignment)
        .Field("pointPrefab", &PromotScrollListPagePoint::pointPrefab)
        .Field("pointParent", &PromotScrollListPagePoint::pointParent)
        .Method("FreshPointIndex",
                static_cast<void (PromotScrollListPagePoint::*)(bool)>(&PromotScrollListPagePoint::FreshPointIndex))
        .Method("FreshPositions", &PromotScrollListPagePoint::FreshPositions);
}

}  // namespace PromotSystem
