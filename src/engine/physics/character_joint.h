#pragma once

#include <limits>
#include <memory>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Rigidbody;
struct JointState;

/// A ball joint with limits: the body on this object hangs on `connectedBody` (or on a fixed
/// point of the world when there is none) at `anchor`. Twist is about `axis`, the first swing about
/// `swingAxis`, the second about the axis square to both. A trailer's drawbar eye on a hitch.
class CharacterJoint : public Component {
public:
    CharacterJoint();
    ~CharacterJoint() override;

    Ref<Rigidbody> connectedBody;
    Vec3 anchor{0};  ///< Metres, in this object's space.
    /// Metres, in the connected body's space; worked out when the joint connects if automatic.
    Vec3 connectedAnchor{0};
    bool autoConfigureConnectedAnchor = true;
    Vec3 axis{1, 0, 0};
    Vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = -20;                                   ///< Degrees.
    float highTwistLimit = 70;                                   ///< Degrees.
    float swing1Limit = 40;                                      ///< Degrees either way.
    float swing2Limit = 40;                                      ///< Degrees either way.
    float breakForce = std::numeric_limits<float>::infinity();   ///< Newtons.
    float breakTorque = std::numeric_limits<float>::infinity();  ///< Newton metres.
    bool enableCollision = false;

    /// The joint broke and let go of its connected body.
    bool IsBroken() const;
    /// Metres between the two anchor points: zero while the joint holds.
    float Separation() const;
    /// Degrees of the body about the second swing axis, 0 when straight.
    Vec3 Angles() const;

    static void Describe(Type<CharacterJoint>& type);

    JointState& State() const { return *state_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<JointState> state_;
};

}  // namespace engine
