#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine

/// One wheel of a ride-on vehicle as the scene sets it up.
struct WheelControl {
    engine::Ref<engine::WheelCollider> Collider;
    float nomralStiffness = 0;                       ///< Forward stiffness read at initialisation.
    engine::WheelFrictionCurve fwheelFrinctionCure;  ///< The forward curve, rewritten while braking.
    engine::Ref<engine::Transform> Transform;        ///< The visible wheel, may be absent.
    float Rotation = 0;                              ///< Degrees the model has rolled.
    float SteerAngle = 0;                            ///< Degrees at full steering.
    float Torque = 0;                                ///< Newton metres at full throttle.
    bool HasSteering = false;
    bool HasTorque = false;
    bool HasEBrake = false;

    static void Describe(engine::Type<WheelControl>& type);
};

/// The arcade controller of ride-on vehicles: the virtual axes become motor torque, brake,
/// friction and steering on the wheel colliders, the body's drag follows the pedals, and the
/// wheel models roll and steer. Only while `isCanUse` do the wheels take input.
class VehicleController : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> rigibody;
    float normalDrag = 0;
    std::string ThrottleAxisName = "Vertical";
    std::string SteeringAxisName = "Horizontal";
    std::string EBrakeButtonName = "Jump";
    bool isCanUse = false;
    int NumWheels = 0;
    std::vector<WheelControl> Wheels;
    float EBrakePower = 0;      ///< Newton metres at full e-brake.
    float EBrakeStiffness = 2;  ///< Forward stiffness of e-braked wheels while braking.
    float NotCtrlGrag = 2;      ///< Drag while neither pedal is given.
    engine::Vec3 CenterOfMass{0};
    bool HasInAirControl = false;
    float InAirYawSpeed = 0, InAirPitchSpeed = 0, InAirRollSpeed = 0;  ///< Degrees a second.
    bool LimitHorizontalVelocity = false;
    float MaxHorizontalVelocity = 0;  ///< Metres a second.
    engine::Vec3 currentVelocity{0};

    bool IsInitialized() const { return initialized_; }
    void SetIsInitialized(bool v) { initialized_ = v; }

    void Initialize();
    bool OnGround() const;
    void WheelUpdate(WheelControl& wheel);
    void AlignWheel(WheelControl& wheel);

    static void Describe(engine::Type<VehicleController>& type);
    void OnCreate() override;
    void Update() override;
    void PhysicsUpdate() override;

private:
    bool initialized_ = false;
};

/// The engine sound of a ride-on vehicle: idle and running loops cross-faded by the throttle.
class AudioCtrl : public engine::Component {
public:
    engine::ClipHandle lowClip;
    engine::ClipHandle hightClip;
    float motoPitch = 0.6f;
    float maxPitch = 0.6f;
    engine::Ref<engine::AudioSource> motoSound;
    engine::Ref<engine::AudioSource> runSound;
    engine::Ref<VehicleController> car;
    float pitch = 0;

    static void Describe(engine::Type<AudioCtrl>& type);
    void Start() override;
    void Update() override;
};

/// Puts its object on a wheel collider's pose.
class WheelFollow : public engine::Component {
public:
    engine::Ref<engine::WheelCollider> wheel;
    engine::Vec3 pos{0};
    engine::Quat rot{1, 0, 0, 0};

    static void Describe(engine::Type<WheelFollow>& type);
    void Update() override;
};

/// Mirrors a wheel collider's live values into fields, for looking at in the harness.
class WheelColliderInfos : public engine::Component {
public:
    bool isGrounded = false;
    float steerAngle = 0, brakeTorque = 0, motorTorque = 0, wheelDampingRate = 0, rpm = 0, mass = 0;
    engine::JointSpring suspensionSpring;
    float suspensionDistance = 0, radius = 0;
    engine::Vec3 center{0};
    float forceAppPointDistance = 0, sprungMass = 0;
    engine::Ref<engine::WheelCollider> target;

    void Reset();
    static void Describe(engine::Type<WheelColliderInfos>& type);
    void Start() override;
    void Update() override;
};

/// Gives a vehicle's wheels a fresh start whenever its body is released from kinematic mode.
class RigidbodyisKinematicChecker : public engine::Component {
public:
    engine::Ref<engine::Rigidbody> targetRigidbody;
    std::vector<engine::Ref<engine::WheelCollider>> wheels;
    float freshInterval = 1;  ///< Seconds of game time the wheels stay off.
    bool preIskinematicState = false;

    void Reset();
    static void Describe(engine::Type<RigidbodyisKinematicChecker>& type);
    void Update() override;
};
