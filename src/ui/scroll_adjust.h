#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/type.h"
#include "engine/widgets/pointer.h"

namespace engine {
class CanvasGroup;
class GridLayoutGroup;
class LayoutElement;
class LayoutGroup;
class RectTransform;
class Scrollbar;
class ScrollView;
}  // namespace engine

/// Watches a scroll view: asks for more contents when the player keeps pulling past the end, and
/// fades its scrollbar out a while after the last scroll. Its static part is the layout arithmetic
/// of lists and grids in scroll views. Axes: 0 horizontal, 1 vertical.
class ScrollRectAdjust : public engine::Component {
public:
    engine::Ref<engine::ScrollView> scrollRect;
    engine::Ref<engine::RectTransform> scrollRectRectTransform;  ///< The viewport's size.
    engine::Ref<engine::RectTransform> contentRectTransform;
    engine::Event requestMoreContensEvent;  ///< Once per pull past the end.
    bool inOutRangeState = false;
    float minOutRangeDuration = 0.5f;  ///< Seconds the pull must last.
    float minOutRangeOffset = 10;      ///< How far past the end, in layout units.
    float autoHideFadeTime = 1;
    float autoHideScrollInterval = 5;
    engine::Ref<engine::CanvasGroup> autoHideScrollbarCanvasGroup;  ///< None: no auto-hide.

    void InvokeRequestMoreContensEvent();
    void ResetAutoHideTimeLeft();
    bool CheckOutRange();
    void CheckAutoHideScrollBar();
    /// Fills the references from this object's scroll view; run when added or reset in the scene
    /// editor.
    void GetItems();
    void Reset() { GetItems(); }

    /// The anchored positions the content may take along one axis, with the free movement and the
    /// shifts that the content's anchors and pivot cause.
    static void GetPositionRange(engine::Vec2& range, float& contentSizeOffset, float& anchorPositionOffset,
                                 float& pivotPositionOffset, float scrollRectSize, float contentSize,
                                 float contentAnchorMin, float contentAnchorMax, float contentPivot);
    static void GetPositionRange(engine::Vec2& range, const engine::RectTransform& scrollRectRect,
                                 const engine::RectTransform& contentRect, int axis);
    static bool CheckAnchorPositionRange(engine::Vec2& range, float& contentSizeOffset, float& anchorPositionOffset,
                                         float& pivotPositionOffset, float scrollRectSize, float contentSize,
                                         float contentAnchorMin, float contentAnchorMax, float contentPivot,
                                         float currentPosition, float maxOffset, bool checkMinRange);
    static float GetVectorAxisValue(int axis, engine::Vec2 v) { return axis == 0 ? v.x : v.y; }
    /// 0 for a view that scrolls only across, 1 only up and down; else logs an error.
    static int GetScrollRectDirectionAxis(const engine::ScrollView& view);
    /// The content length that `count` elements need, set on the view's content.
    static float CaculateLayoutSize(int count, engine::LayoutGroup* layoutGroup,
                                    const engine::LayoutElement* layoutElementPreset, engine::ScrollView& view,
                                    float additionLayoutSize);
    static float CaculateLayoutSize(int count, engine::LayoutGroup* layoutGroup,
                                    const engine::LayoutElement* layoutElementPreset, int axis,
                                    engine::RectTransform* contentRect, float additionLayoutSize,
                                    const engine::RectTransform* limitArea);
    static float GetMinLayoutSize(int count, engine::Vec2 cellSize, engine::GridLayoutGroup& grid, int axis,
                                  float additionLayoutSize);
    static float GetMinLayoutSize(int count, float elementSize, float elementSpacing, float padding);
    static int GetMaxElementCount(float layoutLength, float elementSize, float elementSpacing, float padding);
    static float GetElementSizeValue(int axis, const engine::LayoutElement* element);
    static float GetPaddingValue(const engine::LayoutGroup& group, int axis);
    /// The normalised scroll position that brings element `index` of `total` into view.
    static float CacualteNormalizedPosition(int index, int total, int elementsPerLine);

    static void Describe(engine::Type<ScrollRectAdjust>& type);
    void Update() override;

private:
    bool hasSendEvent_ = false;
    float currentOutRangeRangeTime_ = 0;
    engine::Vec2 scrollRectSize_{0};
    engine::Vec2 contentSize_{0};
    engine::Vec2 contentSizeOffset_{0};
    engine::Vec2 contentHorizontalPositionRange_{0};
    engine::Vec2 contentVerticalPositionRange_{0};
    engine::Vec2 currentContentPosition_{0};
    engine::Vec2 anchorPositionOffset_{0};
    engine::Vec2 pivotPositionOffset_{0};
    float autoHideScrollIntervalTimeLeft_ = 0;
};

/// Gives a thin scrollbar a visible handle of its own and a wider, invisible area to grab it by.
class ScrollbarAdjust : public engine::PointerHandler {
public:
    engine::Ref<engine::Scrollbar> scrollbar;
    engine::Ref<engine::ScrollView> scrollRect;  ///< Kept for the scene; nothing reads it.
    engine::Ref<engine::RectTransform> scrollBarRect;
    engine::Ref<engine::RectTransform> handle;
    engine::Ref<engine::RectTransform> targetCloneHandle;  ///< The visible handle; made when not set.
    engine::Vec2 targetAnchorPosition{0};
    engine::Ref<engine::RectTransform> expandArea;  ///< The hit area; made when not set.
    float expandScrollBarAreaValue = 1;             ///< The hit area's thickness, in bar thicknesses.
    bool drag = false;

    /// Added or reset in the scene editor: takes this object's scrollbar, its handle and its
    /// rectangle.
    void Reset();
    void CloneHandle();
    void SetExpandArea();
    void SetAnchor();
    void AdjustRect();
    void AdjustScrollValue();
    void ClampHandle();
    void UpDateScrollRect() {}
    float OffsetValue(float offset, float length) const;
    float OffsetPercent() const;
    float MaxOffsetValue() const;

    unsigned Handles() const override { return kDown | kUp | kDrag | kEndDrag; }
    void OnPointerDown(engine::PointerEvent& e) override;
    void OnPointerUp(engine::PointerEvent& e) override;
    void OnDrag(engine::PointerEvent& e) override;
    void OnEndDrag(engine::PointerEvent& e) override;

    static void Describe(engine::Type<ScrollbarAdjust>& type);
    void Start() override;
    void Update() override;

private:
    bool Vertical() const;
    bool Reversed() const;
    void PlaceAtPointer(const engine::PointerEvent& e);
};
