#pragma once

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

/// Copies another transform's position and rotation each frame, axis by axis: a flag of 1
/// copies the axis, 0 pins it to 0 and -1 mirrors it.
class TransformTrack : public engine::Component {
public:
    engine::Vec3 tempValue{0};
    engine::Ref<engine::Transform> targetTrackPositionTransform;
    engine::Ref<engine::Transform> currentPositionTransform;
    engine::Vec3 targetPositionValue{0};
    engine::Vec3 trackPositionFlag{1};
    bool trackPositionUseLocalSpace = false;
    engine::Ref<engine::Transform> targetTrackRotationTransform;
    engine::Ref<engine::Transform> currentRotationTransform;
    engine::Vec3 targetRotaitionValue{0};
    engine::Vec3 trackRotationFlag{1};
    bool trackRotationUseLocalSpace = false;

    /// Authoring: both receivers become this object's own transform.
    void Reset();

    static void Describe(engine::Type<TransformTrack>& type);

private:
    void Update() override;
};

/// Holds its object on the target, facing the target's way, after everything else has moved.
class FixToTarget : public engine::Component {
public:
    engine::Ref<engine::Transform> target;

    static void Describe(engine::Type<FixToTarget>& type);

private:
    void AfterUpdate() override;
};

/// Pitches its object with the target, for parts that follow a slope but not a turn.
class RotateFollow : public engine::Component {
public:
    engine::Ref<engine::Transform> target;

    static void Describe(engine::Type<RotateFollow>& type);

private:
    void Update() override;
};

/// Aims its object at a target, upright to its root object, with a twist about the aim.
class AxisForward : public engine::Component {
public:
    engine::Ref<engine::Transform> targetTransform;
    float rotationAdjust = 0;  ///< Degrees about the own forward axis.

    static void Describe(engine::Type<AxisForward>& type);

private:
    void Update() override;
};

/// The marker over the small car the player drives, facing the camera; hidden in the truck.
class PlayUserCarArrow : public engine::Component {
public:
    float HightOffect = 3;  ///< Metres above the car.
    engine::Vec3 DefualeSize{1};

    static void Describe(engine::Type<PlayUserCarArrow>& type);

private:
    void Start() override;
    void Update() override;
};
