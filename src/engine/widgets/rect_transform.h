#pragma once

#include "engine/core/math.h"
#include "engine/scene/transform.h"

namespace engine {

/// An axis-aligned rectangle: position and size, counted from the bottom left.
struct Rect {
    Vec2 min{0};
    Vec2 size{0};
    Vec2 Max() const { return min + size; }
    Vec2 Center() const { return min + size * 0.5f; }
    bool Contains(Vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
    bool operator==(const Rect&) const = default;
};

/// The transform of a widget: a rectangle placed by anchors on its parent's rectangle and a
/// pivot about which it rotates and scales. Units are the canvas's; on a screen canvas they
/// are pixels of the reference resolution.
class RectTransform : public Transform {
public:
    Vec2 anchorMin{0.5f};  ///< Fractions of the parent's rectangle.
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};     ///< Fraction of this rectangle.
    Vec2 sizeDelta{100};  ///< Size minus the span between the anchors.

    /// The pivot's offset from the anchors' reference point.
    Vec2 AnchoredPosition() const;
    void SetAnchoredPosition(Vec2 p);
    Vec3 AnchoredPosition3D() const;
    void SetAnchoredPosition3D(Vec3 p);
    /// Lower-left and upper-right corners relative to their anchors.
    Vec2 OffsetMin() const { return AnchoredPosition() - sizeDelta * pivot; }
    Vec2 OffsetMax() const { return AnchoredPosition() + sizeDelta * (Vec2(1) - pivot); }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);
    Vec2 SizeDelta() const { return sizeDelta; }
    void SetSizeDelta(Vec2 v) { sizeDelta = v; }
    /// Sets the size along one axis (0 horizontal, 1 vertical), keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    /// This rectangle in its own space: the pivot is at the origin.
    Rect GetRect() const;
    Vec2 Size() const { return GetRect().size; }
    /// Corners in world space: bottom left, top left, top right, bottom right.
    void GetWorldCorners(Vec3 out[4]) const;

    /// Puts the pivot where the anchors and anchored position say, on the parent's current
    /// rectangle. The widget system calls it top-down before drawing; setters call it too.
    void Place();

    static void Describe(Type<RectTransform>& type);

private:
    Rect ParentRect() const;
    Vec2 Reference() const;
    void Sync() const;

    mutable Vec2 anchored_{0};
    mutable Vec2 written_{0};  ///< The local position last placed, to notice outside moves.
};

}  // namespace engine
