/*
 * Drives a wheeled vehicle from named axes and keeps its visible wheels, engine sound and physics
 * wheels in step. The controller checks its set-up once on creation, and a failed check stops its
 * per-frame and physics work. Each frame it writes torque, brake and steering to the wheel
 * colliders, then poses the wheel models from them; the physics step limits speed and picks the
 * drag. The sound component reads the controller's throttle axis and body. The remaining
 * components copy a collider's pose or values, or restart wheel colliders after the body stops
 * being kinematic.
 */
#include "gameplay/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/input/input.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "services/controls/input_kits.h"
#include "services/tween/tween.h"
#include "shell/time_manager.h"

namespace {

// Reads the virtual-axis service. Initialize and the in-air control look the same names up in
// engine::Input instead, so a name has to be known to both.
float Axis(const std::string& name) { return services::VirtualAxes::Get().GetAxis(name); }

/// Degrees of wheel roll per metre travelled, as the models are drawn.
constexpr float kRollPerMetre = 100;
/// Beyond this angle between heading and travel the wheels roll backwards.
constexpr float kBackwardsAngle = 50;

}  // namespace

void WheelControl::Describe(engine::Type<WheelControl>& type) {
    type.Field("Collider", &WheelControl::Collider)
        .Field("nomralStiffness", &WheelControl::nomralStiffness)
        .Field("fwheelFrinctionCure", &WheelControl::fwheelFrinctionCure)
        .Field("Transform", &WheelControl::Transform)
        .Field("Rotation", &WheelControl::Rotation)
        .Field("SteerAngle", &WheelControl::SteerAngle)
        .Field("Torque", &WheelControl::Torque)
        .Field("HasSteering", &WheelControl::HasSteering)
        .Field("HasTorque", &WheelControl::HasTorque)
        .Field("HasEBrake", &WheelControl::HasEBrake);
}

// ---- VehicleController ----

void VehicleController::OnCreate() {
    rigibody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>());
    // The drag must be saved before the first physics step, which overwrites it on the body.
    if (rigibody) normalDrag = rigibody->drag;
    Initialize();
    if (!initialized_)
        engine::LogError(engine::Format(
            "VehicleController: There were problems initializing {0}. This class will not run.", Object().Name()));
    // Applied even when the checks above failed, since it depends only on the body.
    if (rigibody) rigibody->SetCenterOfMass(CenterOfMass);
}

// Checks the set-up and stores each collider's friction. Errors clear the flag and stop the
// vehicle; warnings only report settings that have no effect together. Call it while the colliders
// carry their normal friction, because the stiffness found now is what the wheels return to after
// braking.
void VehicleController::Initialize() {
    const std::string& name = Object().Name();
    // Assumed good until a check fails. No check sets it back to true, so one error is enough and
    // the later checks still run and report.
    initialized_ = true;
    // Entries past NumWheels are dropped: with NumWheels 4 and six wheels, the first four stay. A
    // negative count trims nothing.
    if (NumWheels >= 0 && Wheels.size() > static_cast<size_t>(NumWheels)) {
        Wheels.resize(static_cast<size_t>(NumWheels));
        Wheels.shrink_to_fit();
    }
    // An empty name means the control is not used. That is allowed, so only names that were given
    // are validated.
    bool throttleGiven = !ThrottleAxisName.empty();
    bool steeringGiven = !SteeringAxisName.empty();
    bool brakeGiven = !EBrakeButtonName.empty();
    auto* input = GetEngine().TryGet<engine::Input>();
    // Without an input system, any name that was given counts as invalid.
    auto valid = [&](const std::string& axis) { return input && input->HasAxis(axis); };
    if (throttleGiven && !valid(ThrottleAxisName)) {
        engine::LogError(engine::Format("VehicleController: {0}'s throttle axis ({1}) is not a valid axis name.", name,
                                        ThrottleAxisName));
        initialized_ = false;
    }
    if (steeringGiven && !valid(SteeringAxisName)) {
        engine::LogError(engine::Format("VehicleController: {0}'s steering axis ({1}) is not a valid axis name.", name,
                                        SteeringAxisName));
        initialized_ = false;
    }
    if (brakeGiven && !valid(EBrakeButtonName)) {
        engine::LogError(engine::Format("VehicleController: {0}'s e-brake button ({1}) is not a valid button name.",
                                        name, EBrakeButtonName));
        initialized_ = false;
    }

    // These become true only for a wheel with both the switch and a non-zero value, and feed the
    // pairing warnings below.
    bool torqueWheels = false, steeringWheels = false;
    // Only the entries that exist are looked at, whatever NumWheels claims.
    size_t count = std::min(Wheels.size(), static_cast<size_t>(std::max(0, NumWheels)));
    for (size_t i = 0; i < count; ++i) {
        WheelControl& w = Wheels[i];
        // Messages count wheels from 1.
        int number = static_cast<int>(i) + 1;
        if (!w.Collider) {
            engine::LogError(
                engine::Format("VehicleController: {0}'s wheel #{1} does not have a wheel collider.", name, number));
            initialized_ = false;
        } else {
            // The stiffness is kept apart from the friction copy because WheelUpdate overwrites
            // the copy's stiffness while braking.
            w.nomralStiffness = w.Collider->forwardFriction.stiffness;
            w.fwheelFrinctionCure = w.Collider->forwardFriction;
        }
        if (w.HasTorque) {
            if (w.Torque == 0) {
                engine::LogWarning(engine::Format(
                    "VehicleController: {0}'s wheel #{1} is set to have torque but no torque value.", name, number));
            } else {
                torqueWheels = true;
            }
        }
        if (w.HasSteering) {
            if (w.SteerAngle == 0) {
                engine::LogWarning(engine::Format(
                    "VehicleController: {0}'s wheel #{1} is set to have steering but no steer angle.", name, number));
            } else {
                steeringWheels = true;
            }
        }
        // Only a warning: the wheel still drives, and AlignWheel skips a wheel without a model.
        if (!w.Transform)
            engine::LogWarning(
                engine::Format("VehicleController: {0}'s wheel #{1} does not have an object.", name, number));
    }

    // The text is itself a format string, with {0} standing for the vehicle's name.
    auto warn = [&](bool when, const char* text) {
        if (when) engine::LogWarning(engine::Format(text, name));
    };
    warn(throttleGiven && !torqueWheels, "VehicleController: {0} has a throttle axis but no wheels with torque.");
    warn(torqueWheels && !throttleGiven, "VehicleController: {0} has wheels with torque but no throttle axis.");
    warn(steeringGiven && !steeringWheels,
         "VehicleController: {0} has a steering axis but no wheels with steering angles.");
    warn(steeringWheels && !steeringGiven,
         "VehicleController: {0} has wheels with steering angles but no steering axis.");
    warn(!brakeGiven && EBrakePower != 0, "VehicleController: {0} has e-brake power but no e-brake button.");
    warn(brakeGiven && EBrakePower == 0, "VehicleController: {0} has an e-brake button but no e-brake power.");
    bool airSpeeds = InAirYawSpeed != 0 || InAirPitchSpeed != 0 || InAirRollSpeed != 0;
    warn(HasInAirControl && !airSpeeds, "VehicleController: {0} has in-air control but has no in-air speeds.");
    warn(airSpeeds && !HasInAirControl, "VehicleController: {0} has in-air speeds but does not have in-air control.");
    warn(LimitHorizontalVelocity && MaxHorizontalVelocity == 0,
         "VehicleController: {0} has a maximum horizontal velocity of 0.");
}

// One touching wheel is enough, so in-air control starts only when every wheel has left the
// ground. With no wheels or colliders the answer is false.
bool VehicleController::OnGround() const {
    for (const auto& w : Wheels)
        if (w.Collider && w.Collider->IsGrounded()) return true;
    return false;
}

// Copies the current axis values into one collider. The collider is used without a test, so the
// wheel must have one; for the wheels it counts, Initialize treats a missing collider as an error.
void VehicleController::WheelUpdate(WheelControl& wheel) {
    engine::WheelCollider& c = *wheel.Collider;
    c.motorTorque = wheel.Torque * Axis(ThrottleAxisName);
    if (wheel.HasEBrake) {
        float brake = Axis(EBrakeButtonName);
        // Torque follows the axis in proportion while stiffness switches fully: with a power of
        // 100, an axis of 0.5 brakes with 50, but already uses the whole e-brake stiffness.
        c.brakeTorque = EBrakePower * brake;
        wheel.fwheelFrinctionCure.stiffness = brake != 0 ? EBrakeStiffness : wheel.nomralStiffness;
        // The friction is assigned back as a whole, so its other settings stay as Initialize found
        // them.
        c.forwardFriction = wheel.fwheelFrinctionCure;
    }
    if (wheel.HasSteering) c.steerAngle = wheel.SteerAngle * Axis(SteeringAxisName);
}

// Poses the wheel model. Position and steering come from the collider, but the roll is built up
// here from the body's speed, so it does not show wheel spin or locked wheels.
void VehicleController::AlignWheel(WheelControl& wheel) {
    if (!wheel.Transform) return;
    engine::Vec3 velocity = rigibody ? rigibody->Velocity() : engine::Vec3(0);
    float angle = engine::Angle(GetTransform().Forward(), velocity);
    // At 10 metres a second and a frame of 0.02 s this is 10 x 0.02 x 100 = 20 degrees.
    float roll = glm::length(velocity) * GetEngine().GetClock().DeltaTime() * kRollPerMetre;
    // Speed has no sign, so direction comes from the angle: driving straight back gives 180
    // degrees and subtracts the roll. A slide of 50 degrees or more also counts as backwards.
    wheel.Rotation += angle < kBackwardsAngle ? roll : -roll;
    // Keeps the angle small so that the float stays precise on long drives. The sign is kept, so
    // the range runs from above -360 to below 360.
    wheel.Rotation = std::fmod(wheel.Rotation, 360.0f);
    engine::Vec3 position;
    engine::Quat rotation;
    wheel.Collider->GetWorldPose(position, rotation);
    // Only the position of the pose is used; the rotation is replaced by the roll and steering
    // angle on the next line.
    wheel.Transform->SetPosition(position);
    wheel.Transform->SetLocalEulerAngles({wheel.Rotation, wheel.Collider->steerAngle, 0});
}

// Controls are written before the wheels are aligned, so the models show this frame's steering.
// With isCanUse off the colliders keep their last values, while in-air control and wheel alignment
// go on.
void VehicleController::Update() {
    if (!initialized_) return;
    for (auto& w : Wheels)
        if (isCanUse) WheelUpdate(w);
    if (HasInAirControl && !OnGround()) {
        // The engine's own axes, not the virtual ones.
        auto& input = engine::Input::Get();
        float dt = GetEngine().GetClock().DeltaTime();
        float steer = input.GetAxis(SteeringAxisName), throttle = input.GetAxis(ThrottleAxisName);
        auto& t = GetTransform();
        // About the down axis by -(steer x yaw), which is about the up axis by +(steer x yaw).
        t.Rotate(engine::Vec3(0, steer * InAirYawSpeed * dt, 0));
        // Rates are scaled by the frame time: full throttle with a pitch speed of 30 and a frame
        // of 0.02 s turns the body by -0.6 about its x axis.
        t.Rotate(engine::Vec3(-throttle * InAirPitchSpeed * dt, 0, 0));
        t.Rotate(engine::Vec3(0, 0, -steer * InAirRollSpeed * dt));
    }
    for (auto& w : Wheels) AlignWheel(w);
}

void VehicleController::PhysicsUpdate() {
    if (!initialized_ || !rigibody) return;
    if (LimitHorizontalVelocity) {
        engine::Vec3 v = rigibody->Velocity();
        // Height is left out so that falling or jumping does not count towards the limit.
        currentVelocity = {v.x, 0, v.z};
        if (glm::length(currentVelocity) > MaxHorizontalVelocity) {
            // The length is above the limit here, so with a limit of 0 or more the vector is not
            // zero and can be normalized. With a limit of 5, a velocity of (6, -3, 8) becomes (3,
            // -3, 4).
            currentVelocity = glm::normalize(currentVelocity) * MaxHorizontalVelocity;
            // The vertical speed goes back in after scaling, which leaves gravity and jumps
            // untouched.
            currentVelocity.y = v.y;
            rigibody->SetVelocity(currentVelocity);
        }
    }
    // Steering does not count as a pedal, so a vehicle that is only being steered coasts with the
    // NotCtrlGrag drag.
    bool pedals = Axis(ThrottleAxisName) != 0 || Axis(EBrakeButtonName) != 0;
    rigibody->drag = pedals ? normalDrag : NotCtrlGrag;
}

void VehicleController::Describe(engine::Type<VehicleController>& type) {
    type.State("rigibody", &VehicleController::rigibody)
        .State("normalDrag", &VehicleController::normalDrag)
        .Field("ThrottleAxisName", &VehicleController::ThrottleAxisName)
        .Field("SteeringAxisName", &VehicleController::SteeringAxisName)
        .Field("EBrakeButtonName", &VehicleController::EBrakeButtonName)
        .Field("isCanUse", &VehicleController::isCanUse)
        .Field("NumWheels", &VehicleController::NumWheels)
        .Field("Wheels", &VehicleController::Wheels)
        .Field("EBrakePower", &VehicleController::EBrakePower)
        .Field("EBrakeStiffness", &VehicleController::EBrakeStiffness)
        .Field("NotCtrlGrag", &VehicleController::NotCtrlGrag)
        .Field("CenterOfMass", &VehicleController::CenterOfMass)
        .Field("HasInAirControl", &VehicleController::HasInAirControl)
        .Field("InAirYawSpeed", &VehicleController::InAirYawSpeed)
        .Field("InAirPitchSpeed", &VehicleController::InAirPitchSpeed)
        .Field("InAirRollSpeed", &VehicleController::InAirRollSpeed)
        .Field("LimitHorizontalVelocity", &VehicleController::LimitHorizontalVelocity)
        .Field("MaxHorizontalVelocity", &VehicleController::MaxHorizontalVelocity)
        .State("currentVelocity", &VehicleController::currentVelocity)
        .Property("IsInitialized", &VehicleController::IsInitialized, &VehicleController::SetIsInitialized, false)
        .Method("Initialize", &VehicleController::Initialize)
        .Method("OnGround", &VehicleController::OnGround);
}

// ---- AudioCtrl ----

void AudioCtrl::Start() {
    // Both loops play from the start and are never stopped here; Update mixes them through volume
    // and pitch alone.
    auto make = [&](const engine::ClipHandle& clip) {
        auto& s = Object().AddComponent<engine::AudioSource>();
        s.clip = clip;
        s.loop = true;
        s.spatialBlend = 0.5f;
        s.Play();
        return engine::Ref<engine::AudioSource>(&s);
    };
    motoSound = make(lowClip);
    runSound = make(hightClip);
    // The low loop keeps this pitch; only the running loop's pitch follows the speed.
    motoSound->pitch = motoPitch;
    car = engine::Ref<VehicleController>(GetComponent<VehicleController>());
}

// Crossfades from the idle loop to the running loop as speed rises under throttle, and back to
// idle without it. Volumes move by at most the frame time, so a full fade takes about one second.
void AudioCtrl::Update() {
    if (!motoSound || !runSound) return;
    float dt = GetEngine().GetClock().DeltaTime();
    float throttle = car ? Axis(car->ThrottleAxisName) : 0.0f;
    if (throttle != 0) {
        float speed = car && car->rigibody ? glm::length(car->rigibody->Velocity()) : 0.0f;
        // At 10 metres a second with a maxPitch of 2, the pitch is 1 and the share 0.5, so both
        // loops head for half volume.
        pitch = std::clamp(speed * 0.1f, 0.0f, maxPitch);
        // Guards the division when maxPitch is 0; the idle loop then keeps full volume.
        float share = maxPitch > 0 ? pitch / maxPitch : 0.0f;
        runSound->volume = engine::MoveTowards(runSound->volume, share, dt);
        motoSound->volume = engine::MoveTowards(motoSound->volume, 1 - share, dt);
    } else {
        motoSound->volume = engine::MoveTowards(motoSound->volume, 1, dt);
        runSound->volume = engine::MoveTowards(runSound->volume, 0, dt);
        // The pitch sinks along with the volume instead of dropping at once when the throttle is
        // released.
        pitch = engine::MoveTowards(pitch, 0, dt);
    }
    runSound->pitch = pitch;
    // Comes last so that a pause overrides the mix above. Afterwards the volumes climb again from
    // 0.
    if (TimeManager::scale() == 0) motoSound->volume = runSound->volume = 0;
}

void AudioCtrl::Describe(engine::Type<AudioCtrl>& type) {
    type.Field("lowClip", &AudioCtrl::lowClip)
        .Field("hightClip", &AudioCtrl::hightClip)
        .Field("motoPitch", &AudioCtrl::motoPitch)
        .Field("maxPitch", &AudioCtrl::maxPitch)
        .State("motoSound", &AudioCtrl::motoSound)
        .State("runSound", &AudioCtrl::runSound)
        .State("car", &AudioCtrl::car)
        .State("pitch", &AudioCtrl::pitch);
}

// ---- WheelFollow ----

void WheelFollow::Update() {
    if (!wheel) return;
    wheel->GetWorldPose(pos, rot);
    GetTransform().SetPositionAndRotation(pos, rot);
}

void WheelFollow::Describe(engine::Type<WheelFollow>& type) {
    type.Field("wheel", &WheelFollow::wheel).State("pos", &WheelFollow::pos).State("rot", &WheelFollow::rot);
}

// ---- WheelColliderInfos ----

void WheelColliderInfos::Reset() { target = engine::Ref<engine::WheelCollider>(GetComponent<engine::WheelCollider>()); }

// A collider assigned beforehand is kept; only an empty target is looked up on this object.
void WheelColliderInfos::Start() {
    if (!target) Reset();
}

// Copies one way, from collider to fields. A value written into a field never reaches the collider
// and is replaced on the next update.
void WheelColliderInfos::Update() {
    if (!target) return;
    const engine::WheelCollider& w = *target;
    isGrounded = w.IsGrounded();
    steerAngle = w.steerAngle;
    brakeTorque = w.brakeTorque;
    motorTorque = w.motorTorque;
    wheelDampingRate = w.wheelDampingRate;
    rpm = w.Rpm();
    mass = w.mass;
    suspensionSpring = w.suspensionSpring;
    suspensionDistance = w.suspensionDistance;
    radius = w.radius;
    center = w.center;
    forceAppPointDistance = w.forceAppPointDistance;
    sprungMass = w.SprungMass();
}

void WheelColliderInfos::Describe(engine::Type<WheelColliderInfos>& type) {
    type.State("isGrounded", &WheelColliderInfos::isGrounded)
        .State("steerAngle", &WheelColliderInfos::steerAngle)
        .State("brakeTorque", &WheelColliderInfos::brakeTorque)
        .State("motorTorque", &WheelColliderInfos::motorTorque)
        .State("wheelDampingRate", &WheelColliderInfos::wheelDampingRate)
        .State("rpm", &WheelColliderInfos::rpm)
        .State("mass", &WheelColliderInfos::mass)
        .State("suspensionSpring", &WheelColliderInfos::suspensionSpring)
        .State("suspensionDistance", &WheelColliderInfos::suspensionDistance)
        .State("radius", &WheelColliderInfos::radius)
        .State("center", &WheelColliderInfos::center)
        .State("forceAppPointDistance", &WheelColliderInfos::forceAppPointDistance)
        .State("sprungMass", &WheelColliderInfos::sprungMass)
        .Field("target", &WheelColliderInfos::target)
        .Method("Reset", &WheelColliderInfos::Reset);
}

// ---- RigidbodyisKinematicChecker ----

void RigidbodyisKinematicChecker::Reset() {
    auto* body = GetComponent<engine::Rigidbody>();
    targetRigidbody = engine::Ref<engine::Rigidbody>(body);
    // Cleared first so that a second call does not list wheels twice; without a body the list
    // stays empty.
    wheels.clear();
    if (body)
        for (auto* w : body->Object().GetComponentsInChildren<engine::WheelCollider>(true)) wheels.emplace_back(w);
}

// Acts only on the change from kinematic to dynamic: the wheel colliders are switched off and come
// back after freshInterval. A steady state, or becoming kinematic, leaves them alone.
void RigidbodyisKinematicChecker::Update() {
    if (!targetRigidbody) return;
    bool kinematic = targetRigidbody->IsKinematic();
    if (kinematic == preIskinematicState) return;
    // Stored before the early return, or the later release would not be seen as a change.
    preIskinematicState = kinematic;
    if (kinematic) return;
    for (auto& w : wheels)
        if (w) w->SetEnabled(false);
    // The delayed call owns a copy of the list, so it does not depend on this component still
    // existing or on its list staying the same.
    auto list = wheels;
    tween::Service::Get().DelayedCall(
        freshInterval,
        [list] {
            for (const auto& w : list)
                if (w) w->SetEnabled(true);
        },
        false);
}

void RigidbodyisKinematicChecker::Describe(engine::Type<RigidbodyisKinematicChecker>& type) {
    type.Field("targetRigidbody", &RigidbodyisKinematicChecker::targetRigidbody)
        .Field("wheels", &RigidbodyisKinematicChecker::wheels)
        .Field("freshInterval", &RigidbodyisKinematicChecker::freshInterval)
        .State("preIskinematicState", &RigidbodyisKinematicChecker::preIskinematicState)
        .Method("Reset", &RigidbodyisKinematicChecker::Reset);
}
