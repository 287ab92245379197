#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

struct BodyState;

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

/// Axes a body may not move or turn along (world axes), as bit flags.
enum RigidbodyConstraints : int {
    kFreezeNone = 0,
    kFreezePositionX = 2,
    kFreezePositionY = 4,
    kFreezePositionZ = 8,
    kFreezeRotationX = 16,
    kFreezeRotationY = 32,
    kFreezeRotationZ = 64,
    kFreezePosition = 14,
    kFreezeRotation = 112,
    kFreezeAll = 126,
};

/// A body that physics moves, made of the colliders on and below its object. Writing its
/// object's transform moves it there; while kinematic it follows its transform (and so its parent).
class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1;             ///< Kilograms.
    float drag = 0;             ///< Per second: the share of velocity lost each second.
    float angularDrag = 0.05f;  ///< Per second.
    bool useGravity = true;
    int constraints = kFreezeNone;

    bool IsKinematic() const { return kinematic_; }
    void SetKinematic(bool kinematic);

    /// Metres, in the object's space; set by hand, or else the middle of the colliders.
    Vec3 CenterOfMass() const;
    void SetCenterOfMass(const Vec3& local);
    void ResetCenterOfMass();
    Vec3 WorldCenterOfMass() const;

    /// Metres a second, of the centre of mass.
    Vec3 Velocity() const;
    void SetVelocity(const Vec3& v);
    /// Radians a second, about world axes.
    Vec3 AngularVelocity() const;
    void SetAngularVelocity(const Vec3& w);
    Vec3 GetPointVelocity(const Vec3& worldPoint) const;

    /// The pose physics holds, without the drawn interpolation.
    Vec3 Position() const;
    Quat Rotation() const;
    /// Moves a kinematic body there in the next step, pushing what is in the way.
    void MovePosition(const Vec3& p);
    void MoveRotation(const Quat& q);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    bool IsSleeping() const;
    void Sleep();
    void WakeUp();

    static void Describe(Type<Rigidbody>& type);

    BodyState& State() const { return *state_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<BodyState> state_;
    bool kinematic_ = false;
};

}  // namespace engine
