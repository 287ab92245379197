/*
 * Moves a content rectangle behind a viewport in answer to drags, the wheel, scrollbars and
 * leftover momentum. The pointer handlers and setters change the content's anchored position
 * directly. AfterUpdate then springs back or coasts when no drag is under way, brings the
 * scrollbars into line and reports a changed position. Limits are not stored: Overshoot measures
 * the content's corners in the viewport's space and returns the move that would bring it back.
 * OnDrag leaves its speed in velocity, which AfterUpdate uses up after the release.
 */
#include "engine/widgets/scroll_view.h"

#include <cmath>

#include "engine/scene/engine.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/widget_system.h"

namespace engine {

namespace {
/// How far a drag past the end moves the content: less the further it goes.
float RubberDelta(float overStretching, float viewSize) {
    // An empty view would divide by zero. Otherwise the result keeps the sign and stays below the
    // view size: 100 past the end of a view of 100 gives about 35.5.
    if (viewSize <= 0) return 0;
    return (1 - 1 / (std::abs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1.0f : 1.0f);
}
}  // namespace

// Falls back to this object's own rectangle; null when its transform is not a RectTransform, which
// callers check for.
RectTransform* ScrollView::View() const {
    if (viewport) return viewport.Get();
    return dynamic_cast<RectTransform*>(&GetTransform());
}

// The result is the correction, not the excess: content from 20 to 220 in a view from 0 to 100
// gives -20. It is zero within bounds and on an axis that does not scroll. `extra` tests a shifted
// position without moving the content.
Vec2 ScrollView::Overshoot(Vec2 extra) const {
    RectTransform* view = View();
    if (!content || !view) return Vec2(0);
    // The content's bounds in the viewport's space.
    Vec3 corners[4];
    content->GetWorldCorners(corners);
    Vec2 lo(1e30f), hi(-1e30f);
    for (auto& c : corners) {
        Vec2 p(view->InverseTransformPoint(c));
        lo = glm::min(lo, p + extra);
        hi = glm::max(hi, p + extra);
    }
    Rect vr = view->GetRect();
    Vec2 vlo = vr.min, vhi = vr.Max();
    Vec2 out(0);
    for (int a = 0; a < 2; ++a) {
        float size = hi[a] - lo[a], viewSize = vhi[a] - vlo[a];
        if (size <= viewSize) {
            // Smaller than the view: it keeps to the view's top (or left) edge.
            if (a == 1)
                out[a] = vhi[a] - hi[a];
            else
                out[a] = vlo[a] - lo[a];
        } else if (lo[a] > vlo[a]) {
            out[a] = vlo[a] - lo[a];
        } else if (hi[a] < vhi[a]) {
            out[a] = vhi[a] - hi[a];
        }
    }
    if (!horizontal) out.x = 0;
    if (!vertical) out.y = 0;
    return out;
}

void ScrollView::Move(Vec2 delta) {
    if (!horizontal) delta.x = 0;
    if (!vertical) delta.y = 0;
    if (delta == Vec2(0) || !content) return;
    content->SetAnchoredPosition(content->AnchoredPosition() + delta);
}

std::pair<Vec2, Vec2> ScrollView::ContentBounds(RectTransform& view) const {
    Vec3 corners[4];
    content->GetWorldCorners(corners);
    Vec2 lo(1e30f), hi(-1e30f);
    for (auto& c : corners) {
        Vec2 p(view.InverseTransformPoint(c));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo, hi};
}

// 0 means the left or bottom edges meet, 1 the right or top ones: content from -50 to 150 in a
// view from 0 to 100 has 100 free and gives 0.5. Content that fits reports 0 across and 1 up, its
// resting place. Values leave 0 to 1 while the content is past an end.
Vec2 ScrollView::NormalizedPosition() const {
    RectTransform* view = View();
    if (!content || !view) return Vec2(0);
    auto [lo, hi] = ContentBounds(*view);
    Rect vr = view->GetRect();
    Vec2 out(0);
    for (int a = 0; a < 2; ++a) {
        float free = (hi[a] - lo[a]) - vr.size[a];
        out[a] = free > 0 ? (vr.min[a] - lo[a]) / free : (a == 1 ? 1.0f : 0.0f);
    }
    return out;
}

void ScrollView::SetNormalizedPosition(Vec2 p) {
    RectTransform* view = View();
    if (!content || !view) return;
    Vec2 now = NormalizedPosition();
    auto [lo, hi] = ContentBounds(*view);
    Rect vr = view->GetRect();
    Vec2 delta(0);
    for (int a = 0; a < 2; ++a) {
        float free = (hi[a] - lo[a]) - vr.size[a];
        // A higher position moves the content the other way: from 0.5 to 0.75 with 100 free is a
        // move of -25. An axis with no free room or a non-finite value stays as it is, and the
        // value is not clamped.
        if (free > 0 && std::isfinite(p[a])) delta[a] = -(p[a] - now[a]) * free;
    }
    // From the viewport's space to the content's parent's: one scale for both.
    content->SetAnchoredPosition(content->AnchoredPosition() + delta);
    StopMovement();
}

void ScrollView::OnBeginDrag(PointerEvent& e) {
    if (!content) return;
    dragging_ = true;
    velocity = Vec2(0);
    // OnDrag works from this fixed start and the whole distance since the press, so rounding and
    // earlier corrections do not add up over the drag.
    startContent_ = content->AnchoredPosition();
    lastPosition_ = e.position;
}

void ScrollView::OnDrag(PointerEvent& e) {
    if (!dragging_ || !content) return;
    RectTransform* view = View();
    Vec2 pointerDelta = (e.position - e.pressPosition) * e.unitsPerPixel;
    Vec2 target = startContent_ + pointerDelta;
    if (!horizontal) target.x = content->AnchoredPosition().x;
    if (!vertical) target.y = content->AnchoredPosition().y;
    Vec2 before = content->AnchoredPosition();
    // Placed at the raw target first, because Overshoot measures the content where it stands.
    content->SetAnchoredPosition(target);
    Vec2 over = Overshoot();
    if (movementType == MovementType::Elastic && view) {
        Vec2 size = view->GetRect().size;
        for (int a = 0; a < 2; ++a)
            if (over[a] != 0) target[a] = target[a] + over[a] - RubberDelta(over[a], size[a]) * 1.0f;
        // Adding `over` puts the content on the edge and subtracting the rubber part lets it out
        // again, so a pull of 100 past the edge of a view of 100 shows as about 35.5.
        content->SetAnchoredPosition(target);
    } else if (movementType == MovementType::Clamped) {
        content->SetAnchoredPosition(target + over);
    }
    float dt = GetEngine().GetClock().UnscaledDeltaTime();
    // Averages the old speed with this move's, taken after the limits are applied: 100 before and
    // 10 units in 0.02 s (500) give 300.
    if (dt > 0) velocity = (velocity + (content->AnchoredPosition() - before) / dt) * 0.5f;
    lastPosition_ = e.position;
}

void ScrollView::OnEndDrag(PointerEvent&) {
    dragging_ = false;
    // With inertia the speed is kept for AfterUpdate to run down.
    if (!inertia) velocity = Vec2(0);
}

void ScrollView::OnScroll(PointerEvent& e) {
    Vec2 delta(0, -e.scroll * scrollSensitivity);
    // A view that does not scroll vertically turns the wheel sideways: one step at sensitivity 10
    // becomes (10, 0) instead of (0, -10).
    if (!vertical) delta = Vec2(-delta.y, 0);
    Move(delta);
    if (movementType == MovementType::Clamped) Clamp();
}

void ScrollView::Clamp() { Move(Overshoot()); }

void ScrollView::AfterUpdate() {
    if (!content) return;
    float dt = GetEngine().GetClock().UnscaledDeltaTime();
    // During a drag the pointer alone places the content, but the scrollbars and the notification
    // below still run.
    if (!dragging_ && dt > 0) {
        Vec2 over = Overshoot();
        Vec2 step(0);
        for (int a = 0; a < 2; ++a) {
            if (movementType == MovementType::Elastic && over[a] != 0) {
                // A critically damped spring back inside the bounds.
                float k = std::min(1.0f, dt / std::max(elasticity, 1e-3f) * 2.5f);
                // With elasticity 0.1 and a frame of 0.02 s, k is 0.5, so half the remaining way
                // is covered. The cap of 1 keeps a long frame from passing the edge.
                step[a] = over[a] * k;
                // The last half unit is taken at once, since a fraction of the rest would only
                // creep towards the edge.
                if (std::abs(over[a]) < 0.5f) step[a] = over[a];
                velocity[a] = 0;
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.25, a frame of 0.5 s keeps half.
                velocity[a] *= std::pow(decelerationRate, dt);
                if (std::abs(velocity[a]) < 1) velocity[a] = 0;
                step[a] = velocity[a] * dt;
            } else {
                velocity[a] = 0;
            }
        }
        Move(step);
        if (movementType == MovementType::Clamped) {
            Vec2 o = Overshoot();
            // Speed is dropped on the axis that hit its limit, while the other axis coasts on.
            for (int a = 0; a < 2; ++a)
                if (o[a] != 0) velocity[a] = 0;
            Move(o);
        }
    }
    SyncScrollbars();
    Vec2 n = NormalizedPosition();
    // Compares with the last reported position, so rounding noise stays silent and slow drift is
    // still reported once it adds up.
    if (glm::distance(n, lastNotified_) > 1e-4f) {
        lastNotified_ = n;
        onValueChanged.Invoke(Value(Value::Array{Value(n.x), Value(n.y)}));
    }
}

void ScrollView::SyncScrollbars() {
    RectTransform* view = View();
    if (!content || !view) return;
    Vec2 n = NormalizedPosition();
    Vec2 contentSize = content->GetRect().size;
    Rect vr = view->GetRect();
    Scrollbar* bars[2] = {horizontalScrollbar.Get(), verticalScrollbar.Get()};
    for (int a = 0; a < 2; ++a) {
        Scrollbar* bar = bars[a];
        if (!bar) continue;
        if (!scrollbarListeners_[a]) {
            // The scrollbar drives the view as well as following it.
            scrollbarListeners_[a] = bar->onValueChanged.AddListener([this, a](std::span<const Value> args) {
                // Ignores changes made by the sync below, which would otherwise come back as a
                // scroll request.
                if (syncing_ || args.empty()) return;
                Vec2 p = NormalizedPosition();
                p[a] = static_cast<float>(args[0].AsDouble());
                SetNormalizedPosition(p);
            });
        }
        syncing_ = true;
        // A bar being dragged keeps its own value, so it is not pulled from under the pointer. The
        // clamp matters while elastic content is past an end.
        if (!bar->IsDragging()) bar->SetValueWithoutNotify(Clamp01(n[a]));
        // The handle shows the visible share: a view of 100 on content of 400 gives 0.25, and
        // empty content fills the bar.
        bar->SetSize(contentSize[a] > 0 ? std::min(1.0f, vr.size[a] / contentSize[a]) : 1.0f);
        syncing_ = false;
    }
}

void ScrollView::Describe(Type<ScrollView>& type) {
    type.Base<PointerHandler>()
        .Field("content", &ScrollView::content)
        .Field("viewport", &ScrollView::viewport)
        .Field("horizontal", &ScrollView::horizontal)
        .Field("vertical", &ScrollView::vertical)
        .Field("movementType", &ScrollView::movementType)
        .Field("elasticity", &ScrollView::elasticity)
        .Field("inertia", &ScrollView::inertia)
        .Field("decelerationRate", &ScrollView::decelerationRate)
        .Field("scrollSensitivity", &ScrollView::scrollSensitivity)
        .Field("horizontalScrollbar", &ScrollView::horizontalScrollbar)
        .Field("verticalScrollbar", &ScrollView::verticalScrollbar)
        .Field("onValueChanged", &ScrollView::onValueChanged)
        .State("velocity", &ScrollView::velocity)
        .Property("normalizedPosition", &ScrollView::NormalizedPosition, &ScrollView::SetNormalizedPosition, false)
        .Property("horizontalNormalizedPosition", &ScrollView::HorizontalNormalizedPosition,
                  &ScrollView::SetHorizontalNormalizedPosition, false)
        .Property("verticalNormalizedPosition", &ScrollView::VerticalNormalizedPosition,
                  &ScrollView::SetVerticalNormalizedPosition, false)
        .Method("StopMovement", &ScrollView::StopMovement);
}

}  // namespace engine
