/*
 * Moves an upright capsule through the physics world by sweeping its shape rather than by forces.
 * Move builds a Walker for the call, pushes the capsule out of overlaps, sweeps up, across and
 * down, and pushes out once more. The callbacks behind the sweeps and the overlap tests share
 * Meets to pick the objects that count. The working position is a local value; the transform,
 * flags_ and velocity_ are written at the end, and those flags decide whether the next call may
 * climb a step.
 */
#include "engine/physics/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_glue.h"
#include "engine/scene/engine.h"

namespace engine {

namespace {

constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;
constexpr float kTinyMove = 1e-5f;  ///< Metres; less is no move.

/// Which objects a walking capsule meets: solid ones on layers that collide with its own.
bool Meets(const btCollisionObject* o, const btCollisionObject* self, const Physics& physics, int layer) {
    // The controller's own capsule stands in the world too and would otherwise block its sweeps.
    if (o == self) return false;
    auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
    return tag && !tag->trigger && physics.LayersCollide(layer, tag->layer);
}

struct SweepResult : btCollisionWorld::ConvexResultCallback {
    SweepResult(const btCollisionObject* self, const Physics& physics, int layer, const btVector3& direction)
        : self_(self), physics_(physics), layer_(layer), direction_(direction) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Meets(static_cast<btCollisionObject*>(proxy->m_clientObject), self_, physics_, layer_);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        // The test below compares directions in world space, so a normal in the object's space is
        // turned first. Walking over a level floor gives 0 and is ignored; a wall met head-on
        // gives -1.
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // Touching something it moves away from or along is no obstacle.
        if (n.dot(direction_) >= -1e-4f) return m_closestHitFraction;
        if (r.m_hitFraction < m_closestHitFraction) {
            m_closestHitFraction = r.m_hitFraction;
            normal = n;
        }
        return m_closestHitFraction;
    }
    btVector3 normal{0, 1, 0};

private:
    const btCollisionObject* self_;
    const Physics& physics_;
    int layer_;
    btVector3 direction_;
};

struct Penetrations : btCollisionWorld::ContactResultCallback {
    Penetrations(const btCollisionObject* probe, const btCollisionObject* self, const Physics& physics, int layer)
        : probe_(probe), self_(self), physics_(physics), layer_(layer) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Meets(static_cast<btCollisionObject*>(proxy->m_clientObject), self_, physics_, layer_);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Overlap arrives as a negative distance: -0.03 is a depth of 0.03. Depths up to the
        // starting 1e-4 leave push at zero, which ends Depenetrate.
        float depth = -cp.getDistance();
        if (depth <= deepest) return 0;
        deepest = depth;
        // The normal points from the second object towards the first.
        push = a->getCollisionObject() == probe_ ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
        return 0;
    }
    float deepest = 1e-4f;
    btVector3 push{0, 0, 0};

private:
    const btCollisionObject* probe_;
    const btCollisionObject* self_;
    const Physics& physics_;
    int layer_;
};

/// The moves of one call, over one capsule in the world.
class Walker {
public:
    Walker(CharacterController& c, Physics& physics)
        : physics_(physics),
          world_(*physics.World().world),
          self_(c.State().object.get()),
          layer_(c.Object().Layer()),
          skin_(std::max(0.0f, c.skinWidth)) {
        // The library's capsule height excludes the round ends: 1.8 with radius 0.3 gives 1.2. A
        // height below two radii leaves a sphere.
        float r = std::max(0.01f, c.radius);
        shape_ = std::make_unique<btCapsuleShape>(r, std::max(0.0f, c.height - 2 * r));
        offset_ = c.GetTransform().TransformPoint(c.center) - c.GetTransform().Position();
    }

    // The fraction is the part of the motion up to contact, before the skin is taken off the
    // travel; Move slides with the rest.
    struct Step {
        float travel = 0;  ///< Metres moved.
        bool hit = false;
        Vec3 normal{0, 1, 0};
        float fraction = 1;
    };

    /// Moves `position` (the feet) by `motion` until something is in the way, keeping the skin free.
    Step Sweep(Vec3& position, const Vec3& motion) {
        Step s;
        float length = glm::length(motion);
        if (length < kTinyMove) return s;
        Vec3 dir = motion / length;
        // No rotation: the capsule stays upright whichever way the object is turned.
        btTransform from = ToBt(position + offset_, Quat(1, 0, 0, 0));
        btTransform to = ToBt(position + offset_ + motion, Quat(1, 0, 0, 0));
        SweepResult result(self_, physics_, layer_, ToBt(dir));
        world_.convexSweepTest(shape_.get(), from, to, result);
        if (result.hasHit()) {
            s.hit = true;
            s.fraction = result.m_closestHitFraction;
            s.normal = SafeNormalize(FromBt(result.normal));
            // One metre with contact at 0.5 and a skin of 0.02 travels 0.48. Contact within the
            // skin gives zero, so the capsule never backs away.
            s.travel = std::max(0.0f, s.fraction * length - skin_);
        } else {
            s.travel = length;
        }
        position += dir * s.travel;
        return s;
    }

    /// Pushes the capsule out of whatever it overlaps.
    void Depenetrate(Vec3& position) {
        btCollisionObject probe;
        probe.setCollisionShape(shape_.get());
        for (int i = 0; i < kDepenetrationIterations; ++i) {
            probe.setWorldTransform(ToBt(position + offset_, Quat(1, 0, 0, 0)));
            Penetrations found(&probe, self_, physics_, layer_);
            world_.contactTest(&probe, found);
            if (found.push.isZero()) return;
            // Each pass resolves the deepest overlap and then looks again, as the shift can change
            // the others. Depth 0.03 with skin 0.02 moves 0.04, which leaves a gap.
            position += SafeNormalize(FromBt(found.push)) * (found.deepest + skin_ * 0.5f);
        }
    }

private:
    Physics& physics_;
    btDiscreteDynamicsWorld& world_;
    const btCollisionObject* self_;
    int layer_;
    float skin_;
    std::unique_ptr<btCapsuleShape> shape_;
    Vec3 offset_{0};
};

}  // namespace

CharacterController::CharacterController() {
    radius = 0.3f;
    height = 1.8f;
    // Half the height, so that the object's position lies at the feet.
    center = Vec3(0, 0.9f, 0);
    direction = 1;
}

int CharacterController::Move(const Vec3& motion) {
    Engine& engine = GetEngine();
    Physics& physics = Physics::Of(engine);
    // Walker keeps a raw pointer to the controller's collision object, so Sync's work on the world
    // has to be over before one is built.
    physics.Sync();
    Transform& t = GetTransform();
    Vec3 start = t.Position();
    // A NaN or infinity would spread into the position; flags and velocity stay those of the
    // previous move.
    if (!std::isfinite(motion.x) || !std::isfinite(motion.y) || !std::isfinite(motion.z)) return flags_;
    if (glm::length(motion) < minMoveDistance) return flags_;

    Walker walker(*this, physics);
    Vec3 position = start;
    walker.Depenetrate(position);
    bool wasGrounded = IsGrounded();
    int flags = kCollidedNone;
    // Compared with the upward part of a normal: a limit of 45 degrees gives 0.707, so ground at
    // 30 degrees (0.866) is walkable and at 60 (0.5) is a wall.
    float walkable = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * kDegToRad);
    Vec3 across(motion.x, 0, motion.z);

    // Up: by the rise asked for, plus the step height when walking on from the ground.
    float step = wasGrounded && glm::length(across) > kTinyMove ? std::max(0.0f, stepOffset) : 0.0f;
    float rise = std::max(0.0f, motion.y) + step;
    auto up = walker.Sweep(position, Vec3(0, rise, 0));
    // A ceiling met by the step lift alone is not reported.
    if (up.hit && motion.y > 0) flags |= kCollidedAbove;

    // Across: slide along what is in the way; walls are upright however they lean.
    Vec3 remaining = across;
    for (int i = 0; i < kSlideIterations && glm::length(remaining) > kTinyMove; ++i) {
        auto s = walker.Sweep(position, remaining);
        if (!s.hit) break;
        Vec3 n = s.normal;
        // A walkable slope keeps its tilted normal, so the slide climbs it; flattening a steep one
        // keeps sideways motion from turning into a climb.
        if (n.y < walkable) {
            flags |= kCollidedSides;
            n = SafeNormalize(Vec3(n.x, 0, n.z));
            if (n == Vec3(0)) break;
        }
        // Motion (1, 0, 1) stopped at 0.4 by a wall with normal (-1, 0, 0) leaves (0.6, 0, 0.6);
        // without the part into the wall, (0, 0, 0.6) remains.
        Vec3 left = remaining * (1 - s.fraction);
        remaining = left - n * glm::dot(left, n);
    }

    // Down: back by the step and on by the fall, stopping on the ground.
    float drop = up.travel + std::max(0.0f, -motion.y);
    auto down = walker.Sweep(position, Vec3(0, -drop, 0));
    // The ground flag comes from this sweep alone, so a zero motion, which sweeps nothing, clears
    // it.
    if (down.hit && down.normal.y > 0) flags |= kCollidedBelow;
    walker.Depenetrate(position);

    t.SetPosition(position);
    float dt = engine.GetClock().DeltaTime();
    // Measured from the distance really covered, push-outs included, not from the motion asked
    // for.
    velocity_ = dt > 0 ? (position - start) / dt : Vec3(0);
    flags_ = flags;
    return flags;
}

void CharacterController::Describe(Type<CharacterController>& type) {
    type.Base<CapsuleCollider>()
        .Field("slopeLimit", &CharacterController::slopeLimit)
        .Field("stepOffset", &CharacterController::stepOffset)
        .Field("skinWidth", &CharacterController::skinWidth)
        .Field("minMoveDistance", &CharacterController::minMoveDistance)
        .Method("IsGrounded", &CharacterController::IsGrounded);
}

}  // namespace engine
