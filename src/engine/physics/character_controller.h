#pragma once

#include "engine/core/math.h"
#include "engine/physics/collider.h"

namespace engine {

/// Sides on which the last Move met something, as bit flags.
enum CollisionFlags : int { kCollidedNone = 0, kCollidedSides = 1, kCollidedAbove = 2, kCollidedBelow = 4 };

/// An upright capsule that walks: Move slides it along walls, steps it up low edges, keeps it on
/// the ground and never leaves it inside another collider. It is no body: forces do not push it,
/// and it stands in the world as a fixed capsule that vehicles bump into.
class CharacterController : public CapsuleCollider {
public:
    CharacterController();

    float slopeLimit = 45;      ///< Degrees; steeper ground is a wall.
    float stepOffset = 0.3f;    ///< Metres of edge it walks up.
    float skinWidth = 0.02f;    ///< Metres kept free around the capsule.
    float minMoveDistance = 0;  ///< Metres; shorter moves are not made.

    /// Moves by `motion` metres in world space, as far as the world lets it; the sides it met.
    int Move(const Vec3& motion);
    bool IsGrounded() const { return (flags_ & kCollidedBelow) != 0; }
    int Flags() const { return flags_; }
    /// Metres a second of the last Move.
    Vec3 Velocity() const { return velocity_; }

    static void Describe(Type<CharacterController>& type);

private:
    int flags_ = kCollidedNone;
    Vec3 velocity_{0};
};

}  // namespace engine
