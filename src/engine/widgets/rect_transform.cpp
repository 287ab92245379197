/*
 * Turns anchors, pivot and anchored position into the transform's local position, and computes the
 * rectangle around that pivot. Sizes are worked out on demand by walking up through the parents'
 * rectangles, whereas positions change when Place runs. Reads and writes of the anchored position
 * pass through Sync first, which compares the local position with written_ and folds any outside
 * move into anchored_. Changing an anchor or the pivot directly moves nothing until the next
 * Place.
 */
#include "engine/widgets/rect_transform.h"

#include "engine/scene/engine.h"

namespace engine {

// The pivot's local position is derived from the anchored position; when something else
// moves the transform (a tween on its local position), the anchored position follows it.
void RectTransform::Sync() const {
    // written_ starts at zero, so a local position of (30, 0) set before the first placement
    // becomes an anchored position of (30, 0).
    Vec2 local(LocalPosition());
    if (local != written_) {
        anchored_ += local - written_;
        written_ = local;
    }
}

// Without a RectTransform parent the result is a zero rectangle at the origin, so anchors add
// nothing and the size equals sizeDelta.
Rect RectTransform::ParentRect() const {
    auto* parent = ComponentAs<RectTransform>(Parent());
    return parent ? parent->GetRect() : Rect{};
}

// The pivot fraction picks a point between the anchors: on a parent spanning -100 to 100, anchors
// 0 and 1 with pivot 0.25 give -50.
Vec2 RectTransform::Reference() const {
    Rect pr = ParentRect();
    Vec2 lo = pr.min + anchorMin * pr.size;
    Vec2 hi = pr.min + anchorMax * pr.size;
    return lo + (hi - lo) * pivot;
}

Vec2 RectTransform::AnchoredPosition() const {
    Sync();
    return anchored_;
}

void RectTransform::SetAnchoredPosition(Vec2 p) {
    Sync();
    anchored_ = p;
    Place();
}

Vec3 RectTransform::AnchoredPosition3D() const { return Vec3(AnchoredPosition(), LocalPosition().z); }

void RectTransform::SetAnchoredPosition3D(Vec3 p) {
    SetAnchoredPosition(Vec2(p));
    Vec3 local = LocalPosition();
    if (local.z != p.z) SetLocalPosition({local.x, local.y, p.z});
}

// Keeps the opposite corner still. With width 100, pivot 0.5 and anchored position 0, moving the
// left offset from -50 to -30 gives width 80 and position 10, so the right offset stays 50.
void RectTransform::SetOffsetMin(Vec2 v) {
    Vec2 change = v - OffsetMin();
    sizeDelta -= change;
    SetAnchoredPosition(AnchoredPosition() + change * (Vec2(1) - pivot));
}

void RectTransform::SetOffsetMax(Vec2 v) {
    Vec2 change = v - OffsetMax();
    sizeDelta += change;
    SetAnchoredPosition(AnchoredPosition() + change * pivot);
}

// On a parent 400 wide with anchors half of it apart, a size of 300 stores 300 - 200 = 100. This
// pivot stays put, but children anchored to the rectangle keep their old positions until they are
// placed again.
void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    int a = axis == 0 ? 0 : 1;
    Rect pr = ParentRect();
    sizeDelta[a] = size - pr.size[a] * (anchorMax[a] - anchorMin[a]);
}

Rect RectTransform::GetRect() const {
    Rect pr = ParentRect();
    Vec2 size = (anchorMax - anchorMin) * pr.size + sizeDelta;
    return Rect{-pivot * size, size};
}

void RectTransform::GetWorldCorners(Vec3 out[4]) const {
    Rect r = GetRect();
    Vec2 hi = r.Max();
    out[0] = TransformPoint({r.min.x, r.min.y, 0});
    out[1] = TransformPoint({r.min.x, hi.y, 0});
    out[2] = TransformPoint({hi.x, hi.y, 0});
    out[3] = TransformPoint({hi.x, r.min.y, 0});
}

void RectTransform::Place() {
    // Must come before the target is computed, or an outside move would be overwritten instead of
    // kept.
    Sync();
    Vec2 target = Reference() + anchored_;
    // Recorded so that the next Sync does not take this placement for an outside move.
    written_ = target;
    Vec3 local = LocalPosition();
    if (Vec2(local) != target) SetLocalPosition({target.x, target.y, local.z});
}

void RectTransform::Describe(Type<RectTransform>& type) {
    type.Base<Transform>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Property("anchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Property("anchoredPosition3D", &RectTransform::AnchoredPosition3D, &RectTransform::SetAnchoredPosition3D,
                  false)
        .Property("offsetMin", &RectTransform::OffsetMin, &RectTransform::SetOffsetMin, false)
        .Property("offsetMax", &RectTransform::OffsetMax, &RectTransform::SetOffsetMax, false)
        .Method("SetSizeWithCurrentAnchors", &RectTransform::SetSizeWithCurrentAnchors);
}

}  // namespace engine
