/*
 * Holds small components that adjust transforms, lay out children, inspect rectangles and preview
 * colours, animator states and effects. Most work on their own object through methods registered
 * in Describe, and few depend on one another: PivotBottomOffset moves its object through a
 * TransformAdjust. Several keep a result between calls, so order matters there. SetGroudPosition
 * uses the height measured by CaculateOffset, the anchor setters use what Update last computed,
 * and GridSetPosition and ColorShow compare their inputs with a remembered copy to detect a
 * change.
 */
#include "tools/layout_helpers.h"

#include <algorithm>
#include <cmath>

#include <limits>

#include "engine/core/errors.h"
#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model.h"
#include "engine/render/picture.h"
#include "engine/scene/engine.h"
#include "engine/scene/resources.h"
#include "engine/widgets/overlay.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

using engine::Vec3;

// Rounds to the nearest multiple of unit, with an exact half going towards zero. For unit 5, 8
// truncates to 5, leaves 3 and moves up to 10; -8 truncates to -5, leaves -3 and moves down to
// -10; 7.5 stays at 5. A unit of 0 or less switches snapping off, which also avoids a division by
// zero.
float SnapTransformValue::snapFloat(float value, float unit) {
    if (unit <= 0) return value;
    float a = std::trunc(value / unit) * unit;
    if (value - a > unit / 2) a += unit;
    return value - a < -unit / 2 ? a - unit : a;
}

// Axes are independent, so a zero unit on one leaves that axis untouched while the others snap.
Vec3 SnapTransformValue::snapVector3(Vec3 v, Vec3 unit) {
    return {snapFloat(v.x, unit.x), snapFloat(v.y, unit.y), snapFloat(v.z, unit.z)};
}

void SnapTransformValue::SnapLocalPosition() {
    GetTransform().SetLocalPosition(snapVector3(GetTransform().LocalPosition(), localPositionSnapUnit));
}

void SnapTransformValue::SnapLocalRotaiton() {
    Vec3 e = GetTransform().LocalEulerAngles();
    for (int i = 0; i < 3; ++i) {
        // fmod keeps the sign, so a negative angle gets one more turn. This makes equal angles
        // snap alike even when the unit does not divide 360: with unit 50, both -30 and 330 become
        // 350, whereas a raw -30 would become -50, which is 310.
        e[i] = std::fmod(e[i], 360.0f);
        if (e[i] < 0) e[i] += 360;
    }
    GetTransform().SetLocalEulerAngles(snapVector3(e, localRotationSnapUnit));
}

void SnapTransformValue::SnapLocalScale() {
    GetTransform().SetLocalScale(snapVector3(GetTransform().LocalScale(), localScaleSnapUnit));
}

void SnapTransformValue::SnapValue() {
    SnapLocalPosition();
    SnapLocalRotaiton();
    SnapLocalScale();
}

void SnapTransformValue::Describe(engine::Type<SnapTransformValue>& type) {
    type.Field("localPositionSnapUnit", &SnapTransformValue::localPositionSnapUnit)
        .Field("localRotationSnapUnit", &SnapTransformValue::localRotationSnapUnit)
        .Field("localScaleSnapUnit", &SnapTransformValue::localScaleSnapUnit)
        .Method("SnapValue", &SnapTransformValue::SnapValue)
        .Method("SnapLocalPosition", &SnapTransformValue::SnapLocalPosition)
        .Method("SnapLocalRotaiton", &SnapTransformValue::SnapLocalRotaiton)
        .Method("SnapLocalScale", &SnapTransformValue::SnapLocalScale);
}

// Any space other than World reads the local value. Scale is read locally whatever the space, and
// the return after the switch serves it.
Vec3 TransformAdjust::GetCurrentValue() const {
    auto& t = GetTransform();
    bool world = targetSpace == TransformAdjustSpace::World;
    switch (targetProperties) {
        case TransformProperties::Position:
            return world ? t.Position() : t.LocalPosition();
        case TransformProperties::Rotaition:
            return world ? t.EulerAngles() : t.LocalEulerAngles();
        case TransformProperties::Scale:
            break;
    }
    return t.LocalScale();
}

void TransformAdjust::SetCurrentValue(Vec3 v) {
    auto& t = GetTransform();
    bool world = targetSpace == TransformAdjustSpace::World;
    switch (targetProperties) {
        case TransformProperties::Position:
            world ? t.SetPosition(v) : t.SetLocalPosition(v);
            return;
        case TransformProperties::Rotaition:
            world ? t.SetEulerAngles(v) : t.SetLocalEulerAngles(v);
            return;
        case TransformProperties::Scale:
            t.SetLocalScale(v);
            return;
    }
}

// Multiplying reads the value, scales it and writes it back in the same space. Adding does the
// same for Local and for scale; otherwise the position or rotation is changed by a relative move
// through Translate or Rotate.
void TransformAdjust::Adjust() {
    if (targetCaculation == TransformAdjustCalculation::multiply) {
        SetCurrentValue(GetCurrentValue() * adjustValue);
        return;
    }
    bool along = targetSpace != TransformAdjustSpace::Local && targetProperties != TransformProperties::Scale;
    if (!along) {
        SetCurrentValue(GetCurrentValue() + adjustValue);
        return;
    }
    // Here the space is not Local, so false stands for the remaining choice besides World.
    bool world = targetSpace == TransformAdjustSpace::World;
    if (targetProperties == TransformProperties::Position)
        GetTransform().Translate(adjustValue, world);
    else
        GetTransform().Rotate(adjustValue, world);
}

void TransformAdjust::Describe(engine::Type<TransformAdjust>& type) {
    type.Field("targetSpace", &TransformAdjust::targetSpace)
        .Field("targetProperties", &TransformAdjust::targetProperties)
        .Field("targetCaculation", &TransformAdjust::targetCaculation)
        .Field("adjustValue", &TransformAdjust::adjustValue)
        .Property("CurrentValue", &TransformAdjust::GetCurrentValue, &TransformAdjust::SetCurrentValue, false)
        .Method("Adjust", &TransformAdjust::Adjust);
}

void PivotBottomOffset::CaculateOffset() {
    auto* renderer = GetComponent<engine::MeshRenderer>();
    const auto* model = renderer ? renderer->GetModel().get() : nullptr;
    // The largest float doubles as the sign that no vertex was seen, so one test covers a missing
    // renderer, a missing model and a model without vertices.
    float low = std::numeric_limits<float>::max();
    if (model)
        for (const auto& sub : model->submeshes)
            for (const auto& v : sub.data.vertices) low = std::min(low, v.position.y);
    if (low == std::numeric_limits<float>::max())
        throw engine::ContentError("PivotBottomOffset: \"" + Object().Name() + "\" has no model to measure");
    // Measured on the model's own vertices, before the object's rotation and scale are applied.
    lowest = low;
    offset = GetTransform().Position().y - lowest;
}

// Reuses the object's TransformAdjust or adds one. Its four settings are overwritten and stay that
// way afterwards, so values set on it by hand are lost.
void PivotBottomOffset::MoveTargetOffset(float targetOffset) {
    auto* adjust = GetComponent<TransformAdjust>();
    if (!adjust) adjust = &Object().AddComponent<TransformAdjust>();
    adjust->targetSpace = TransformAdjustSpace::World;
    adjust->targetProperties = TransformProperties::Position;
    adjust->targetCaculation = TransformAdjustCalculation::Addition;
    adjust->adjustValue = Vec3(0, targetOffset, 0);
    adjust->Adjust();
}

// Uses the stored lowest, so CaculateOffset must have run for the present model. For an unrotated
// object at scale 1 with y = 5 and lowest = -1, the move is -4: the pivot ends at 1 and the lowest
// vertex at 0.
void PivotBottomOffset::SetGroudPosition() { MoveTargetOffset(-GetTransform().Position().y - lowest); }

void PivotBottomOffset::Describe(engine::Type<PivotBottomOffset>& type) {
    // With applies to the field registered just before it, so its place in the chain matters.
    type.Field("lowest", &PivotBottomOffset::lowest)
        .With(ReadOnlyAttribute{})
        .Field("offset", &PivotBottomOffset::offset)
        .With(ReadOnlyAttribute{})
        .Method("CaculateOffset", &PivotBottomOffset::CaculateOffset)
        .Method("MoveOffset", &PivotBottomOffset::MoveOffset)
        .Method("MoveLower", &PivotBottomOffset::MoveLower)
        .Method("SetGroudPosition", &PivotBottomOffset::SetGroudPosition)
        .Method("MoveTargetOffset", &PivotBottomOffset::MoveTargetOffset);
}

void AnchorLocalPosition::SetToAnchorPositionWithoutChangeChildren() {
    auto& t = GetTransform();
    Vec3 before = t.Position();
    t.SetLocalPosition(t.LocalPosition() * anchorValue);
    // The shift is measured in world space, after the parent's rotation and scale have had their
    // effect. Moving this object carried its children along by d, and subtracting d puts them back
    // where they were.
    Vec3 d = t.Position() - before;
    for (size_t i = 0; i < t.ChildCount(); ++i) t.Child(i).SetPosition(t.Child(i).Position() - d);
}

void AnchorLocalPosition::Describe(engine::Type<AnchorLocalPosition>& type) {
    type.Field("anchorValue", &AnchorLocalPosition::anchorValue)
        .Method("SetToAnchorPositionWithoutChangeChildren",
                &AnchorLocalPosition::SetToAnchorPositionWithoutChangeChildren);
}

// True when a setting or the number of children differs from what the last SortPosition saw.
// Without a target there is nothing to sort.
bool GridSetPosition::CheckNeedSortPosition() const {
    if (!targetRoot) return false;
    return startPosition != oldStartPosition || offset != oldOffset || columnCount != oldcolumnCount ||
           rowCount != oldRowCount || static_cast<int>(targetRoot->ChildCount()) != oldChildCount;
}

void GridSetPosition::SortPosition() {
    if (!targetRoot) return;
    // The inputs are remembered before the layout, so CheckNeedSortPosition answers false until
    // one of them changes again.
    oldStartPosition = startPosition;
    oldOffset = offset;
    oldcolumnCount = columnCount;
    oldRowCount = rowCount;
    oldChildCount = static_cast<int>(targetRoot->ChildCount());
    // c is the length of a row and n the size of a layer. The product is formed in long long so
    // that two large counts do not overflow int.
    long long c = columnCount, n = static_cast<long long>(columnCount) * rowCount;
    // A remainder by 0 gives i, a quotient by 0 gives 0.
    auto mod = [](long long a, long long b) { return b == 0 ? a : a % b; };
    auto div = [](long long a, long long b) { return b == 0 ? 0 : a / b; };
    for (size_t k = 0; k < targetRoot->ChildCount(); ++k) {
        long long i = static_cast<long long>(k);
        // Fills x first, then z, and starts a new layer in y after n children. With 3 columns and
        // 2 rows, child 10 lands at x = 1, y = 1, z = 1. With 0 rows there is a single layer that
        // keeps growing in z; with 0 columns all children stand in one line along x.
        Vec3 cell(static_cast<float>(mod(i, c)), static_cast<float>(div(i, n)), static_cast<float>(div(mod(i, n), c)));
        targetRoot->Child(k).SetLocalPosition(startPosition + offset * cell);
    }
}

void GridSetPosition::Describe(engine::Type<GridSetPosition>& type) {
    using G = GridSetPosition;
    type.Field("targetRoot", &G::targetRoot)
        .Field("startPosition", &G::startPosition)
        .Field("offset", &G::offset)
        .Field("columnCount", &G::columnCount)
        .Field("rowCount", &G::rowCount)
        .Field("executeInEditModeFlag", &G::executeInEditModeFlag)
        .Field("oldStartPosition", &G::oldStartPosition)
        .Field("oldOffset", &G::oldOffset)
        .Field("oldcolumnCount", &G::oldcolumnCount)
        .Field("oldRowCount", &G::oldRowCount)
        .Field("oldChildCount", &G::oldChildCount)
        .Method("CheckNeedSortPosition", &G::CheckNeedSortPosition)
        .Method("SortPosition", &G::SortPosition);
}

void RectTransformInfoViewer::RectValueInfo::GetValueInfo(const engine::RectTransform& item) {
    anchoredPosition = item.AnchoredPosition();
    anchoredPosition3D = item.AnchoredPosition3D();
    anchorMax = item.anchorMax;
    anchorMin = item.anchorMin;
    offsetMax = item.OffsetMax();
    offsetMin = item.OffsetMin();
    pivot = item.pivot;
    engine::Rect r = item.GetRect();
    // Packed as the lower corner in x and y, then width and height in z and w.
    rect = engine::Vec4(r.min.x, r.min.y, r.size.x, r.size.y);
    rectSize = r.size;
    sizeDelta = item.sizeDelta;
    inParentAnchor = CaculateInParentAnchor(item);
}

void RectTransformInfoViewer::RectValueInfo::Describe(engine::Type<RectValueInfo>& type) {
    using R = RectValueInfo;
    type.Field("anchoredPosition", &R::anchoredPosition)
        .Field("anchoredPosition3D", &R::anchoredPosition3D)
        .Field("anchorMax", &R::anchorMax)
        .Field("anchorMin", &R::anchorMin)
        .Field("offsetMax", &R::offsetMax)
        .Field("offsetMin", &R::offsetMin)
        .Field("pivot", &R::pivot)
        .Field("rect", &R::rect)
        .Field("rectSize", &R::rectSize)
        .Field("sizeDelta", &R::sizeDelta)
        .Field("inParentAnchor", &R::inParentAnchor);
}

// On an object with a plain transform the cast gives null; Update then does nothing and the anchor
// setters log an error.
void RectTransformInfoViewer::Reset() { targetRect = dynamic_cast<engine::RectTransform*>(&GetTransform()); }

void RectTransformInfoViewer::Update() {
    if (targetRect) valueInfo.GetValueInfo(*targetRect);
}

// Gives the pivot's place along one axis of the parent as a fraction of its size s. The result
// equals the anchor point, blended between min and max by pivot, plus p / s. With both anchors at
// 0, p = 50 and s = 200, c is 100 and the result is (50 - 100 + 100) / 200 = 0.25. A parent of
// practically no size gives the middle, 0.5, instead of a division by zero.
float RectTransformInfoViewer::CaculateAnchorPosition(float p, float s, float min, float max, float pivot) {
    if (std::abs(s) <= std::numeric_limits<float>::min()) return 0.5f;
    float c = ((0.5f - max) * pivot + (0.5f - min) * (1 - pivot)) * s;
    return (p - c + s / 2) / s;
}

engine::Vec2 RectTransformInfoViewer::CaculateInParentAnchor(const engine::RectTransform& item) {
    const auto* parent = dynamic_cast<const engine::RectTransform*>(item.Parent());
    // Without a rectangle as parent there is nothing to measure against, so the centre is
    // returned.
    if (!parent) return engine::Vec2(0.5f);
    engine::Vec2 p = item.AnchoredPosition(), s = parent->Size();
    engine::Vec2 out;
    for (int a = 0; a < 2; ++a)
        out[a] = CaculateAnchorPosition(p[a], s[a], item.anchorMin[a], item.anchorMax[a], item.pivot[a]);
    return out;
}

namespace {
// Puts both anchors of the chosen axes on one point and the pivot on that point. When the point is
// the pivot's present place in the parent, the rectangle keeps its position and size on screen.
void AnchorAxesAtPivot(engine::RectTransform& rect, engine::Vec2 inParentAnchor, bool horizontal, bool vertical) {
    // Size and position are read before the anchors change, because a stretched rectangle takes
    // its size from them.
    engine::Vec2 size = rect.Size();
    engine::Vec2 position = rect.AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
        if (!(a == 0 ? horizontal : vertical)) continue;
        rect.anchorMin[a] = inParentAnchor[a];
        rect.anchorMax[a] = inParentAnchor[a];
        position[a] = 0;
    }
    rect.SetAnchoredPosition(position);
    // With the anchors together the rectangle no longer stretches, so the size it had is written
    // back explicitly.
    if (horizontal) rect.SetSizeWithCurrentAnchors(0, size.x);
    if (vertical) rect.SetSizeWithCurrentAnchors(1, size.y);
}
}  // namespace

// Axis 0 is horizontal and 1 is vertical; with another number no anchor moves.
void RectTransformInfoViewer::SetToParentAnchorByAxis(engine::RectTransform* rect, engine::Vec2 inParentAnchor,
                                                      int axis) {
    if (!rect) {
        engine::LogError("SetToParentAnchorByAxis Null targetRect value");
        return;
    }
    AnchorAxesAtPivot(*rect, inParentAnchor, axis == 0, axis == 1);
}

void RectTransformInfoViewer::SetToParentAnchorBothAxis(engine::RectTransform* rect, engine::Vec2 inParentAnchor) {
    if (!rect) {
        engine::LogError("SetToParentAnchorByAxis Null targetRect value");
        return;
    }
    AnchorAxesAtPivot(*rect, inParentAnchor, true, true);
}

// Relies on valueInfo as Update last left it. If the rectangle has moved since, Update has to run
// first, or it jumps to the older place.
void RectTransformInfoViewer::SetHorizontalToParentAnchor() {
    SetToParentAnchorByAxis(targetRect.Get(), valueInfo.inParentAnchor, 0);
}
void RectTransformInfoViewer::SetVerticalToParentAnchor() {
    SetToParentAnchorByAxis(targetRect.Get(), valueInfo.inParentAnchor, 1);
}
void RectTransformInfoViewer::SetAllAnchorToParentAnchor() {
    SetToParentAnchorBothAxis(targetRect.Get(), valueInfo.inParentAnchor);
}

void RectTransformInfoViewer::Describe(engine::Type<RectTransformInfoViewer>& type) {
    using V = RectTransformInfoViewer;
    type.Field("targetRect", &V::targetRect)
        .Field("valueInfo", &V::valueInfo)
        .With(ReadOnlyAttribute{})
        .Method("Reset", &V::Reset)
        .Method("Update", &V::Update)
        .Method("SetHorizontalToParentAnchor", &V::SetHorizontalToParentAnchor)
        .Method("SetVerticalToParentAnchor", &V::SetVerticalToParentAnchor)
        .Method("SetAllAnchorToParentAnchor", &V::SetAllAnchorToParentAnchor)
        .Method("CaculateAnchorPosition", &V::CaculateAnchorPosition);
}

// Keeps the two forms of the colour in step; the vector holds the channels as 0 to 255, not as
// fractions.
void ColorValue::SetColor(engine::Color32 c) {
    color = c;
    colorRGBValue = Vec3(c.r, c.g, c.b);
}

void ColorValue::Describe(engine::Type<ColorValue>& type) {
    type.Field("color", &ColorValue::color).Field("colorRGBValue", &ColorValue::colorRGBValue);
}

// Orders larger values first: 2 against 1 gives -1.
int ColorShow::FloatCompare(float a, float b) { return a > b ? -1 : a < b ? 1 : 0; }

void ColorShow::Update() {
    // The picture is read again only after its name changes, while the colour of the text is taken
    // at each call.
    if (targetTexture != preTexture) UpdateValue();
    if (targetText) {
        targetColor = engine::Color32::From(targetText->GetColor());
        currentMax.SetColor(targetColor);
    }
}

void ColorShow::UpdateValue() {
    if (targetTexture.empty()) return;
    // Remembered before loading, so a picture that cannot be read throws once and not again at
    // each Update.
    preTexture = targetTexture;
    auto file = GetEngine().GetResources().Locate("picture", targetTexture);
    auto picture = file ? engine::LoadPicture(*file) : std::nullopt;
    if (!picture) throw engine::ContentError("ColorShow: no picture \"" + targetTexture + "\"");
    std::vector<engine::Color32> pixels(picture->rgba.size() / 4);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const uint8_t* p = &picture->rgba[i * 4];
        pixels[i] = {p[0], p[1], p[2], p[3]};
    }
    // A negative listCount counts as 0 and leaves the lists empty.
    size_t keep = static_cast<size_t>(std::max(listCount, 0));
    // Sorts the n pixels strongest in one channel to the front and copies them out. Sorting merely
    // reorders the shared array, so the next channel still has every pixel to choose from. Equal
    // colours are not merged: a picture of one colour fills the list with it.
    auto strongest = [&](std::vector<ColorValue>& list, uint8_t engine::Color32::*channel) {
        // A picture of 4 pixels with listCount 10 gives 4 entries.
        size_t n = std::min(keep, pixels.size());
        std::partial_sort(
            pixels.begin(), pixels.begin() + static_cast<std::ptrdiff_t>(n), pixels.end(),
            [channel](const engine::Color32& a, const engine::Color32& b) { return a.*channel > b.*channel; });
        list.assign(n, {});
        for (size_t i = 0; i < n; ++i) list[i].SetColor(pixels[i]);
    };
    strongest(maxR, &engine::Color32::r);
    strongest(maxB, &engine::Color32::b);
    strongest(maxG, &engine::Color32::g);
}

void ColorShow::Describe(engine::Type<ColorShow>& type) {
    type.Field("targetTexture", &ColorShow::targetTexture)
        .Field("preTexture", &ColorShow::preTexture)
        .Field("listCount", &ColorShow::listCount)
        .Field("maxR", &ColorShow::maxR)
        .With(ReadOnlyAttribute{})
        .Field("maxB", &ColorShow::maxB)
        .With(ReadOnlyAttribute{})
        .Field("maxG", &ColorShow::maxG)
        .With(ReadOnlyAttribute{})
        .Field("targetText", &ColorShow::targetText)
        .Field("targetColor", &ColorShow::targetColor)
        .With(ReadOnlyAttribute{})
        .Field("currentMax", &ColorShow::currentMax)
        .With(ReadOnlyAttribute{})
        .Method("Update", &ColorShow::Update)
        .Method("UpdateValue", &ColorShow::UpdateValue)
        .Method("FloatCompare", &ColorShow::FloatCompare);
}

namespace {
// Turns an unset animator into an error that names the requested state, so PlayState and
// CrossState can use the reference directly.
engine::Animator& Previewed(const engine::Ref<engine::Animator>& animator, const std::string& state) {
    if (!animator) throw engine::ContentError("AnimatorStatePreview: no animator to play \"" + state + "\"");
    return *animator;
}
}  // namespace

void AnimatorStatePreview::PlayState(const std::string& stateName) {
    // A false result is raised as an error, so a misspelt state name does not pass unnoticed.
    if (!Previewed(targetAnimator, stateName).Play(stateName))
        throw engine::ContentError("AnimatorStatePreview: the animator has no state \"" + stateName + "\"");
}

void AnimatorStatePreview::CrossState(const std::string& stateName, float transitionDuration) {
    if (!Previewed(targetAnimator, stateName).CrossFade(stateName, transitionDuration))
        throw engine::ContentError("AnimatorStatePreview: the animator has no state \"" + stateName + "\"");
}

// A backslash counts only when the text has no slash: "a/b\c" gives "b\c". A text without either
// is returned whole, and one ending in a slash gives an empty name.
std::string AnimatorStatePreview::GetFileName(const std::string& source) {
    auto slash = source.rfind('/');
    if (slash != std::string::npos) return source.substr(slash + 1);
    auto backslash = source.rfind('\\');
    if (backslash != std::string::npos) return source.substr(backslash + 1);
    return source;
}

void AnimatorStatePreview::Describe(engine::Type<AnimatorStatePreview>& type) {
    using A = AnimatorStatePreview;
    type.Field("targetAnimator", &A::targetAnimator)
        .Field("stateList", &A::stateList)
        .Field("animationClips", &A::animationClips)
        .Field("crossfadeTime", &A::crossfadeTime)
        .Method("PlayState", &A::PlayState)
        .Method("CrossState", &A::CrossState)
        .Method("GetFileName", &A::GetFileName);
}

void SetParent::Init() { GetTransform().SetParent(nullptr, true); }

void Snow::Describe(engine::Type<Snow>& type) {
    type.Field("Blizzard", &Snow::Blizzard).Field("FastSnow", &Snow::FastSnow).Field("FluffySnow", &Snow::FluffySnow);
}

// Switches on the given effect and the others off, so at most one of different effects shows. Null
// matches none and hides them all; unset effects are skipped.
void Snow::Show(engine::SceneObject* effect) {
    for (auto* o : {Blizzard.Get(), FastSnow.Get(), FluffySnow.Get()})
        if (o) o->SetActive(o == effect);
}

// Starts with all effects hidden, whatever state the scene stored them in.
void Snow::Start() { Show(nullptr); }

void Snow::OnOverlay() {
    namespace ov = engine::overlay;
    ov::PixelRect screen = ov::FullScreen();
    // Sizes follow the screen height, with a lower limit of 28 pixels for a button. At a height of
    // 1000, h is 70, w is 294 and gap is 17.5.
    float h = std::max(28.0f, screen.max.y * 0.07f), w = h * 4.2f, gap = h * 0.25f;
    auto row = [&](int i) {
        // Rows run downwards from the top edge, with y growing upwards: at that height row 0 has
        // its top at 982.5 and row 1 at 895.
        float top = screen.max.y - gap - static_cast<float>(i) * (h + gap);
        return ov::PixelRect{{gap, top - h}, {gap + w, top}};
    };
    // Buttons are drawn and tested in the same call. Pressing one whose effect is unset passes
    // null and so hides the others, just as "Close" does.
    if (ov::Button(row(0), "Blizzard")) Show(Blizzard.Get());
    if (ov::Button(row(1), "FastSnow")) Show(FastSnow.Get());
    if (ov::Button(row(2), "FluffySnow")) Show(FluffySnow.Get());
    if (ov::Button(row(3), "Close")) Show(nullptr);
}

void Ctrl::Describe(engine::Type<Ctrl>& type) { type.Field("speed", &Ctrl::speed).Field("target", &Ctrl::target); }

void Ctrl::Start() {
    // Gives the body a starting speed of 10 along x, once; an object without a Rigidbody is left
    // as it is.
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity({10, 0, 0});
}

void triggrttrrtrt::OnTriggerEnter(engine::Collider&) { engine::LogInfo("hhhhhh"); }
