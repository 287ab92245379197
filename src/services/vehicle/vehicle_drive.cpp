/*
 * Turns the input values into steering angles, motor torque and brake torque on the wheel
 * colliders, once per physics step. The step first settles direction and braking, then smooths the
 * pedal, steers, and computes torque, because the torque depends on the direction and pedal of the
 * same step. Working out the torque also updates the revs and may change gear, so gear and
 * direction are state shared by the whole step. Towed wheels reach the towing vehicle through
 * their joint and copy its brake level. The engine sound comes from an installable maker and
 * follows revs and throttle.
 */
#include "services/vehicle/vehicle_drive.h"

#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/core/run_local.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/engine.h"

namespace vehicle {

using engine::Vec3;

namespace {

engine::RunLocal<AudioSourceMaker> audioSourceMaker;

constexpr float kMsToKmh = 3.6f;
constexpr float kTurnAround = 0.5f;        ///< Metres a second under which the gearbox may change direction.
constexpr float kEngineBraking = 0.08f;    ///< Share of engine torque that holds back a coasting vehicle.
constexpr float kPeakTorqueShare = 0.55f;  ///< Where in the rev range the engine pulls hardest.
constexpr float kLimiterBand = 5;          ///< Kilometres an hour over which drive fades out at top speed.
constexpr float kFullSteerBelow = 15;      ///< Kilometres an hour up to which full lock is allowed.

float Approach(float current, float target, float rate) { return engine::MoveTowards(current, target, rate); }

/// Engine note at idle and at the top of the revs, as playback speeds of the loop.
constexpr float kIdlePitch = 0.7f;
constexpr float kTopPitch = 1.6f;
constexpr float kIdleVolume = 0.45f;

}  // namespace

void SetAudioSourceMaker(AudioSourceMaker maker) { audioSourceMaker = std::move(maker); }

engine::Rigidbody* VehicleDrive::Body() const { return GetComponent<engine::Rigidbody>(); }

// Projects the velocity on the heading, so a sideways slide adds nothing and rolling backwards is
// negative. Without a body it is 0.
float VehicleDrive::ForwardSpeed() const {
    engine::Rigidbody* body = Body();
    return body ? glm::dot(body->Velocity(), body->Rotation() * engine::kForward) : 0;
}

// With the engine off DriveTorque gives nothing and lets the revs run down; steering and brakes go
// on working.
void VehicleDrive::KillOrStartEngine() { engineRunning = !engineRunning; }

engine::Component* VehicleDrive::CreateAudioSource(const AudioSourceSettings& settings) {
    // The maker is tested before the call because calling an empty std::function throws.
    const AudioSourceMaker& maker = audioSourceMaker.Get();
    return maker ? maker(Object(), settings) : nullptr;
}

void VehicleDrive::Start() {
    if (!engineSoundClip.empty())
        engineSound_ =
            engine::Ref<engine::Component>(CreateAudioSource({"engineSound", engineSoundClip, 5, 150, 1, true, true}));
}

void VehicleDrive::Steer(float dt) {
    // Without control the target is the present value, so the wheels keep their angle instead of
    // straightening.
    float target = canControl ? std::clamp(steerInput, -1.0f, 1.0f) : steer_;
    steer_ = Approach(steer_, target, steerSpeed * dt);
    float kmh = std::abs(ForwardSpeed()) * kMsToKmh;
    // With the default values, 47.5 km/h is halfway from 15 to 80, so fade is 0.5 and full lock
    // shrinks from 35 to 35 * (1 - 0.65 * 0.5), about 23.6 degrees. The floor of 1 keeps the
    // divisor positive when maxspeed is 15 or less.
    float fade = engine::Clamp01((kmh - kFullSteerBelow) / std::max(1.0f, maxspeed - kFullSteerBelow));
    float angle = steer_ * steerAngle * (1 - (1 - highSpeedSteer) * fade);
    // Ackermann: both front wheels aim at one centre of turn on the line of the rear axle.
    const engine::Transform& self = GetTransform();
    // Mean position of an axle along the vehicle, in its local space; empty references are skipped
    // and an axle without wheels counts as 0.
    auto axleZ = [&](const auto& list) {
        float z = 0;
        int n = 0;
        for (auto& w : list)
            if (w) z += self.InverseTransformPoint(w->GetTransform().TransformPoint(w->center)).z, ++n;
        return n ? z / static_cast<float>(n) : 0.0f;
    };
    float wheelbase = axleZ(frontWheels) - axleZ(rearWheels);
    for (auto& w : frontWheels) {
        if (!w) continue;
        float x = self.InverseTransformPoint(w->GetTransform().TransformPoint(w->center)).x;
        // An angle near zero would make the turn radius below blow up, and a front axle that is
        // not ahead of the rear one has no usable turn centre, so the wheels then share one angle.
        if (std::abs(angle) < 0.01f || wheelbase <= 0) {
            w->steerAngle = angle;
            continue;
        }
        // With a wheelbase of 3 and an angle of 30 degrees the radius is about 5.2. In a right
        // turn the wheel at x = 0.8 gets atan(3 / 4.4), about 34 degrees, and the one at x = -0.8
        // gets atan(3 / 6), about 27.
        float radius = wheelbase / std::tan(std::abs(angle) * engine::kDegToRad);
        // The wheel on the inside of the turn is nearer the centre and turns further.
        float side = angle > 0 ? -x : x;
        float wheelAngle = std::atan(wheelbase / std::max(0.1f, radius + side)) * engine::kRadToDeg;
        w->steerAngle = std::copysign(wheelAngle, angle);
    }
}

// Returns the unsigned torque for all driven wheels together; the caller divides it and gives it a
// sign. It indexes gearRatios with gear_, so gear_ must have been clamped first.
float VehicleDrive::DriveTorque(float dt) {
    float radius = 0.5f;
    for (auto& w : rearWheels)
        if (w) radius = w->radius;
    float ratio =
        (reverse_ ? reverseRatio : (gearRatios.empty() ? 1 : gearRatios[static_cast<size_t>(gear_)])) * finalDrive;
    float v = std::abs(ForwardSpeed());
    if (!engineRunning) {
        // The rate is the full rev range per second, so the revs fall from maximum to zero in one
        // second.
        engineRPM = Approach(engineRPM, 0, maxEngineRPM * dt);
        return 0;
    }
    // Revs follow from road speed: 5 m/s on a 0.5 m wheel is about 95 wheel turns a minute, times
    // 3.5 * 5 in first gear gives about 1670. The clamp keeps a standing engine at idle.
    float wheelRPM = v / radius * 60 / (2 * engine::kPi);
    engineRPM = std::clamp(wheelRPM * ratio, idleRPM, maxEngineRPM * 1.05f);
    int gears = static_cast<int>(gearRatios.size());
    // At most one gear up per step, decided before the governor returns, so revs past the limit
    // can still change up. The thresholds need a gap wider than the step between ratios: 2100 in
    // first becomes 1320 in second, above 1100, so the box does not shift straight back. The ratio
    // read above stays in use for this step's torque.
    if (!reverse_ && engineRPM > shiftUpRPM && gear_ + 1 < gears) ++gear_;
    if (!reverse_ && engineRPM < shiftDownRPM && gear_ > 0) --gear_;
    if (engineRPM >= maxEngineRPM) return 0;  // The governor.
    float range = std::max(1.0f, maxEngineRPM - idleRPM);
    // Torque is full at 55 percent of the range, about 1645 RPM by default, and drops along a
    // parabola to about 85 percent at idle.
    float x = (engineRPM - idleRPM) / range - kPeakTorqueShare;
    float torque = maxEngineTorque * (1 - 0.5f * x * x);
    float limit = reverse_ ? maxReverseSpeed : maxspeed;
    // With a limit of 80, drive is whole up to 75 km/h, half at 77.5 and gone at 80. This removes
    // drive but applies no brake.
    float fade = engine::Clamp01((limit - v * kMsToKmh) / kLimiterBand);
    return torque * ratio * pedal_ * fade;
}

void VehicleDrive::PhysicsUpdate() {
    float dt = engine::Clock::kPhysicsStep;
    // Keeps the index valid if the ratio list has become shorter; with an empty list it is 0 and
    // the ratio falls back to 1.
    gear_ = std::clamp(gear_, 0, std::max(0, static_cast<int>(gearRatios.size()) - 1));
    float throttle = canControl ? std::clamp(throttleInput, -1.0f, 1.0f) : 0;
    float brake = canControl ? engine::Clamp01(brakeInput) : 1;
    float handbrake = canControl ? engine::Clamp01(handbrakeInput) : 1;
    float v = ForwardSpeed();
    // The pedal drives the way it points; against the motion it brakes until the vehicle stops.
    float pedalTarget = 0;
    if (throttle > 0) {
        // Rolling back at 2 m/s with throttle 0.8 brakes at 0.8 or more; once slower than 0.5 m/s
        // the direction flips and the pedal starts to drive. With no throttle, reverse_ keeps its
        // last value.
        if (v < -kTurnAround)
            brake = std::max(brake, throttle);
        else
            reverse_ = false, pedalTarget = throttle;
    } else if (throttle < 0) {
        if (v > kTurnAround)
            brake = std::max(brake, -throttle);
        else
            reverse_ = true, pedalTarget = -throttle;
    }
    // Braking overrides the throttle, but pedal_ still falls at pedalSpeed, so drive fades out
    // instead of stopping at once.
    if (brake > 0) pedalTarget = 0;
    pedal_ = Approach(pedal_, pedalTarget, pedalSpeed * dt);
    Steer(dt);
    float wheelTorque = DriveTorque(dt);
    int driven = 0;
    for (auto& w : rearWheels) driven += w ? 1 : 0;
    float perWheel = driven ? wheelTorque / static_cast<float>(driven) : 0;
    // Read again because DriveTorque may just have changed gear.
    float ratio =
        (reverse_ ? reverseRatio : (gearRatios.empty() ? 1 : gearRatios[static_cast<size_t>(gear_)])) * finalDrive;
    // In first gear with two rear wheels this is 0.08 * 450 * 17.5 / 2 = 315 newton metres each.
    // It goes in as brake torque, so it holds back motion in either direction.
    float engineBrake =
        engineRunning && pedal_ < 0.01f ? kEngineBraking * maxEngineTorque * ratio / std::max(1, driven) : 0;
    // Includes braking by the throttle but leaves out the handbrake and engine braking;
    // TowedWheels reads it.
    brakeLevel_ = brake;
    for (auto& w : frontWheels)
        if (w) w->brakeTorque = brake * brakeTorque, w->motorTorque = 0;
    for (auto& w : rearWheels) {
        if (!w) continue;
        w->motorTorque = reverse_ ? -perWheel : perWheel;
        w->brakeTorque = brake * brakeTorque + handbrake * handbrakeTorque + engineBrake;
    }
    if (engine::Rigidbody* body = Body()) {
        Vec3 vel = body->Velocity();
        // Horizontal speed in any direction, slides included, unlike the forward speed that sets
        // gear and revs.
        speed = std::hypot(vel.x, vel.z) * kMsToKmh;
        // A body at rest may be asleep, so drive wakes it; without drive a parked vehicle is left
        // to sleep.
        if (perWheel != 0) body->WakeUp();
    }
    UpdateEngineSound(throttle);
}

void VehicleDrive::UpdateEngineSound(float throttle) {
    auto* sound = dynamic_cast<engine::AudioSource*>(engineSound_.Get());
    if (!sound) return;
    // The note rises with the revs; a pressed pedal makes it louder.
    float revs = engine::InverseLerp(idleRPM, maxEngineRPM, engineRPM);
    // Halfway between idle and maximum revs the pitch is 0.7 + 0.9 * 0.5 = 1.15. Volume uses the
    // raw throttle without its sign, so reversing is as loud as driving forwards.
    sound->pitch = engineRunning ? kIdlePitch + (kTopPitch - kIdlePitch) * revs : 0;
    sound->volume = kIdleVolume + (1 - kIdleVolume) * std::abs(throttle);
}

void VehicleDrive::Describe(engine::Type<VehicleDrive>& type) {
    type.Field("canControl", &VehicleDrive::canControl)
        .Field("steerAngle", &VehicleDrive::steerAngle)
        .Field("maxspeed", &VehicleDrive::maxspeed)
        .Field("maxReverseSpeed", &VehicleDrive::maxReverseSpeed)
        .Field("frontWheels", &VehicleDrive::frontWheels)
        .Field("rearWheels", &VehicleDrive::rearWheels)
        .Field("maxEngineTorque", &VehicleDrive::maxEngineTorque)
        .Field("idleRPM", &VehicleDrive::idleRPM)
        .Field("maxEngineRPM", &VehicleDrive::maxEngineRPM)
        .Field("shiftUpRPM", &VehicleDrive::shiftUpRPM)
        .Field("shiftDownRPM", &VehicleDrive::shiftDownRPM)
        .Field("gearRatios", &VehicleDrive::gearRatios)
        .Field("reverseRatio", &VehicleDrive::reverseRatio)
        .Field("finalDrive", &VehicleDrive::finalDrive)
        .Field("brakeTorque", &VehicleDrive::brakeTorque)
        .Field("handbrakeTorque", &VehicleDrive::handbrakeTorque)
        .Field("steerSpeed", &VehicleDrive::steerSpeed)
        .Field("pedalSpeed", &VehicleDrive::pedalSpeed)
        .Field("highSpeedSteer", &VehicleDrive::highSpeedSteer)
        .Field("engineSoundClip", &VehicleDrive::engineSoundClip)
        .Field("engineRunning", &VehicleDrive::engineRunning)
        .State("steerInput", &VehicleDrive::steerInput)
        .State("throttleInput", &VehicleDrive::throttleInput)
        .State("brakeInput", &VehicleDrive::brakeInput)
        .State("handbrakeInput", &VehicleDrive::handbrakeInput)
        .State("speed", &VehicleDrive::speed)
        .State("engineRPM", &VehicleDrive::engineRPM)
        .Method("KillOrStartEngine", &VehicleDrive::KillOrStartEngine);
}

void TowedWheels::PhysicsUpdate() {
    auto* joint = GetComponent<engine::CharacterJoint>();
    engine::Rigidbody* tower = joint ? joint->connectedBody.Get() : nullptr;
    VehicleDrive* drive = tower ? tower->GetComponent<VehicleDrive>() : nullptr;
    // If the joint, its connected body or the drive on that body is absent, the level is 1 and the
    // wheels are held at full brake.
    float level = drive ? drive->BrakeLevel() : 1;
    for (auto& w : wheels)
        if (w) w->motorTorque = 0, w->brakeTorque = level * brakeTorque;
}

void TowedWheels::Describe(engine::Type<TowedWheels>& type) {
    type.Field("wheels", &TowedWheels::wheels).Field("brakeTorque", &TowedWheels::brakeTorque);
}

void RegisterTypes() {
    engine::TypeOf<VehicleDrive>();
    engine::TypeOf<TowedWheels>();
}

}  // namespace vehicle
