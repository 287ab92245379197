/*
 * Adds behaviour to a scroll view and a scrollbar through two components. ScrollRectAdjust works
 * out how far the content may travel, raises an event when it has been held past the end long
 * enough, fades a scrollbar out, and offers static sums for content size and scroll position.
 * ScrollbarAdjust hides the real handle's image and shows a copy: the copy follows the scrollbar's
 * value until a pointer takes hold of it, and then the value follows the copy. Axis numbers are 0
 * for x and 1 for y throughout.
 */
#include "ui/scroll_adjust.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/layout.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/scroll_view.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/widget_system.h"

using engine::Rect;
using engine::RectTransform;
using engine::Vec2;

namespace {

float RealTime(const engine::Component& c) {
    return static_cast<float>(c.GetEngine().GetClock().RealTimeSinceStartup());
}

// Returns a reference, so a caller can write one axis and leave the other as it was.
float& Along(Vec2& v, int axis) { return axis == 0 ? v.x : v.y; }

// With anchors and pivot in the middle, an anchored position is the offset from the parent's
// centre, which is what the handle sums below work with.
void Centre(RectTransform& rect) {
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2(0.5f);
    rect.SetRotation(engine::Quat(1, 0, 0, 0));
    rect.SetLocalScale(engine::Vec3(1));
}

}  // namespace

// ---- Scroll view ----

void ScrollRectAdjust::Describe(engine::Type<ScrollRectAdjust>& type) {
    type.Field("scrollRect", &ScrollRectAdjust::scrollRect)
        .Field("scrollRectRectTransform", &ScrollRectAdjust::scrollRectRectTransform)
        .Field("contentRectTransform", &ScrollRectAdjust::contentRectTransform)
        .Field("requestMoreContensEvent", &ScrollRectAdjust::requestMoreContensEvent)
        .Field("inOutRangeState", &ScrollRectAdjust::inOutRangeState)
        .Field("minOutRangeDuration", &ScrollRectAdjust::minOutRangeDuration)
        .Field("minOutRangeOffset", &ScrollRectAdjust::minOutRangeOffset)
        .State("contentHorizontalPositionRange", &ScrollRectAdjust::contentHorizontalPositionRange_)
        .State("contentVerticalPositionRange", &ScrollRectAdjust::contentVerticalPositionRange_)
        .State("currentContentPosition", &ScrollRectAdjust::currentContentPosition_)
        .Field("autoHideFadeTime", &ScrollRectAdjust::autoHideFadeTime)
        .Field("autoHideScrollInterval", &ScrollRectAdjust::autoHideScrollInterval)
        .Field("autoHideScrollbarCanvasGroup", &ScrollRectAdjust::autoHideScrollbarCanvasGroup)
        .Method("ResetAutoHideTimeLeft", &ScrollRectAdjust::ResetAutoHideTimeLeft)
        .Method("Reset", &ScrollRectAdjust::Reset)
        .Method("InvokeRequestMoreContensEvent", &ScrollRectAdjust::InvokeRequestMoreContensEvent);
}

void ScrollRectAdjust::GetItems() {
    if (!scrollRect) scrollRect = engine::Ref<engine::ScrollView>(GetComponent<engine::ScrollView>());
    if (!scrollRect) return;
    // If either rectangle is missing both are taken from the scroll view again, so one that was
    // already set is replaced too.
    if (!scrollRectRectTransform || !contentRectTransform) {
        scrollRectRectTransform = engine::Ref<RectTransform>(dynamic_cast<RectTransform*>(&scrollRect->GetTransform()));
        contentRectTransform = scrollRect->content;
    }
}

void ScrollRectAdjust::InvokeRequestMoreContensEvent() {
    // Marked before the listeners run, so a request made by hand also counts as the one for the
    // current pull.
    hasSendEvent_ = true;
    requestMoreContensEvent.Invoke();
}

// Brings the bar back: once the countdown has run out, CheckAutoHideScrollBar leaves the alpha
// alone until this restarts it.
void ScrollRectAdjust::ResetAutoHideTimeLeft() { autoHideScrollIntervalTimeLeft_ = autoHideScrollInterval; }

void ScrollRectAdjust::Update() {
    // Runs before the scroll view is tested, so the fade works without one.
    CheckAutoHideScrollBar();
    if (!scrollRect) return;
    // CheckOutRange compares against this copy, so it has to be refreshed first.
    if (contentRectTransform) currentContentPosition_ = contentRectTransform->AnchoredPosition();
    inOutRangeState = CheckOutRange();
    if (inOutRangeState) {
        currentOutRangeRangeTime_ += GetEngine().GetClock().UnscaledDeltaTime();
        // One request for each pull: the content must come back into range, which clears the flag
        // and the timer below, before another is sent. Time is unscaled, so the wait does not
        // stretch with the game's time scale.
        if (currentOutRangeRangeTime_ > minOutRangeDuration && !hasSendEvent_) InvokeRequestMoreContensEvent();
    } else {
        hasSendEvent_ = false;
        currentOutRangeRangeTime_ = 0;
    }
}

bool ScrollRectAdjust::CheckOutRange() {
    if (!scrollRect || !scrollRectRectTransform || !contentRectTransform) return false;
    scrollRectSize_ = scrollRectRectTransform->Size();
    contentSize_ = contentRectTransform->Size();
    // For each axis that scrolls, GetPositionRange below overwrites this difference with one held
    // at 0 or more.
    contentSizeOffset_ = contentSize_ - scrollRectSize_;
    bool out = false;
    const RectTransform& c = *contentRectTransform;
    if (scrollRect->horizontal) {
        GetPositionRange(contentHorizontalPositionRange_, contentSizeOffset_.x, anchorPositionOffset_.x,
                         pivotPositionOffset_.x, scrollRectSize_.x, contentSize_.x, c.anchorMin.x, c.anchorMax.x,
                         c.pivot.x);
        // Only the low end counts on this axis, and only the high end on the vertical one. With a
        // low end of -100, a position of -130 is 30 past it and is out for a minOutRangeOffset of
        // 20.
        out = out || contentHorizontalPositionRange_.x - currentContentPosition_.x > minOutRangeOffset;
    }
    if (scrollRect->vertical) {
        GetPositionRange(contentVerticalPositionRange_, contentSizeOffset_.y, anchorPositionOffset_.y,
                         pivotPositionOffset_.y, scrollRectSize_.y, contentSize_.y, c.anchorMin.y, c.anchorMax.y,
                         c.pivot.y);
        out = out || currentContentPosition_.y - contentVerticalPositionRange_.y > minOutRangeOffset;
    }
    return out;
}

void ScrollRectAdjust::CheckAutoHideScrollBar() {
    if (!autoHideScrollbarCanvasGroup || autoHideScrollIntervalTimeLeft_ <= 0) return;
    autoHideScrollIntervalTimeLeft_ -= GetEngine().GetClock().UnscaledDeltaTime();
    float& alpha = autoHideScrollbarCanvasGroup->alpha;
    // With an interval of 3 and a fade time of 1, the bar stays opaque until 1 second is left,
    // then the alpha equals the time left, 0.25 at a quarter second. The test for a fade time of 0
    // keeps the last branch from dividing by it.
    if (autoHideScrollIntervalTimeLeft_ > autoHideFadeTime)
        alpha = 1;
    else if (autoHideFadeTime <= 0)
        alpha = 0;
    else
        alpha = std::max(0.0f, autoHideScrollIntervalTimeLeft_ / autoHideFadeTime);
}

// Finds the lowest and highest anchored position at which the content still covers the view, along
// one axis. Take a view of 400 and content of 1000 with anchors and pivot at 1: the spare 600
// gives -300 to 300, the anchors add -200 and the pivot adds 500, so the range is 0 to 600.
// Content no longer than the view has nothing spare, and both ends fall on one point.
void ScrollRectAdjust::GetPositionRange(Vec2& range, float& contentSizeOffset, float& anchorPositionOffset,
                                        float& pivotPositionOffset, float scrollRectSize, float contentSize,
                                        float contentAnchorMin, float contentAnchorMax, float contentPivot) {
    contentSizeOffset = std::max(contentSize - scrollRectSize, 0.0f);
    range = Vec2(-contentSizeOffset / 2, contentSizeOffset / 2);
    // The anchor point lies between the two anchors at the share the pivot gives; this is the
    // distance from that point to the view's centre. Anchors in the middle give 0.
    anchorPositionOffset =
        ((0.5f - contentAnchorMax) * contentPivot + (0.5f - contentAnchorMin) * (1 - contentPivot)) * scrollRectSize;
    pivotPositionOffset = (contentPivot - 0.5f) * contentSize;
    range += Vec2(anchorPositionOffset + pivotPositionOffset);
}

// The same sum for callers that want only the range; the three parts it is built from are dropped.
void ScrollRectAdjust::GetPositionRange(Vec2& range, const RectTransform& scrollRectRect,
                                        const RectTransform& contentRect, int axis) {
    float free = 0, anchor = 0, pivot = 0;
    GetPositionRange(range, free, anchor, pivot, GetVectorAxisValue(axis, scrollRectRect.Size()),
                     GetVectorAxisValue(axis, contentRect.Size()), GetVectorAxisValue(axis, contentRect.anchorMin),
                     GetVectorAxisValue(axis, contentRect.anchorMax), GetVectorAxisValue(axis, contentRect.pivot));
}

bool ScrollRectAdjust::CheckAnchorPositionRange(Vec2& range, float& contentSizeOffset, float& anchorPositionOffset,
                                                float& pivotPositionOffset, float scrollRectSize, float contentSize,
                                                float contentAnchorMin, float contentAnchorMax, float contentPivot,
                                                float currentPosition, float maxOffset, bool checkMinRange) {
    GetPositionRange(range, contentSizeOffset, anchorPositionOffset, pivotPositionOffset, scrollRectSize, contentSize,
                     contentAnchorMin, contentAnchorMax, contentPivot);
    // Tests one end only, the low one if checkMinRange is set. A position exactly maxOffset past
    // the end still counts as inside.
    return checkMinRange ? maxOffset < range.x - currentPosition : maxOffset < currentPosition - range.y;
}

// Exactly one scroll direction must be on. Otherwise an error is logged and the answer is 0 for
// both and 1 for neither, so the caller still gets a valid axis.
int ScrollRectAdjust::GetScrollRectDirectionAxis(const engine::ScrollView& view) {
    if (view.horizontal != view.vertical) return view.horizontal ? 0 : 1;
    engine::LogError(view.DebugName() + "-> Unknow scroll Direction " + engine::ShortestText(RealTime(view)));
    return view.horizontal ? 0 : 1;
}

float ScrollRectAdjust::CaculateLayoutSize(int count, engine::LayoutGroup* layoutGroup,
                                           const engine::LayoutElement* layoutElementPreset, engine::ScrollView& view,
                                           float additionLayoutSize) {
    if (view.horizontal == view.vertical) {
        // Called for its log message only; the content keeps its size.
        GetScrollRectDirectionAxis(view);
        return 0;
    }
    int axis = GetScrollRectDirectionAxis(view);
    // The view's own rectangle is the lower limit, so a short list still fills the view.
    return CaculateLayoutSize(count, layoutGroup, layoutElementPreset, axis, view.content.Get(), additionLayoutSize,
                              dynamic_cast<const RectTransform*>(&view.GetTransform()));
}

// Works out the length that count elements need, raises it to that of limitArea, applies it to
// contentRect and returns it. Both rectangles may be null, which skips their step. A missing
// group, or a missing preset outside a grid, is logged and returns 0 without resizing.
float ScrollRectAdjust::CaculateLayoutSize(int count, engine::LayoutGroup* layoutGroup,
                                           const engine::LayoutElement* layoutElementPreset, int axis,
                                           RectTransform* contentRect, float additionLayoutSize,
                                           const RectTransform* limitArea) {
    if (!layoutGroup) {
        engine::LogError("target layoutGroup is null.  " +
                         engine::ShortestText(contentRect ? RealTime(*contentRect) : 0.0f));
        return 0;
    }
    float length = 0;
    if (auto* grid = dynamic_cast<engine::GridLayoutGroup*>(layoutGroup)) {
        // A preset overrides the grid's own cell size, and GetMinLayoutSize stores the choice in
        // the grid.
        Vec2 cell =
            layoutElementPreset ? Vec2(layoutElementPreset->minWidth, layoutElementPreset->minHeight) : grid->cellSize;
        length = GetMinLayoutSize(count, cell, *grid, axis, additionLayoutSize);
    } else {
        if (!layoutElementPreset) {
            engine::LogError("target layoutElementPreset is null.  " + engine::ShortestText(RealTime(*layoutGroup)));
            return 0;
        }
        float spacing = 0;
        if (auto* line = dynamic_cast<engine::HorizontalOrVerticalLayoutGroup*>(layoutGroup)) spacing = line->spacing;
        float n = static_cast<float>(count);
        // Ten elements of 50 with a spacing of 5 and a padding of 20 need 20 + 500 + 45 = 565. A
        // limitArea of 600 then raises that to 600.
        length = GetPaddingValue(*layoutGroup, axis) + additionLayoutSize +
                 GetElementSizeValue(axis, layoutElementPreset) * n + spacing * (n - 1);
    }
    if (limitArea) length = std::max(length, GetVectorAxisValue(axis, limitArea->Size()));
    if (contentRect) contentRect->SetSizeWithCurrentAnchors(axis, length);
    return length;
}

float ScrollRectAdjust::GetMinLayoutSize(int count, Vec2 cellSize, engine::GridLayoutGroup& grid, int axis,
                                         float additionLayoutSize) {
    // The grid itself is changed, so that it lays out with the same cells this length is based on.
    grid.cellSize = cellSize;
    int across = 1 - axis;
    Vec2 gridSize(0);
    if (auto* rect = dynamic_cast<RectTransform*>(&grid.GetTransform())) gridSize = rect->Size();
    Vec2 padding(GetPaddingValue(grid, 0), GetPaddingValue(grid, 1));
    // Fits cells across the scroll direction. A width of 330 with padding 10, cells of 100 and
    // spacing 10 takes 3 in a line. The lower bound of 1 keeps the division below from dividing by
    // zero when not even one cell fits.
    int perLine =
        std::max(1, GetMaxElementCount(GetVectorAxisValue(across, gridSize), GetVectorAxisValue(across, cellSize),
                                       GetVectorAxisValue(across, grid.spacing), GetVectorAxisValue(across, padding)));
    // Rounds up, so a part-filled line counts whole: 7 cells at 3 in a line give 3 lines.
    int lines = (count + perLine - 1) / perLine;
    float l = static_cast<float>(lines);
    return GetVectorAxisValue(axis, padding) + additionLayoutSize + GetVectorAxisValue(axis, cellSize) * l +
           GetVectorAxisValue(axis, grid.spacing) * (l - 1);
}

// There is one gap fewer than there are elements: 4 of 50 with spacing 10 and padding 20 need 200
// + 30 + 20 = 250.
float ScrollRectAdjust::GetMinLayoutSize(int count, float elementSize, float elementSpacing, float padding) {
    float n = static_cast<float>(count);
    return n * elementSize + (n - 1) * elementSpacing + padding;
}

int ScrollRectAdjust::GetMaxElementCount(float layoutLength, float elementSize, float elementSpacing, float padding) {
    float step = elementSize + elementSpacing;
    if (step <= 0) return 0;
    // Turns the sum in the one-line GetMinLayoutSize round. Spacing is added once because the last
    // element has no gap after it: (250 - 20 + 10) / 60 gives 4. Padding larger than the length
    // can make the result negative, so callers need their own lower bound.
    return static_cast<int>(std::floor((layoutLength - padding + elementSpacing) / step));
}

// Sizes come from the element's minimum width or height, so a preset must have those set.
float ScrollRectAdjust::GetElementSizeValue(int axis, const engine::LayoutElement* element) {
    if (!element) return 0;
    return axis == 0 ? element->minWidth : element->minHeight;
}

float ScrollRectAdjust::GetPaddingValue(const engine::LayoutGroup& group, int axis) {
    const auto& p = group.padding;
    return static_cast<float>(axis == 0 ? p.left + p.right : p.top + p.bottom);
}

float ScrollRectAdjust::CacualteNormalizedPosition(int index, int total, int elementsPerLine) {
    if (elementsPerLine <= 0 || total <= 0) return 0;
    int lines = (total + elementsPerLine - 1) / elementsPerLine;
    int line = (index + 1 + elementsPerLine - 1) / elementsPerLine;
    int half = lines / 2;
    float value = static_cast<float>(line < half ? line - 1 : line) / static_cast<float>(lines);
    return engine::Clamp01(value);
}

// ---- Scrollbar ----

void ScrollbarAdjust::Describe(engine::Type<ScrollbarAdjust>& type) {
    type.Base<engine::PointerHandler>()
        .Field("scrollbar", &ScrollbarAdjust::scrollbar)
        .Field("scrollRect", &ScrollbarAdjust::scrollRect)
        .Field("scrollBarRect", &ScrollbarAdjust::scrollBarRect)
        .Field("handle", &ScrollbarAdjust::handle)
        .Field("targetCloneHandle", &ScrollbarAdjust::targetCloneHandle)
        .Field("targetAnchorPosition", &ScrollbarAdjust::targetAnchorPosition)
        .Field("expandArea", &ScrollbarAdjust::expandArea)
        .Field("expandScrollBarAreaValue", &ScrollbarAdjust::expandScrollBarAreaValue)
        .Field("drag", &ScrollbarAdjust::drag)
        .Method("Reset", &ScrollbarAdjust::Reset);
}

// Without a scrollbar the direction counts as left to right, here and in Reversed.
bool ScrollbarAdjust::Vertical() const {
    auto d = scrollbar ? scrollbar->direction : engine::SlideDirection::LeftToRight;
    return d == engine::SlideDirection::BottomToTop || d == engine::SlideDirection::TopToBottom;
}

bool ScrollbarAdjust::Reversed() const {
    auto d = scrollbar ? scrollbar->direction : engine::SlideDirection::LeftToRight;
    return d == engine::SlideDirection::RightToLeft || d == engine::SlideDirection::TopToBottom;
}

void ScrollbarAdjust::Start() { CloneHandle(); }

// Takes the references from the scrollbar on this object. If there is none, handle and
// scrollBarRect keep what they had.
void ScrollbarAdjust::Reset() {
    scrollbar = engine::Ref<engine::Scrollbar>(GetComponent<engine::Scrollbar>());
    if (!scrollbar) return;
    handle = scrollbar->handleRect;
    scrollBarRect = engine::Ref<RectTransform>(dynamic_cast<RectTransform*>(&scrollbar->GetTransform()));
}

void ScrollbarAdjust::CloneHandle() {
    if (!handle) return;
    // Only the image is switched off. The handle object stays in place for the scrollbar and
    // serves as the model for both copies.
    if (auto* image = handle->Object().GetComponent<engine::Image>()) image->SetEnabled(false);
    SetExpandArea();
    SetAnchor();
}

void ScrollbarAdjust::SetExpandArea() {
    if (!handle) return;
    auto& game = GetEngine();
    engine::Transform* parent = handle->GetTransform().Parent();
    // An area that was assigned beforehand is used as it is, and only placed and sized.
    if (!expandArea) {
        engine::SceneObject& area = game.Clone(handle->Object(), parent);
        area.SetName("ExpandScrollArea");
        if (auto* image = area.GetComponent<engine::Image>()) {
            // The model's image was switched off in CloneHandle, so the copy's is switched on,
            // with an alpha of 0 that keeps it unseen.
            image->SetEnabled(true);
            image->color = engine::Color(1, 1, 1, 0);
        }
        expandArea = engine::Ref<RectTransform>(area.GetComponent<RectTransform>());
    }
    if (!expandArea) return;
    Centre(*expandArea);
    expandArea->SetAnchoredPosition(Vec2(0));
    Vec2 bar = scrollBarRect ? scrollBarRect->Size() : Vec2(0);
    // Only the side across the bar is scaled: a vertical bar of 20 by 400 with a value of 3 gets
    // an area of 60 by 400. Update does not repeat this, so a bar resized later keeps the old
    // area.
    expandArea->SetSizeWithCurrentAnchors(0, Vertical() ? bar.x * expandScrollBarAreaValue : bar.x);
    expandArea->SetSizeWithCurrentAnchors(1, Vertical() ? bar.y : bar.y * expandScrollBarAreaValue);
}

// Makes the visible copy on the first call; later calls, one per Update, only bring its size in
// line with the scrollbar.
void ScrollbarAdjust::SetAnchor() {
    if (!handle) return;
    if (!targetCloneHandle) {
        engine::SceneObject& copy = GetEngine().Clone(handle->Object(), handle->GetTransform().Parent());
        auto* image = copy.GetComponent<engine::Image>();
        if (image) image->SetEnabled(true);
        // Points the scrollbar's graphic at the copy, since the original image is no longer drawn.
        if (scrollbar && image) scrollbar->targetGraphic = engine::Ref<engine::Graphic>(image);
        targetCloneHandle = engine::Ref<RectTransform>(copy.GetComponent<RectTransform>());
    }
    if (!targetCloneHandle) return;
    // The position is kept across Centre, which changes the anchors and pivot it is measured from.
    Vec2 at = targetCloneHandle->AnchoredPosition();
    Centre(*targetCloneHandle);
    targetCloneHandle->SetAnchoredPosition(at);
    Vec2 bar = scrollBarRect ? scrollBarRect->Size() : Vec2(0);
    float size = scrollbar ? scrollbar->size : 1;
    // The handle takes the scrollbar's share of the bar: a size of 0.25 on a bar of 400 gives 100.
    targetCloneHandle->SetSizeWithCurrentAnchors(0, Vertical() ? bar.x : bar.x * size);
    targetCloneHandle->SetSizeWithCurrentAnchors(1, Vertical() ? bar.y * size : bar.y);
}

float ScrollbarAdjust::OffsetPercent() const { return (scrollbar->value - 0.5f) * (1 - scrollbar->size); }

float ScrollbarAdjust::MaxOffsetValue() const { return (1 - (scrollbar ? scrollbar->size : 1)) * 0.5f; }

float ScrollbarAdjust::OffsetValue(float offset, float length) const {
    // A handle the size of the bar, or a bar of no length, has nowhere to go: the value stays.
    float room = 1 - scrollbar->size;
    if (room <= 0 || length <= 0) return scrollbar->value;
    // Undoes OffsetPercent: an offset of 150 on a bar of 400 with size 0.25 gives 0.375 / 0.75 +
    // 0.5 = 1.
    return offset / length / room + 0.5f;
}

void ScrollbarAdjust::AdjustRect() {
    int axis = Vertical() ? 1 : 0;
    float length = ScrollRectAdjust::GetVectorAxisValue(axis, scrollBarRect->Size());
    targetAnchorPosition = targetCloneHandle->AnchoredPosition();
    float along = OffsetPercent() * length;
    // A reversed bar grows the other way, so the sign flips here and flips back in
    // AdjustScrollValue; the two must stay a pair.
    Along(targetAnchorPosition, axis) = Reversed() ? -along : along;
    targetCloneHandle->SetAnchoredPosition(targetAnchorPosition);
}

void ScrollbarAdjust::AdjustScrollValue() {
    int axis = Vertical() ? 1 : 0;
    float offset = ScrollRectAdjust::GetVectorAxisValue(axis, targetCloneHandle->AnchoredPosition());
    if (Reversed()) offset = -offset;
    scrollbar->SetValue(OffsetValue(offset, ScrollRectAdjust::GetVectorAxisValue(axis, scrollBarRect->Size())));
}

// Holds the copy on the bar's centre line and within the travel the handle has. std::clamp needs
// its low bound no higher than its high one, which holds while the scrollbar's size is at most 1.
void ScrollbarAdjust::ClampHandle() {
    if (!targetCloneHandle || !scrollBarRect) return;
    Vec2 p = targetCloneHandle->AnchoredPosition();
    Vec2 bar = scrollBarRect->Size();
    float room = MaxOffsetValue();
    if (Vertical())
        p = Vec2(0, std::clamp(p.y, -bar.y * room, bar.y * room));
    else
        p = Vec2(std::clamp(p.x, -bar.x * room, bar.x * room), 0);
    targetCloneHandle->SetAnchoredPosition(p);
}

void ScrollbarAdjust::Update() {
    // AdjustRect and AdjustScrollValue use all three without a test, so this check guards them.
    // When one is missing the component switches itself off.
    if (!targetCloneHandle || !scrollbar || !scrollBarRect) {
        SetEnabled(false);
        return;
    }
    SetAnchor();
    // One side leads at a time. If the value also moved the handle during a drag, it would pull
    // the copy away from the pointer.
    if (drag)
        AdjustScrollValue();
    else
        AdjustRect();
}

// Centres the copy on the pointer, then clamps it to the bar. The scrollbar's value is not touched
// here; Update derives it from the copy while drag is set.
void ScrollbarAdjust::PlaceAtPointer(const engine::PointerEvent& e) {
    if (!targetCloneHandle) return;
    auto* parent = dynamic_cast<RectTransform*>(targetCloneHandle->GetTransform().Parent());
    if (!parent) return;
    // The copy is anchored at its parent's centre; the pointer is found in the parent's own space.
    Rect r = parent->GetRect();
    Vec2 local = engine::WidgetSystem::ScreenToLocal(*parent, e.position) - (r.min + r.size * 0.5f);
    targetCloneHandle->SetAnchoredPosition(local);
    ClampHandle();
}

void ScrollbarAdjust::OnPointerDown(engine::PointerEvent& e) {
    // Set on the press, not on the first drag, so pressing anywhere on the bar takes over from the
    // value at once.
    drag = true;
    PlaceAtPointer(e);
}

void ScrollbarAdjust::OnDrag(engine::PointerEvent& e) { PlaceAtPointer(e); }

// drag stays set here; OnPointerUp is what hands control back to the scrollbar's value.
void ScrollbarAdjust::OnEndDrag(engine::PointerEvent& e) { PlaceAtPointer(e); }

void ScrollbarAdjust::OnPointerUp(engine::PointerEvent& e) {
    PlaceAtPointer(e);
    drag = false;
}
