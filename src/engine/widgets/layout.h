#pragma once

#include "engine/scene/component.h"
#include "engine/widgets/text_layout.h"

namespace engine {

class RectTransform;

/// Sizes a widget asks of the layout group above it; a negative value says nothing.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;

    static void Describe(Type<LayoutElement>& type);
};

struct Padding {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    static void Describe(Type<Padding>& type);
};

/// Places the active children of its object, which then keep no anchors of their own.
class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Arranges the children in this object's current rectangle.
    virtual void Arrange() = 0;
    /// The size the children need along an axis (0 horizontal), padding included.
    virtual float MinSize(int axis) const = 0;
    virtual float PreferredSize(int axis) const = 0;

    static void Describe(Type<LayoutGroup>& type);

protected:
    std::vector<RectTransform*> LaidOutChildren() const;
    /// Where free room goes: 0 at the start, 0.5 centred, 1 at the end (along an axis, x from
    /// the left and y from the top).
    float AlignmentAlong(int axis) const;
};

/// A row (horizontal) or a column of children.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void Arrange() override;
    float MinSize(int axis) const override { return Measure(axis, false); }
    float PreferredSize(int axis) const override { return Measure(axis, true); }

    static void Describe(Type<HorizontalOrVerticalLayoutGroup>& type);

protected:
    virtual int MainAxis() const = 0;

private:
    float Measure(int axis, bool preferred) const;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(Type<HorizontalLayoutGroup>& type);

protected:
    int MainAxis() const override { return 0; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    static void Describe(Type<VerticalLayoutGroup>& type);

protected:
    int MainAxis() const override { return 1; }
};

/// Cells of one size, filled row by row from the top left.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

    Vec2 cellSize{100};
    Vec2 spacing{0};
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void Arrange() override;
    float MinSize(int axis) const override { return PreferredSize(axis); }
    float PreferredSize(int axis) const override;

    static void Describe(Type<GridLayoutGroup>& type);

private:
    /// Columns and rows for `count` cells in the current width.
    std::pair<int, int> Grid(int count) const;
};

/// Sets its rectangle's size to what its content needs.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void Fit();
    static void Describe(Type<ContentSizeFitter>& type);
};

/// What a widget asks along an axis: from its layout element, its layout group or its text.
float LayoutMinSize(const RectTransform& rect, int axis);
float LayoutPreferredSize(const RectTransform& rect, int axis);
float LayoutFlexibleSize(const RectTransform& rect, int axis);

}  // namespace engine
