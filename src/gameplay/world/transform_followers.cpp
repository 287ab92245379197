#include "gameplay/world/transform_followers.h"

#include "engine/scene/engine.h"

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

void TransformTrack::Reset() {
    currentPositionTransform = &GetTransform();
    currentRotationTransform = &GetTransform();
}

void TransformTrack::Update() {
    if (targetTrackPositionTransform && currentPositionTransform) {
        const bool local = trackPositionUseLocalSpace;
        tempValue = local ? targetTrackPositionTransform->LocalPosition() : targetTrackPositionTransform->Position();
        targetPositionValue = tempValue * trackPositionFlag;
        if (local)
            currentPositionTransform->SetLocalPosition(targetPositionValue);
        else
            currentPositionTransform->SetPosition(targetPositionValue);
    }
    if (targetTrackRotationTransform && currentRotationTransform) {
        const bool local = trackRotationUseLocalSpace;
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
    own.SetRotation(engine::LookRotation(target->Forward()));
}

void RotateFollow::Describe(engine::Type<RotateFollow>& type) { type.Field("target", &RotateFollow::target); }

void RotateFollow::Update() {
    if (target) GetTransform().SetLocalEulerAngles({target->EulerAngles().x, 0, 0});
}

void AxisForward::Describe(engine::Type<AxisForward>& type) {
    type.Field("targetTransform", &AxisForward::targetTransform).Field("rotationAdjust", &AxisForward::rotationAdjust);
}

void AxisForward::Update() {
    if (!targetTransform) return;
    auto& own = GetTransform();
    own.LookAt(targetTransform->Position(), Object().Root()->GetTransform().Up());
    own.Rotate({0, 0, rotationAdjust});
}
