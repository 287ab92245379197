/*
 * These components place, turn or scale a transform from another transform, or from the car the
 * game rules name as the player's. Their Describe functions register members by name, and the
 * per-frame methods then read the source afresh, so nothing is smoothed between frames. A missing
 * target leaves the transform as it was, while the car arrow with no car to mark shrinks to zero
 * scale. FixToTarget works in AfterUpdate and so picks up movement made during Update; the others
 * work in Update.
 */
#include "gameplay/world/transform_followers.h"

#include "engine/scene/engine.h"
#include "gameplay/level/car_park_game_rule.h"
#include "services/vehicle/vehicle_drive.h"

void TransformTrack::Describe(engine::Type<TransformTrack>& type) {
    type.State("tempValue", &TransformTrack::tempValue)
        .Field("targetTrackPositionTransform", &TransformTrack::targetTrackPositionTransform)
        .Field("currentPositionTransform", &TransformTrack::currentPositionTransform)
        .State("targetPositionValue", &TransformTrack::targetPositionValue)
        .Field("trackPositionFlag", &TransformTrack::trackPositionFlag)
        .Field("trackPositionUseLocalSpace", &TransformTrack::trackPositionUseLocalSpace)
        .Field("targetTrackRotationTransform", &TransformTrack::targetTrackRotationTransform)
        .Field("currentRotationTransform", &TransformTrack::currentRotationTransform)
        .State("targetRotaitionValue", &TransformTrack::targetRotaitionValue)
        .Field("trackRotationFlag", &TransformTrack::trackRotationFlag)
        .Field("trackRotationUseLocalSpace", &TransformTrack::trackRotationUseLocalSpace)
        .Method("Reset", &TransformTrack::Reset);
}

// Update skips a half whose receiver is empty, so this gives both halves something to move.
void TransformTrack::Reset() {
    currentPositionTransform = &GetTransform();
    currentRotationTransform = &GetTransform();
}

void TransformTrack::Update() {
    if (targetTrackPositionTransform && currentPositionTransform) {
        // The flag picks the space for reading and for writing alike. With local space, objects
        // under different parents share local values, not world positions.
        const bool local = trackPositionUseLocalSpace;
        tempValue = local ? targetTrackPositionTransform->LocalPosition() : targetTrackPositionTransform->Position();
        // A target at (4, 2, -3) with flag (1, 0, -1) gives (4, 0, 3): the zero axis is written as
        // 0, not left alone.
        targetPositionValue = tempValue * trackPositionFlag;
        if (local)
            currentPositionTransform->SetLocalPosition(targetPositionValue);
        else
            currentPositionTransform->SetPosition(targetPositionValue);
    }
    if (targetTrackRotationTransform && currentRotationTransform) {
        const bool local = trackRotationUseLocalSpace;
        // tempValue is shared scratch, so after a frame that runs both halves it holds angles, not
        // a position.
        tempValue =
            local ? targetTrackRotationTransform->LocalEulerAngles() : targetTrackRotationTransform->EulerAngles();
        targetRotaitionValue = tempValue * trackRotationFlag;
        if (local)
            currentRotationTransform->SetLocalEulerAngles(targetRotaitionValue);
        else
            currentRotationTransform->SetEulerAngles(targetRotaitionValue);
    }
}

void FixToTarget::Describe(engine::Type<FixToTarget>& type) { type.Field("target", &FixToTarget::target); }

void FixToTarget::AfterUpdate() {
    if (!target) return;
    auto& own = GetTransform();
    own.SetPosition(target->Position());
    // Only the forward direction is passed on, so the target's roll about that direction is not
    // copied.
    own.SetRotation(engine::LookRotation(target->Forward()));
}

void RotateFollow::Describe(engine::Type<RotateFollow>& type) { type.Field("target", &RotateFollow::target); }

void RotateFollow::Update() {
    // The target's world pitch becomes a local pitch, and the object's own local yaw and roll are
    // overwritten with 0. Its heading therefore comes from its parent.
    if (target) GetTransform().SetLocalEulerAngles({target->EulerAngles().x, 0, 0});
}

void AxisForward::Describe(engine::Type<AxisForward>& type) {
    type.Field("targetTransform", &AxisForward::targetTransform).Field("rotationAdjust", &AxisForward::rotationAdjust);
}

void AxisForward::Update() {
    if (!targetTransform) return;
    auto& own = GetTransform();
    // LookAt must come before Rotate: it rebuilds the rotation each frame, so an adjust of 90
    // stays a 90 degree twist instead of adding up.
    own.LookAt(targetTransform->Position(), Object().Root()->GetTransform().Up());
    own.Rotate({0, 0, rotationAdjust});
}

void PlayUserCarArrow::Describe(engine::Type<PlayUserCarArrow>& type) {
    type.Field("HightOffect", &PlayUserCarArrow::HightOffect).Field("DefualeSize", &PlayUserCarArrow::DefualeSize);
}

// Takes the scale before Update can first set it to zero; this replaces any authored DefualeSize.
void PlayUserCarArrow::Start() { DefualeSize = GetTransform().LocalScale(); }

void PlayUserCarArrow::Update() {
    auto& own = GetTransform();
    auto* rules = CarParkGameRule::single->Get();
    vehicle::VehicleDrive* car = rules ? rules->userCar.Get() : nullptr;
    // Hiding by scale keeps the object active, so Update goes on running and can show the arrow
    // again.
    if (!car || car == rules->userTruck.Get()) {
        own.SetLocalScale(engine::Vec3(0));
        return;
    }
    own.SetLocalScale(DefualeSize);
    // The offset follows the engine's up, not the car's, so a tilted car does not swing the arrow
    // sideways. The position is set before LookAt, which aims from it.
    own.SetPosition(car->GetTransform().Position() + engine::kUp * HightOffect);
    if (auto* camera = GetEngine().FindWithTag("MainCamera")) own.LookAt(camera->GetTransform().Position());
}
