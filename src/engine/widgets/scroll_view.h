#pragma once

#include "engine/scene/event.h"
#include "engine/widgets/pointer.h"

namespace engine {

class RectTransform;
class Scrollbar;

/// Moves a content rectangle about inside a viewport by dragging, the wheel or its
/// scrollbars. Taking a drag cancels the click of the button it began on.
class ScrollView : public PointerHandler {
public:
    enum class MovementType { Unrestricted = 0, Elastic = 1, Clamped = 2 };

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;  ///< None: the scroll view's own rectangle.
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  ///< Seconds to spring back.
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< Velocity kept after one second.
    float scrollSensitivity = 30;     ///< Canvas units per wheel step.
    Ref<Scrollbar> horizontalScrollbar;
    Ref<Scrollbar> verticalScrollbar;
    Event onValueChanged;  ///< With the normalised position.

    Vec2 velocity{0};  ///< Canvas units per second.

    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float v) { SetNormalizedPosition({v, NormalizedPosition().y}); }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float v) { SetNormalizedPosition({NormalizedPosition().x, v}); }
    void StopMovement() { velocity = Vec2(0); }
    bool IsDragging() const { return dragging_; }

    unsigned Handles() const override { return kBeginDrag | kDrag | kEndDrag | kScroll; }
    void OnBeginDrag(PointerEvent& e) override;
    void OnDrag(PointerEvent& e) override;
    void OnEndDrag(PointerEvent& e) override;
    void OnScroll(PointerEvent& e) override;
    void AfterUpdate() override;

    static void Describe(Type<ScrollView>& type);

private:
    RectTransform* View() const;
    /// The content's corners in the viewport's space: the lowest and the highest.
    std::pair<Vec2, Vec2> ContentBounds(RectTransform& view) const;
    /// The content's offset from where the bounds allow, in canvas units of the viewport.
    Vec2 Overshoot(Vec2 extra = Vec2(0)) const;
    void Move(Vec2 delta);
    void Clamp();
    void SyncScrollbars();
    Vec2 startContent_{0};
    Vec2 lastPosition_{0};
    Vec2 lastNotified_{-1};
    bool dragging_ = false;
    bool syncing_ = false;
    int scrollbarListeners_[2] = {0, 0};
};

}  // namespace engine
