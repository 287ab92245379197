#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type.h"

/// Snaps the local position, rotation and scale to grids of units; 0 or less leaves an axis.
class SnapTransformValue : public engine::Component {
public:
    engine::Vec3 localPositionSnapUnit{0};
    engine::Vec3 localRotationSnapUnit{0};
    engine::Vec3 localScaleSnapUnit{0};

    void SnapValue();
    void SnapLocalPosition();
    void SnapLocalRotaiton();
    void SnapLocalScale();
    static engine::Vec3 snapVector3(engine::Vec3 targetValue, engine::Vec3 snapVector3Unit);
    /// The nearest multiple of the unit, an exact half rounding toward zero.
    static float snapFloat(float targetValue, float snapFloatUnit);
    static void Describe(engine::Type<SnapTransformValue>& type);
};

enum class TransformAdjustSpace { World = 0, Self = 1, Local = 2 };
enum class TransformProperties { Position = 0, Rotaition = 1, Scale = 2 };
enum class TransformAdjustCalculation { Addition = 0, multiply = 1 };

namespace engine {
template <>
struct EnumNames<TransformAdjustSpace> {
    static constexpr const char* names[] = {"World", "Self", "Local"};
};
template <>
struct EnumNames<TransformProperties> {
    static constexpr const char* names[] = {"Position", "Rotaition", "Scale"};
};
template <>
struct EnumNames<TransformAdjustCalculation> {
    static constexpr const char* names[] = {"Addition", "multiply"};
};
}  // namespace engine

/// Moves, turns or scales its object by a vector in a chosen space.
class TransformAdjust : public engine::Component {
public:
    TransformAdjustSpace targetSpace = TransformAdjustSpace::Self;
    TransformProperties targetProperties = TransformProperties::Position;
    TransformAdjustCalculation targetCaculation = TransformAdjustCalculation::Addition;
    engine::Vec3 adjustValue{0};

    void Adjust();
    engine::Vec3 GetCurrentValue() const;
    void SetCurrentValue(engine::Vec3 v);
    static void Describe(engine::Type<TransformAdjust>& type);
};

/// Moves its object to a factor of its local position while its children stay where they are.
class AnchorLocalPosition : public engine::Component {
public:
    engine::Vec3 anchorValue{0};

    void SetToAnchorPositionWithoutChangeChildren();
    static void Describe(engine::Type<AnchorLocalPosition>& type);
};

/// Lays the children of a root out on a grid: rows along x, rows after rows along z, layers up y.
class GridSetPosition : public engine::Component {
public:
    engine::Ref<engine::Transform> targetRoot;
    engine::Vec3 startPosition{0};
    engine::Vec3 offset{10, 0, 10};
    int columnCount = 5;
    int rowCount = 5;
    bool executeInEditModeFlag = false;
    engine::Vec3 oldStartPosition{0};
    engine::Vec3 oldOffset{0};
    int oldcolumnCount = 0;
    int oldRowCount = 5;
    int oldChildCount = 0;

    bool CheckNeedSortPosition() const;
    void SortPosition();
    static void Describe(engine::Type<GridSetPosition>& type);
    void Update() override {
        if (executeInEditModeFlag && CheckNeedSortPosition()) SortPosition();
    }
};

/// Detaches its object to the top of the scene when it is created, keeping its world pose.
class SetParent : public engine::Component {
public:
    void Init();
    static void Describe(engine::Type<SetParent>& type) { type.Method("Init", &SetParent::Init); }

private:
    void OnCreate() override { Init(); }
};

/// A test of three snow effects: its overlay buttons switch one on and the others off.
class Snow : public engine::Component {
public:
    engine::Ref<engine::SceneObject> Blizzard, FastSnow, FluffySnow;

    static void Describe(engine::Type<Snow>& type);
    void Start() override;
    void OnOverlay() override;

private:
    void Show(engine::SceneObject* effect);
};

/// A scratch test: sets its body moving along x before its first frame.
class Ctrl : public engine::Component {
public:
    engine::Vec3 speed{0};
    engine::Vec3 target{0};
    static void Describe(engine::Type<Ctrl>& type);
    void Start() override;
};

/// A scratch test: logs when something enters its trigger.
class triggrttrrtrt : public engine::Component {
public:
    static void Describe(engine::Type<triggrttrrtrt>&) {}
    void OnTriggerEnter(engine::Collider& other) override;
};

class TestButton : public engine::Component {
public:
    static void Describe(engine::Type<TestButton>&) {}
};

class Ball : public engine::Component {
public:
    static void Describe(engine::Type<Ball>&) {}
};
