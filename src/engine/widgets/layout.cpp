/*
 * Measures widgets and places them in rows, columns and grids, or resizes an object to its own
 * content. The free functions answer for one rectangle and one axis (0 for width, 1 for height),
 * looking at its LayoutElement first and then at its group, which measures its children through
 * the same functions, so sizes come up from nested groups by recursion. Arrange then goes the
 * other way: it reads the group's own rectangle and writes sizes and positions to its direct
 * children only. Width is handled before height throughout, because the height of wrapped text
 * depends on its width.
 */
#include "engine/widgets/layout.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/engine.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"

namespace engine {

void LayoutElement::Describe(Type<LayoutElement>& type) {
    type.Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("minWidth", &LayoutElement::minWidth)
        .Field("minHeight", &LayoutElement::minHeight)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight)
        .Field("flexibleWidth", &LayoutElement::flexibleWidth)
        .Field("flexibleHeight", &LayoutElement::flexibleHeight);
}

void Padding::Describe(Type<Padding>& type) {
    type.Field("left", &Padding::left)
        .Field("right", &Padding::right)
        .Field("top", &Padding::top)
        .Field("bottom", &Padding::bottom);
}

namespace {

// A disabled element counts as none at all, so its size wishes and its ignoreLayout flag both
// lapse.
const LayoutElement* ElementOf(const RectTransform& rect) {
    auto* e = rect.GetComponent<LayoutElement>();
    return e && e->IsEnabled() ? e : nullptr;
}

const LayoutGroup* GroupOf(const RectTransform& rect) {
    auto* g = rect.GetComponent<LayoutGroup>();
    return g && g->IsEnabled() ? g : nullptr;
}

float Pad(const Padding& p, int axis) { return static_cast<float>(axis == 0 ? p.left + p.right : p.top + p.bottom); }

/// Puts a child at `pos` (from the parent's top left, x right and y down) with `size`. A scaled
/// child takes up its scaled size, and its pivot sits that far into it.
void PlaceChild(RectTransform& child, int axis, float pos, float size) {
    // Pins the child to the parent's left or top edge on this axis only. With both anchors at one
    // point, sizeDelta is the size itself.
    child.anchorMin[axis] = child.anchorMax[axis] = axis == 0 ? 0.0f : 1.0f;
    child.sizeDelta[axis] = size;
    float shown = size * child.LocalScale()[axis];
    Vec2 p = child.AnchoredPosition();
    // Anchored y grows upwards, hence the minus signs. For pos 10, size 100, scale 0.5 and a
    // centred pivot, the child shows 50 units and its pivot goes to 35 across, or -35 down.
    p[axis] = axis == 0 ? pos + shown * child.pivot.x : -pos - shown * (1 - child.pivot.y);
    child.SetAnchoredPosition(p);
}

}  // namespace

float LayoutMinSize(const RectTransform& rect, int axis) {
    const LayoutElement* e = ElementOf(rect);
    // A negative value means the element has no say on this axis; zero is a real answer and stops
    // the search.
    float v = e ? (axis == 0 ? e->minWidth : e->minHeight) : -1;
    if (v >= 0) return v;
    if (const LayoutGroup* g = GroupOf(rect)) return g->MinSize(axis);
    return 0;
}

float LayoutPreferredSize(const RectTransform& rect, int axis) {
    const LayoutElement* e = ElementOf(rect);
    float v = e ? (axis == 0 ? e->preferredWidth : e->preferredHeight) : -1;
    // An explicit wish still gives way to the minimum: preferred 40 with a minimum of 60 gives 60.
    if (v >= 0) return std::max(v, LayoutMinSize(rect, axis));
    if (const LayoutGroup* g = GroupOf(rect)) return g->PreferredSize(axis);
    if (auto* t = rect.GetComponent<Text>(); t && t->IsEnabled()) {
        // A wrapped text's height depends on the width it is given.
        float width = axis == 1 && t->horizontalOverflow == Text::Overflow::Wrap ? rect.GetRect().size.x : -1;
        return std::max(t->PreferredSize(width)[axis], LayoutMinSize(rect, axis));
    }
    // With no element value, group or text to ask, the rectangle prefers the size it has now.
    return std::max(rect.GetRect().size[axis], LayoutMinSize(rect, axis));
}

float LayoutFlexibleSize(const RectTransform& rect, int axis) {
    const LayoutElement* e = ElementOf(rect);
    float v = e ? (axis == 0 ? e->flexibleWidth : e->flexibleHeight) : -1;
    // Flexible size is a weight for sharing out free room, not a length; an unset one counts as 0
    // and takes no share.
    return std::max(v, 0.0f);
}

void LayoutGroup::Describe(Type<LayoutGroup>& type) {
    type.Field("padding", &LayoutGroup::padding).Field("childAlignment", &LayoutGroup::childAlignment);
}

// Children come back in hierarchy order, which is the order they are laid out in. Those switched
// off themselves, without a RectTransform or marked ignoreLayout take no room and no spacing, and
// their rectangles are left untouched.
std::vector<RectTransform*> LayoutGroup::LaidOutChildren() const {
    std::vector<RectTransform*> out;
    for (auto* child : Object().Children()) {
        if (!child->IsActiveSelf()) continue;
        auto* rect = dynamic_cast<RectTransform*>(&child->GetTransform());
        if (!rect) continue;
        if (const LayoutElement* e = ElementOf(*rect); e && e->ignoreLayout) continue;
        out.push_back(rect);
    }
    return out;
}

float LayoutGroup::AlignmentAlong(int axis) const {
    // Relies on the alignment values running row by row, three to a row. Value 5 gives 5 % 3 = 2,
    // so 1.0 (right), and 5 / 3 = 1, so 0.5 (halfway down).
    int a = static_cast<int>(childAlignment);
    return static_cast<float>(axis == 0 ? a % 3 : a / 3) * 0.5f;
}

// ---- Rows and columns ----

float HorizontalOrVerticalLayoutGroup::Measure(int axis, bool preferred) const {
    // Along the main axis sizes add up; across it the largest child decides. Three children 50
    // wide with spacing 10 and padding 5 on both sides need 150 + 20 + 10 = 180 in a row, but 50 +
    // 10 = 60 in a column.
    auto children = LaidOutChildren();
    float total = 0;
    bool main = axis == MainAxis();
    for (auto* c : children) {
        bool controlled = axis == 0 ? childControlWidth : childControlHeight;
        float v = controlled ? (preferred ? LayoutPreferredSize(*c, axis) : LayoutMinSize(*c, axis))
                             : c->GetRect().size[axis] * c->LocalScale()[axis];
        total = main ? total + v : std::max(total, v);
    }
    // The check for no children matters: size() is unsigned, so 0 - 1 would wrap to a huge number
    // of gaps.
    if (main && !children.empty()) total += spacing * static_cast<float>(children.size() - 1);
    return total + Pad(padding, axis);
}

void HorizontalOrVerticalLayoutGroup::Arrange() {
    auto* self = dynamic_cast<RectTransform*>(&GetTransform());
    if (!self) return;
    auto children = LaidOutChildren();
    Vec2 size = self->GetRect().size;
    int main = MainAxis();
    // Width has to come first: LayoutPreferredSize measures a wrapped text's height from the width
    // its rectangle has at that moment.
    for (int axis = 0; axis < 2; ++axis) {
        bool controlled = axis == 0 ? childControlWidth : childControlHeight;
        bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
        float inner = size[axis] - Pad(padding, axis);
        float start = static_cast<float>(axis == 0 ? padding.left : padding.top);
        if (axis != main) {
            for (auto* c : children) {
                float s = controlled ? LayoutPreferredSize(*c, axis) : c->GetRect().size[axis];
                // Stretching only ever enlarges. A child that prefers more than the inner size
                // keeps its size and sticks out, on the side the alignment leaves.
                if (controlled && (expand || LayoutFlexibleSize(*c, axis) > 0)) s = std::max(s, inner);
                float pos = start + (inner - s * c->LocalScale()[axis]) * AlignmentAlong(axis);
                PlaceChild(*c, axis, pos, s);
            }
            continue;
        }
        std::vector<float> sizes;
        float used = 0, flexTotal = 0;
        for (auto* c : children) {
            float s = controlled ? LayoutPreferredSize(*c, axis) : c->GetRect().size[axis];
            // Forced expansion adds a weight of 1 to each child, so children with no flexible size
            // share evenly and flexible ones still get more.
            float flex = LayoutFlexibleSize(*c, axis) + (expand ? 1.0f : 0.0f);
            sizes.push_back(s);
            used += s * c->LocalScale()[axis];
            flexTotal += flex;
        }
        if (!children.empty()) used += spacing * static_cast<float>(children.size() - 1);
        float free = inner - used;
        float extraSpacing = 0;
        if (free > 0 && flexTotal > 0) {
            for (size_t i = 0; i < children.size(); ++i) {
                float flex = LayoutFlexibleSize(*children[i], axis) + (expand ? 1.0f : 0.0f);
                // With 200 free and weights 1 and 3, the children get 50 and 150. The weight must
                // be computed just as in the loop above, or the shares would not add up to the
                // free room.
                float share = free * flex / flexTotal;
                if (controlled)
                    sizes[i] += share;
                else
                    extraSpacing += share;  // Uncontrolled children keep their size; the gaps grow.
            }
            free = 0;  // The free room is handed out: to the children or to the gaps.
        }
        // When the children overflow, free is negative and counts as 0, so they begin at the
        // padding whatever the alignment and run out at the far end.
        float pos = start + std::max(free, 0.0f) * AlignmentAlong(axis);
        // Three uncontrolled children with 60 to share get 30 more in each of their two gaps,
        // which puts the outer ones against the ends.
        float gap = spacing + (children.size() > 1 ? extraSpacing / static_cast<float>(children.size() - 1) : 0);
        // A lone child has no gap to widen, so half the room goes before it and it ends up
        // centred, whatever the alignment.
        if (children.size() == 1 && extraSpacing > 0) pos += extraSpacing * 0.5f;
        for (size_t i = 0; i < children.size(); ++i) {
            PlaceChild(*children[i], axis, pos, sizes[i]);
            pos += sizes[i] * children[i]->LocalScale()[axis] + gap;
        }
    }
}

void HorizontalOrVerticalLayoutGroup::Describe(Type<HorizontalOrVerticalLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("spacing", &HorizontalOrVerticalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalOrVerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalOrVerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalOrVerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalOrVerticalLayoutGroup::childForceExpandHeight);
}

void HorizontalLayoutGroup::Describe(Type<HorizontalLayoutGroup>& type) {
    type.Base<HorizontalOrVerticalLayoutGroup>();
}
void VerticalLayoutGroup::Describe(Type<VerticalLayoutGroup>& type) { type.Base<HorizontalOrVerticalLayoutGroup>(); }

// ---- Grid ----

std::pair<int, int> GridLayoutGroup::Grid(int count) const {
    // Both values are raised to at least 1, so the divisions below cannot be by zero and an empty
    // grid still reports one cell.
    int n = std::max(count, 1);
    int k = std::max(constraintCount, 1);
    // Rounds the other count up: 7 children in 3 columns need (7 + 2) / 3 = 3 rows.
    if (constraint == Constraint::FixedColumnCount) return {k, (n + k - 1) / k};
    if (constraint == Constraint::FixedRowCount) return {(n + k - 1) / k, k};
    float width = 0;
    if (auto* self = dynamic_cast<RectTransform*>(&GetTransform())) width = self->GetRect().size.x;
    float inner = width - Pad(padding, 0);
    // The last column needs no gap after it, so one spacing is added to the width first: 320 with
    // cells of 100 and spacing 10 gives 330 / 110 = 3. The small extra keeps an exact fit from
    // losing a column to rounding.
    int columns =
        cellSize.x + spacing.x > 0
            ? std::max(1, static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x))))
            : 1;
    // Unused columns would widen the block that Arrange aligns and push a short row off centre.
    columns = std::min(columns, n);
    return {columns, (n + columns - 1) / columns};
}

float GridLayoutGroup::PreferredSize(int axis) const {
    int count = static_cast<int>(LaidOutChildren().size());
    auto [columns, rows] = Grid(count);
    int cells = axis == 0 ? columns : rows;
    // Grid reports one cell even for no children; here an empty grid must come down to its padding
    // alone.
    if (count == 0) cells = 0;
    return static_cast<float>(cells) * cellSize[axis] + static_cast<float>(std::max(cells - 1, 0)) * spacing[axis] +
           Pad(padding, axis);
}

void GridLayoutGroup::Arrange() {
    auto* self = dynamic_cast<RectTransform*>(&GetTransform());
    if (!self) return;
    auto children = LaidOutChildren();
    auto [columns, rows] = Grid(static_cast<int>(children.size()));
    Vec2 size = self->GetRect().size;
    Vec2 used(static_cast<float>(columns) * cellSize.x + static_cast<float>(columns - 1) * spacing.x,
              static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y);
    // The block of cells is aligned as a whole, so a last row that is not full starts at the same
    // left edge as the others.
    Vec2 start(static_cast<float>(padding.left) + (size.x - Pad(padding, 0) - used.x) * AlignmentAlong(0),
               static_cast<float>(padding.top) + (size.y - Pad(padding, 1) - used.y) * AlignmentAlong(1));
    for (size_t i = 0; i < children.size(); ++i) {
        // Fills row by row under every constraint: with 3 columns, child 4 goes to column 1 of row
        // 1, counting from 0.
        int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
        PlaceChild(*children[i], 0, start.x + static_cast<float>(col) * (cellSize.x + spacing.x), cellSize.x);
        PlaceChild(*children[i], 1, start.y + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.y);
    }
}

void GridLayoutGroup::Describe(Type<GridLayoutGroup>& type) {
    type.Base<LayoutGroup>()
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
}

// ---- Fitter ----

void ContentSizeFitter::Fit() {
    auto* self = dynamic_cast<RectTransform*>(&GetTransform());
    if (!self) return;
    FitMode modes[2] = {horizontalFit, verticalFit};
    // Width is set before height is asked for, so a wrapped text is measured at its fitted width.
    for (int axis = 0; axis < 2; ++axis) {
        if (modes[axis] == FitMode::Unconstrained) continue;
        float want = modes[axis] == FitMode::MinSize ? LayoutMinSize(*self, axis) : LayoutPreferredSize(*self, axis);
        // In PreferredSize mode the object needs an enabled group or a text to be fitted to; a
        // LayoutElement alone does not resize it. MinSize mode has no such condition, and gives 0
        // where neither an element nor a group names a minimum.
        if (modes[axis] == FitMode::PreferredSize && !GroupOf(*self) && !self->GetComponent<Text>()) continue;
        self->SetSizeWithCurrentAnchors(axis, want);
    }
}

void ContentSizeFitter::Describe(Type<ContentSizeFitter>& type) {
    type.Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);
}

}  // namespace engine
