#include "tools/layout_helpers.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/rigidbody.h"
#include "engine/widgets/overlay.h"

#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"

using engine::Vec3;

float SnapTransformValue::snapFloat(float value, float unit) {
    if (unit <= 0) return value;
    float a = std::trunc(value / unit) * unit;
    if (value - a > unit / 2) a += unit;
    return value - a < -unit / 2 ? a - unit : a;
}

Vec3 SnapTransformValue::snapVector3(Vec3 v, Vec3 unit) {
    return {snapFloat(v.x, unit.x), snapFloat(v.y, unit.y), snapFloat(v.z, unit.z)};
}

void SnapTransformValue::SnapLocalPosition() {
    GetTransform().SetLocalPosition(snapVector3(GetTransform().LocalPosition(), localPositionSnapUnit));
}

void SnapTransformValue::SnapLocalRotaiton() {
    Vec3 e = GetTransform().LocalEulerAngles();
    for (int i = 0; i < 3; ++i) {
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

void AnchorLocalPosition::SetToAnchorPositionWithoutChangeChildren() {
    auto& t = GetTransform();
    Vec3 before = t.Position();
    t.SetLocalPosition(t.LocalPosition() * anchorValue);
    Vec3 d = t.Position() - before;
    for (size_t i = 0; i < t.ChildCount(); ++i) t.Child(i).SetPosition(t.Child(i).Position() - d);
}

void AnchorLocalPosition::Describe(engine::Type<AnchorLocalPosition>& type) {
    type.Field("anchorValue", &AnchorLocalPosition::anchorValue)
        .Method("SetToAnchorPositionWithoutChangeChildren",
                &AnchorLocalPosition::SetToAnchorPositionWithoutChangeChildren);
}

bool GridSetPosition::CheckNeedSortPosition() const {
    if (!targetRoot) return false;
    return startPosition != oldStartPosition || offset != oldOffset || columnCount != oldcolumnCount ||
           rowCount != oldRowCount || static_cast<int>(targetRoot->ChildCount()) != oldChildCount;
}

void GridSetPosition::SortPosition() {
    if (!targetRoot) return;
    oldStartPosition = startPosition;
    oldOffset = offset;
    oldcolumnCount = columnCount;
    oldRowCount = rowCount;
    oldChildCount = static_cast<int>(targetRoot->ChildCount());
    long long c = columnCount, n = static_cast<long long>(columnCount) * rowCount;
    // A remainder by 0 gives i, a quotient by 0 gives 0.
    auto mod = [](long long a, long long b) { return b == 0 ? a : a % b; };
    auto div = [](long long a, long long b) { return b == 0 ? 0 : a / b; };
    for (size_t k = 0; k < targetRoot->ChildCount(); ++k) {
        long long i = static_cast<long long>(k);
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

void SetParent::Init() { GetTransform().SetParent(nullptr, true); }

void Snow::Describe(engine::Type<Snow>& type) {
    type.Field("Blizzard", &Snow::Blizzard).Field("FastSnow", &Snow::FastSnow).Field("FluffySnow", &Snow::FluffySnow);
}

void Snow::Show(engine::SceneObject* effect) {
    for (auto* o : {Blizzard.Get(), FastSnow.Get(), FluffySnow.Get()})
        if (o) o->SetActive(o == effect);
}

void Snow::Start() { Show(nullptr); }

void Snow::OnOverlay() {
    namespace ov = engine::overlay;
    ov::PixelRect screen = ov::FullScreen();
    float h = std::max(28.0f, screen.max.y * 0.07f), w = h * 4.2f, gap = h * 0.25f;
    auto row = [&](int i) {
        float top = screen.max.y - gap - static_cast<float>(i) * (h + gap);
        return ov::PixelRect{{gap, top - h}, {gap + w, top}};
    };
    if (ov::Button(row(0), "Blizzard")) Show(Blizzard.Get());
    if (ov::Button(row(1), "FastSnow")) Show(FastSnow.Get());
    if (ov::Button(row(2), "FluffySnow")) Show(FluffySnow.Get());
    if (ov::Button(row(3), "Close")) Show(nullptr);
}

void Ctrl::Describe(engine::Type<Ctrl>& type) { type.Field("speed", &Ctrl::speed).Field("target", &Ctrl::target); }

void Ctrl::Start() {
    if (auto* body = GetComponent<engine::Rigidbody>()) body->SetVelocity({10, 0, 0});
}

void triggrttrrtrt::OnTriggerEnter(engine::Collider&) { engine::LogInfo("hhhhhh"); }
