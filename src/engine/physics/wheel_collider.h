#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Collider;
class Rigidbody;
struct WheelState;

struct JointSpring {
    float spring = 35000;         ///< Newtons a metre.
    float damper = 4500;          ///< Newton seconds a metre.
    float targetPosition = 0.5f;  ///< Rest point along the travel: 0 hanging out, 1 pushed in.
    static void Describe(Type<JointSpring>& type);
};

/// Grip of a tyre along one direction: friction coefficients at the peak and once sliding.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f;
    float extremumValue = 1;
    float asymptoteSlip = 0.8f;
    float asymptoteValue = 0.5f;
    float stiffness = 1;  ///< Scales both values.
    static void Describe(Type<WheelFrictionCurve>& type);
};

struct WheelHit {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    float force = 0;         ///< Newtons the suspension pushes with.
    float forwardSlip = 0;   ///< Metres a second the tyre slides along its heading.
    float sidewaysSlip = 0;  ///< Metres a second the tyre slides sideways.
    Collider* collider = nullptr;
};

/// One wheel of a body: a ray down from `center` finds the ground, a spring and damper push the
/// body up, and the body's friction rows hold the tyre sideways and, under brake, along its heading.
class WheelCollider : public Component {
public:
    WheelCollider();
    ~WheelCollider() override;

    Vec3 center{0};                   ///< Top of the suspension travel, in the object's space.
    float radius = 0.5f;              ///< Metres.
    float mass = 20;                  ///< Kilograms.
    float suspensionDistance = 0.3f;  ///< Metres of travel.
    float forceAppPointDistance = 0;  ///< Metres above the contact where the spring pushes.
    float wheelDampingRate = 0.25f;
    float rollingResistance = 0.01f;  ///< Share of the load that rolling costs.
    JointSpring suspensionSpring;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;

    // Set by whoever drives the wheel.
    float motorTorque = 0;  ///< Newton metres; positive drives forwards.
    float brakeTorque = 0;  ///< Newton metres.
    float steerAngle = 0;   ///< Degrees; positive turns right.

    bool IsGrounded() const;
    bool GetGroundHit(WheelHit& hit) const;
    /// Revolutions a minute; positive rolling forwards.
    float Rpm() const;
    /// Kilograms the spring carries.
    float SprungMass() const;
    /// Where the drawn wheel sits and how it is turned: steered and rolled.
    void GetWorldPose(Vec3& position, Quat& rotation) const;
    Rigidbody* AttachedRigidbody() const;

    static void Describe(Type<WheelCollider>& type);

    WheelState& State() const { return *state_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<WheelState> state_;
};

}  // namespace engine
