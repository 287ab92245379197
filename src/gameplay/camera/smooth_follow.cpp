/*
 * Carries a camera rig that trails a target: a pivot takes the target's position and rotation, and
 * a child transform named AnchorPoint holds the camera behind it. A view change copies a named set
 * into nowFollowData, and Step then works on that copy, easing wantAngle and wantPosition and
 * moving the pivot and anchor. DetectWall ends a step by changing the distance that the next step
 * uses. Update also measures the target's speed, which feeds the jump tilt and the reverse view.
 * SmoothFollowCarBack listens for view changes and asks the rig for the reverse set or the one
 * before it.
 */
#include "gameplay/camera/smooth_follow.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "gameplay/level/car_park_game_rule.h"
#include "services/tween/tween.h"
#include "shell/scene_changes.h"

using engine::Vec3;

namespace {

/// Angle interpolation over the shorter arc, fraction clamped to 0..1.
float LerpAngle(float from, float to, float t) { return from + engine::DeltaAngle(from, to) * engine::Clamp01(t); }

/// Rate used for an axis that holds an absolute angle.
constexpr float kHoldAngleRate = 3;
/// Rate of the jump tilt.
constexpr float kJumpTiltRate = 5;
/// Camera steps that settle a snapped view.
constexpr int kSnapSteps = 3;
/// How far short of a wall the camera stops, and the nearest it comes to its target, in metres.
constexpr float kWallGap = 1.0f;
// With the gap of 1 this floor takes over for any hit nearer than 5 m: a wall at 7 gives 6, a wall
// at 3 gives 4 rather than 2.
constexpr float kWallNearest = 4.0f;

}  // namespace

// The strings are the registered names and stand apart from the C++ identifiers, so renaming a
// member leaves its registered name as it was.
void SmoothFollowData::Describe(engine::Type<SmoothFollowData>& type) {
    type.Field("name", &SmoothFollowData::name)
        .Field("motionType", &SmoothFollowData::motionType)
        .Field("distance", &SmoothFollowData::distance)
        .Field("distanceDamping", &SmoothFollowData::distanceDamping)
        .Field("rotationVec3Damping", &SmoothFollowData::rotationVec3Damping)
        .Field("singleRotationDamping", &SmoothFollowData::singleRotationDamping)
        .Field("usePositionDamping", &SmoothFollowData::usePositionDamping)
        .Field("positionDamping", &SmoothFollowData::positionDamping)
        .Field("useJumpRoateEffect", &SmoothFollowData::useJumpRoateEffect)
        .Field("useShake", &SmoothFollowData::useShake)
        .Field("useLineRotate", &SmoothFollowData::useLineRotate)
        .Field("useLineMove", &SmoothFollowData::useLineMove)
        .Field("rotateSpeed", &SmoothFollowData::rotateSpeed)
        .Field("lineMoveSpeed", &SmoothFollowData::lineMoveSpeed)
        .Field("jumpRotateValue", &SmoothFollowData::jumpRotateValue)
        .Field("jumpMaxAngle", &SmoothFollowData::jumpMaxAngle)
        .Field("jumpMinAngle", &SmoothFollowData::jumpMinAngle)
        .Field("angleOffset", &SmoothFollowData::angleOffset)
        .Field("positionOffset", &SmoothFollowData::positionOffset)
        .Field("isDetectWall", &SmoothFollowData::isDetectWall)
        .Field("cullLayer", &SmoothFollowData::cullLayer);
}

// ---- Switching ----

void SmoothFollow::ChangeCameraByName(const std::string& name, bool smooth) {
    // An unknown name gives a null set, which GetCameraValue logs and drops, so the current view
    // stays.
    engine::LogInfo("改变视角->:" + name);
    GetCameraValue(ReturnCamera(name), smooth);
}

// The set is copied now and applied later, so changes to cameraList during the fade do not reach
// it. The fade runs even for an unknown name; the view is then the same after it. "FadeChange" is
// passed as text and has to match the name registered in Describe.
void SmoothFollow::ChangeCameraByNameWithFade(const std::string& name, float fadeTime, float keepTime) {
    const SmoothFollowData* found = ReturnCamera(name);
    sfdsave = found ? std::optional<SmoothFollowData>(*found) : std::nullopt;
    FadeEffect::DoFade(fadeTime, &Object(), "FadeChange", keepTime);
}

// An empty sfdsave is passed on as null, so an unknown name is logged here as in a direct change.
// The change is a snap, with no easing left to see when the picture returns.
void SmoothFollow::FadeChange() {
    if (sfdsave) {
        SmoothFollowData chosen = *sfdsave;
        GetCameraValue(&chosen, false);
    } else {
        GetCameraValue(nullptr, false);
    }
}

// Gives the first match when names repeat. The pointer leads into cameraList and dangles once that
// vector is resized or reassigned, so callers copy the set rather than keep it.
const SmoothFollowData* SmoothFollow::ReturnCamera(const std::string& name) const {
    for (const auto& d : cameraList)
        if (d.name == name) return &d;
    return nullptr;
}

void SmoothFollow::GetCameraValue(const SmoothFollowData* data, bool smooth) {
    // Leaving here keeps nextTarget pending, so a failed change does not use up the target meant
    // for the next one.
    if (!data) {
        engine::LogInfo("没有这个名字的摄像头.");
        return;
    }
    // The rig works on a copy because steps write to it: DetectWall changes distance, and the line
    // motions move the offsets. The entry in cameraList keeps its starting values, and oldDistance
    // keeps the full distance to return to when no wall is in the way.
    nowFollowData = data->Copy();
    oldDistance = nowFollowData->distance;
    if (!smooth) {
        // One pass is not enough: the first may do no more than find AnchorPoint, and DetectWall
        // sets the distance at the end of a pass, so a later pass has to place the camera at it.
        for (int i = 0; i < kSnapSteps; ++i) UpdateCamera(true);
        // The easing state is taken from the snapped pose. Otherwise the next ordinary step would
        // start from the old angle and position, and the camera would glide back through the move
        // just skipped.
        wantAngle = GetTransform().EulerAngles();
        if (engine::Transform* anchor = GetTransform().Find("AnchorPoint")) wantPosition = anchor->LocalPosition();
    }
    // The pending target takes over before the listeners run, so they are handed the new one.
    if (nextTarget) {
        target = nextTarget;
        nextTarget.Reset();
    }
    // Runs over a copy of the list, so a listener may add or remove listeners without breaking the
    // loop.
    for (auto& e : std::vector<SmoothFollowEvent>(OnChangeCamera)) e(target.Get(), *nowFollowData);
}

// Replaces all entries of that name, where ReturnCamera finds the first. The active view has its
// own copy and shows the new values after the next change to that set.
void SmoothFollow::FreashCameraData(const std::string& name, const SmoothFollowData& data) {
    for (auto& d : cameraList)
        if (d.name == name) d = data;
}

// The pivot is not snapped; the following steps bring it to the new target by the active set's
// damping. Listeners need a set as their second argument, so without an active one they are not
// called.
void SmoothFollow::ChangeTargetNow(engine::Transform* t) {
    target = engine::Ref<engine::Transform>(t);
    if (nowFollowData)
        for (auto& e : std::vector<SmoothFollowEvent>(OnChangeTarget)) e(t, *nowFollowData);
}

// The target waits for the next successful view change; a second call before then replaces the
// first.
void SmoothFollow::ChangeTargetAtNext(engine::Transform* t) { nextTarget = engine::Ref<engine::Transform>(t); }

// ---- The camera step ----

float SmoothFollow::DeltaFor(bool physicsPass) const {
    auto& clock = GetEngine().GetClock();
    // A physics pass advances by the fixed step whatever the frame time is, so the damping there
    // does not vary with the frame rate.
    return physicsPass ? engine::Clock::kPhysicsStep : clock.DeltaTime();
}

void SmoothFollow::UpdateCamera(bool ignoreTimedeltaTime) { Step(ignoreTimedeltaTime, DeltaFor(inPhysicsPass_)); }

void SmoothFollow::Step(bool snap, float dt) {
    engine::Transform* t = target.Get();
    if (!t || !nowFollowData) return;
    SmoothFollowData& d = *nowFollowData;
    Vec3 targetAngles = t->EulerAngles();
    if (d.motionType == CameraMotionType::Axle3LerpMode) {
        // An axis with zero damping does not follow the target: it eases to angleOffset as an
        // absolute angle. With an offset of 15, a start of 0 and dt 0.02, the fraction is 3 * 0.02
        // = 0.06 and the first step gives 0.9 degrees.
        for (int axis = 0; axis < 3; ++axis) {
            float damping = d.rotationVec3Damping[axis];
            float goal = damping != 0 ? targetAngles[axis] + d.angleOffset[axis] : d.angleOffset[axis];
            float rate = damping != 0 ? damping : kHoldAngleRate;
            wantAngle[axis] = LerpAngle(wantAngle[axis], goal, rate * dt);
        }
    }
    // With the default factor 1 and limits of -20 and 20, a vertical speed of 30 gives a goal of
    // 20. A set without the effect has goal 0, so a tilt left from the previous view fades out.
    // std::clamp needs jumpMinAngle to be no greater than jumpMaxAngle.
    float tiltGoal =
        d.useJumpRoateEffect ? std::clamp(d.jumpRotateValue * targetSpeed.y, d.jumpMinAngle, d.jumpMaxAngle) : 0;
    jumpangleOffset = engine::Lerp(jumpangleOffset, tiltGoal, kJumpTiltRate * dt);
    // Turns all axes together along one arc at one rate. The offset is multiplied in as a
    // rotation, so it applies in the target's own frame instead of being added angle by angle. The
    // clamp stops a long frame from turning past the goal.
    if (d.motionType == CameraMotionType::AxleSingleLerpMode) {
        engine::Quat from = engine::EulerToQuat(wantAngle);
        engine::Quat to = engine::EulerToQuat(targetAngles) * engine::EulerToQuat(d.angleOffset);
        wantAngle = engine::QuatToEuler(glm::slerp(from, to, engine::Clamp01(d.singleRotationDamping * dt)));
    }
    // The anchor's goal in pivot space: distance 10 with offset (0, 3, 0) gives (0, 3, -10). At
    // damping 5 and dt 0.02 a step covers a tenth of what is left.
    Vec3 rest = Vec3(0, 0, -d.distance) + d.positionOffset;
    wantPosition = engine::Lerp(wantPosition, rest, d.distanceDamping * dt);
    // A wall drawing the camera in does so at once, or the camera would stand in it until the
    // damping brought it out; going back out stays smooth.
    if (d.isDetectWall && wantPosition.z < rest.z) wantPosition.z = rest.z;
    // While no anchor is known the lookup is repeated at each step, and a step that finds it
    // leaves placing it to the next one.
    if (AnchorPoint) {
        AnchorPoint->SetLocalPosition(snap ? rest : wantPosition);
    } else {
        AnchorPoint = engine::Ref<engine::Transform>(GetTransform().Find("AnchorPoint"));
    }
    // These add up in the working copy for as long as the view lasts; changing to a set from
    // cameraList starts again from its stored offsets. Snap passes skip them, so settling a view
    // does not advance its motion.
    if (!snap && d.useLineRotate) d.angleOffset += d.rotateSpeed * dt;
    if (!snap && d.useLineMove) d.positionOffset += d.lineMoveSpeed * dt;
    engine::Transform& pivot = GetTransform();
    if (snap) {
        pivot.SetRotation(engine::EulerToQuat(targetAngles + d.angleOffset));
        pivot.SetPosition(t->Position());
    } else {
        // The tilt is added to the pose and kept out of wantAngle; stored there, it would add to
        // itself step after step.
        pivot.SetRotation(engine::EulerToQuat(wantAngle + Vec3(jumpangleOffset, 0, 0)));
        FixPosition(t->Position(), dt);
    }
    // Has to come after the pivot is placed, since the wall line is built from the pivot's new
    // position and rotation.
    DetectWall();
}

void SmoothFollow::FixPosition(const Vec3& position, float dt) {
    engine::Transform& pivot = GetTransform();
    const SmoothFollowData& d = *nowFollowData;
    if (!d.usePositionDamping) {
        pivot.SetPosition(position);
        return;
    }
    // The pivot's lag is measured in the target's own axes and shrunk towards zero. Damping 0 on
    // an axis means no lag there. With damping 5 and dt 0.02, a pivot 1 behind on z ends 0.9
    // behind. Step has already checked that target is set.
    engine::Transform& t = *target;
    Vec3 local = t.InverseTransformPoint(pivot.Position());
    for (int axis = 0; axis < 3; ++axis)
        local[axis] = d.positionDamping[axis] == 0 ? 0 : engine::Lerp(local[axis], 0.0f, d.positionDamping[axis] * dt);
    pivot.SetPosition(t.TransformPoint(local));
}

void SmoothFollow::DetectWall() {
    if (!nowFollowData || !nowFollowData->isDetectWall || !AnchorPoint) return;
    // The line runs to where the camera stands at the set's own distance, not to where a wall
    // has already drawn it in: measured to the drawn-in camera the line is clear, the camera goes
    // back out, meets the wall again and pumps to and fro. It stops a little short of the wall,
    // whose face would otherwise fill the near edge of the view.
    engine::Transform& pivot = GetTransform();
    Vec3 from = pivot.Position();
    Vec3 to = pivot.TransformPoint(Vec3(0, 0, -oldDistance) + nowFollowData->positionOffset);
    Vec3 line = to - from;
    float length = glm::length(line);
    engine::RaycastHit hit;
    auto* physics = GetEngine().TryGet<engine::Physics>();
    // The length test comes first because the direction is found by dividing by it. With no
    // physics or no hit, the set's own distance is restored.
    if (physics && length > 0 &&
        physics->RaycastAsStepped(from, line / length, hit, length, static_cast<uint32_t>(nowFollowData->cullLayer)))
        nowFollowData->distance = std::max(kWallNearest, hit.distance - kWallGap);
    else
        nowFollowData->distance = oldDistance;
}

// Does nothing while a shake is running or when the active set does not allow one. It moves the
// camera object below the anchor, as Step rewrites the anchor's own position and would wipe out
// the shake.
void SmoothFollow::ShakeCamera(float duration, float strength, int vibrato, float randmness, bool snapping) {
    (void)snapping;  // Shakes move continuously; there is no grid to snap to.
    if (isShaking || !nowFollowData || !nowFollowData->useShake || !AnchorPoint) return;
    engine::SceneObject* camera = nullptr;
    for (engine::Component* c : AnchorPoint->Object().GetComponentsInChildren<engine::Component>(true)) {
        if (c->GetType().Name() == "Camera") {
            camera = &c->Object();
            break;
        }
    }
    if (!camera) return;
    isShaking = true;
    engine::Ref<engine::Transform> cam(&camera->GetTransform());
    engine::Ref<SmoothFollow> self(this);
    // The callback holds Refs and tests them, because the camera or the rig may be gone when the
    // tween ends. The camera is put back to local zero, so it has to rest at the anchor's origin.
    tween::Service::Get().ShakePosition(*cam, duration, Vec3(strength), vibrato, randmness).OnComplete([cam, self] {
        if (cam) cam->SetLocalPosition(Vec3(0));
        if (self) self->isShaking = false;
    });
}

// ---- Engine passes ----

void SmoothFollow::Start() {
    // GetCameraValue overwrites nowFollowData, so it is given a separate copy. Going through it
    // also fills oldDistance and tells the listeners about the first view.
    if (nowFollowData) {
        SmoothFollowData start = *nowFollowData;
        GetCameraValue(&start, false);
    }
}

void SmoothFollow::Update() {
    // The step runs before the speed is measured, so in this mode the tilt uses the speed from the
    // previous measurement.
    if (updateType == SmoothFollowUpdateType::EachFrame) Step(false, DeltaFor(false));
    float dt = GetEngine().GetClock().DeltaTime();
    // A zero frame time would divide by zero, so such frames are left out and the next one
    // measures from the older position.
    if (dt > 0 && target) {
        Vec3 p = target->Position();
        // A new target (the cab's eye point after the chase point, another vehicle) is a jump,
        // not a speed: measuring across it would read as driving and wake the reverse view.
        if (measuredTarget_.Get() == target.Get()) targetSpeed = (p - oldSpeed) / dt;
        // Both are stored together: oldSpeed holds a position, not a speed, and means something
        // only for the target it was read from. A move of 0.5 m in 0.02 s gives 25 m/s.
        measuredTarget_ = target;
        oldSpeed = p;
    }
}

void SmoothFollow::AfterUpdate() {
    if (updateType == SmoothFollowUpdateType::AfterUpdate) Step(false, DeltaFor(false));
}

void SmoothFollow::PhysicsUpdate() {
    if (updateType != SmoothFollowUpdateType::PhysicsStep) return;
    // Tells UpdateCamera to use the fixed step if it is called during this pass.
    inPhysicsPass_ = true;
    Step(false, DeltaFor(true));
    inPhysicsPass_ = false;
}

void SmoothFollow::Describe(engine::Type<SmoothFollow>& type) {
    type.Field("updateType", &SmoothFollow::updateType)
        .Field("target", &SmoothFollow::target)
        .Field("nowFollowData", &SmoothFollow::nowFollowData)
        .Field("cameraList", &SmoothFollow::cameraList)
        .State("wantAngle", &SmoothFollow::wantAngle)
        .State("wantPosition", &SmoothFollow::wantPosition)
        .State("jumpangleOffset", &SmoothFollow::jumpangleOffset)
        .Field("AnchorPoint", &SmoothFollow::AnchorPoint)
        .State("sfdsave", &SmoothFollow::sfdsave)
        .State("oldSpeed", &SmoothFollow::oldSpeed)
        .State("targetSpeed", &SmoothFollow::targetSpeed)
        .State("nextTarget", &SmoothFollow::nextTarget)
        .State("oldDistance", &SmoothFollow::oldDistance)
        .State("isShaking", &SmoothFollow::isShaking)
        .Method("ChangeCameraByName", &SmoothFollow::ChangeCameraByName)
        .Method("UpdateCamera", &SmoothFollow::UpdateCamera)
        .Method("ChangeCameraByNameWithFade", &SmoothFollow::ChangeCameraByNameWithFade)
        .Method("FadeChange", &SmoothFollow::FadeChange)
        .Method("ShakeCamera", &SmoothFollow::ShakeCamera);
}

// ---- Reverse view ----

void SmoothFollowCarBack::OnCreate() {
    smoothFollowCamera = engine::Ref<SmoothFollow>(GetComponent<SmoothFollow>());
    if (smoothFollowCamera) {
        engine::Ref<SmoothFollowCarBack> self(this);
        // The listener stays in the rig's list, so it holds a Ref and checks it in case this
        // component is destroyed first. The reverse set's own name is not stored, which leaves
        // lastname as the view to go back to.
        smoothFollowCamera->OnChangeCamera.push_back([self](engine::Transform* t, const SmoothFollowData& d) {
            if (!self) return;
            if (d.name != self->cameraName) self->lastname = d.name;
            self->target = engine::Ref<engine::Transform>(t);
        });
    }
    // Started by name, so the text must match the registered method. It takes over the rig's
    // target even if no view change has delivered one.
    Invoke("Init", 0.1f);
}

void SmoothFollowCarBack::Init() {
    if (smoothFollowCamera) target = smoothFollowCamera->target;
}

bool SmoothFollowCarBack::InList(const std::string& name) const {
    return std::find(useCameraList.begin(), useCameraList.end(), name) != useCameraList.end();
}

void SmoothFollowCarBack::Update() {
    SmoothFollow* rig = smoothFollowCamera.Get();
    if (!rig) return;
    // Read afresh at each use, because a switch earlier in Update changes the active set.
    auto activeName = [&] { return rig->nowFollowData ? rig->nowFollowData->name : std::string(); };
    if (engine::Transform* t = target.Get()) {
        // In the target's own axes negative z is backwards. Reversing faster than 4 opens the
        // reverse view and driving forwards faster than 2 closes it; the band between changes
        // nothing, so the view does not flicker around standstill. At z = -5 it opens, and it
        // stays open at 0.
        Vec3 v = t->InverseTransformDirection(rig->targetSpeed);
        if (v.z < -4 && activeName() != cameraName && InList(lastname))
            rig->ChangeCameraByName(cameraName, true);
        else if (v.z > 2 && activeName() == cameraName)
            rig->ChangeCameraByName(lastname, true);
    }
    // Also runs without a target: a reverse view entered from a set outside useCameraList is sent
    // back to that set.
    if (activeName() == cameraName && !InList(lastname)) rig->ChangeCameraByName(lastname, true);
}

void SmoothFollowCarBack::Describe(engine::Type<SmoothFollowCarBack>& type) {
    type.Field("smoothFollowCamera", &SmoothFollowCarBack::smoothFollowCamera)
        .Field("cameraName", &SmoothFollowCarBack::cameraName)
        .Field("useCameraList", &SmoothFollowCarBack::useCameraList)
        .Field("target", &SmoothFollowCarBack::target)
        .State("lastname", &SmoothFollowCarBack::lastname)
        .Method("Init", &SmoothFollowCarBack::Init);
}

void CarBackCameraDeal::Describe(engine::Type<CarBackCameraDeal>& type) {
    type.State("smoothFollow", &CarBackCameraDeal::smoothFollow).Field("useAngel", &CarBackCameraDeal::useAngel);
}

void CarCameraButton::Describe(engine::Type<CarCameraButton>& type) {
    type.Field("cameraName", &CarCameraButton::cameraName);
}

void CameraSpcData::Describe(engine::Type<CameraSpcData>& type) { type.Field("list", &CameraSpcData::list); }

void CameraSpcData::OnCreate() {
    // Falls back to a scene search when the shared reference holds no rules object. The list is
    // copied and replaces the one the rules had; with no rules found, nothing happens.
    CarParkGameRule* rules = CarParkGameRule::single->Get();
    if (!rules) rules = GetEngine().FindObjectOfType<CarParkGameRule>();
    if (rules) rules->cameraList = list;
}
