/*
 * Turns a joint's settings into a Bullet six-degree constraint and keeps it in step with the
 * bodies it links. PhysicsWorld::Add registers the joint, SyncJoint then builds or rebuilds the
 * constraint whenever a body or its mass data has changed, and CheckJoint looks after each step
 * for a joint that gave way. SyncJoint relies on the bodies having been rebuilt first, because a
 * rebuild tears down the constraints attached to them.
 */
#include "engine/physics/character_joint.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/bullet_glue.h"
#include "engine/scene/engine.h"

namespace engine {

namespace {

constexpr float kTornApart = 2;  ///< Metres between the anchors at which a joint lets go.

/// The joint's frame in the object's space: x the twist axis, y the swing axis.
btMatrix3x3 JointBasis(const CharacterJoint& j) {
    Vec3 x = SafeNormalize(j.axis);
    if (x == Vec3(0)) x = kRight;
    // Takes out the part of swingAxis that lies along x, so the two axes are square. With x =
    // (1,0,0) and swingAxis (1,1,0) the dot product is 1 and y becomes (0,1,0).
    Vec3 y = j.swingAxis - x * glm::dot(j.swingAxis, x);
    y = SafeNormalize(y);
    if (y == Vec3(0)) y = std::abs(x.y) < 0.9f ? kUp : kForward;
    Vec3 z = glm::cross(x, y);
    // btMatrix3x3 takes its elements row by row, so this order puts x, y and z in the columns.
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

float Radians(float degrees) { return degrees * kDegToRad; }

}  // namespace

JointState::~JointState() { TearDown(); }

void JointState::TearDown() {
    // The world holds a bare pointer to the constraint, so it must be taken out before the reset
    // frees it. The held pose is left alone, which lets a rebuild keep the original straight
    // direction.
    if (constraint && physics) physics->World().world->removeConstraint(constraint.get());
    constraint.reset();
    a = b = nullptr;
    built = false;
}

CharacterJoint::CharacterJoint() : state_(std::make_unique<JointState>()) {}
CharacterJoint::~CharacterJoint() = default;

void CharacterJoint::OnEnable() {
    if (Physics* p = GetEngine().TryGet<Physics>()) p->World().Add(*this);
}

void CharacterJoint::OnDisable() {
    state_->TearDown();
    state_->held = false;
}

bool CharacterJoint::IsBroken() const { return state_->broken; }

// Reads the frame poses the constraint last worked out, without refreshing them as Angles does.
float CharacterJoint::Separation() const {
    const JointState& s = *state_;
    if (!s.constraint) return 0;
    btVector3 pa = s.constraint->getCalculatedTransformA().getOrigin();
    btVector3 pb = s.constraint->getCalculatedTransformB().getOrigin();
    return (pa - pb).length();
}

Vec3 CharacterJoint::Angles() const {
    if (!state_->constraint) return Vec3(0);
    state_->constraint->calculateTransforms();
    return Vec3(state_->constraint->getAngle(0), state_->constraint->getAngle(1), state_->constraint->getAngle(2)) *
           kRadToDeg;
}

void SyncJoint(CharacterJoint& joint, float dt) {
    JointState& s = joint.State();
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    Rigidbody* other = joint.connectedBody.Get();
    bool usable =
        joint.IsActiveAndEnabled() && own && own->State().inWorld && (!other || other->State().inWorld) && other != own;
    // Forgetting the held pose here means a body connected later is captured afresh.
    if (!other) s.held = false;
    // A broken joint waits until it is given a body again.
    if (s.broken) {
        if (!other) return;
        s.broken = false;
    }
    if (s.built) {
        // The constraint is kept only while it links the same bodies with the same mass versions.
        // RebuildBody raises massVersion, and the frames below depend on the centre of mass it may
        // have moved.
        bool same = usable && s.builtFor.Get() == other && s.a == own->State().body.get() &&
                    s.massVersionA == own->State().massVersion &&
                    (!other || s.massVersionB == other->State().massVersion);
        if (same) return;
        s.TearDown();
    }
    if (!usable) return;
    BodyState& a = own->State();
    btMatrix3x3 basis = JointBasis(joint);
    // Bullet measures from the centre of mass, so an anchor at (0,0,2) with the centre at
    // (0,0,0.5) becomes (0,0,1.5).
    btTransform frameA(basis, ToBt(joint.anchor - a.center));
    btTransform worldAnchor = a.body->getWorldTransform() * frameA;
    if (other) {
        BodyState& b = other->State();
        btTransform objectB = b.ObjectPose();
        // The relative pose is captured once per connection. Capturing it at each rebuild would
        // make the current bend the new zero and let the limits drift.
        if (!s.held || s.heldBody.Get() != other) {
            if (joint.autoConfigureConnectedAnchor)
                joint.connectedAnchor = FromBt(objectB.inverse() * worldAnchor.getOrigin());
            // The connected body's frame starts where this one is, so the joint begins straight.
            s.heldBasis = (b.body->getWorldTransform().inverse() * worldAnchor).getRotation();
            s.heldBody = Ref<Rigidbody>(other);
            s.held = true;
        }
        btTransform frameB(s.heldBasis, ToBt(joint.connectedAnchor - b.center));
        s.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a.body, *b.body, frameA, frameB, RO_XZY);
        s.b = b.body.get();
        s.massVersionB = b.massVersion;
    } else {
        // With no connected body, the frame is pinned to where it lies in the world at this
        // moment; connectedAnchor plays no part.
        s.constraint = std::make_unique<btGeneric6DofSpring2Constraint>(*a.body, frameA, RO_XZY);
        s.b = nullptr;
    }
    auto& c = *s.constraint;
    // Equal lower and upper limits lock all three translations, leaving only rotation free within
    // its range.
    c.setLinearLowerLimit(btVector3(0, 0, 0));
    c.setLinearUpperLimit(btVector3(0, 0, 0));
    c.setAngularLowerLimit(
        btVector3(Radians(joint.lowTwistLimit), -Radians(joint.swing1Limit), -Radians(joint.swing2Limit)));
    c.setAngularUpperLimit(
        btVector3(Radians(joint.highTwistLimit), Radians(joint.swing1Limit), Radians(joint.swing2Limit)));
    float limit = std::min(joint.breakForce, joint.breakTorque);
    // Bullet compares impulses, so a force is multiplied by the step: 1000 N over 0.02 s gives 20
    // N s. Infinite limits leave Bullet's default in place.
    if (std::isfinite(limit)) c.setBreakingImpulseThreshold(std::max(0.0f, limit) * dt);
    // Bullet's flag disables collisions between the linked bodies, hence the negation.
    s.physics->World().world->addConstraint(&c, !joint.enableCollision);
    s.a = a.body.get();
    s.massVersionA = a.massVersion;
    s.builtFor = Ref<Rigidbody>(other);
    s.built = true;
    a.body->activate(true);
    if (s.b) s.b->activate(true);
}

void CheckJoint(CharacterJoint& joint) {
    JointState& s = joint.State();
    if (!s.constraint) return;
    // Bullet disables a constraint whose impulse passes the threshold; the distance test also
    // catches one that was pulled apart.
    bool torn = !s.constraint->isEnabled() || joint.Separation() > kTornApart;
    if (!torn) return;
    // Let go cleanly: both bodies keep their motion and the joint stays off until reconnected.
    LogWarning("CharacterJoint on " + joint.Object().Path() + " broke");
    s.TearDown();
    s.broken = true;
    s.held = false;
    // With the reference cleared, SyncJoint returns early until a new body is assigned.
    joint.connectedBody.Reset();
}

void CharacterJoint::Describe(Type<CharacterJoint>& type) {
    type.Field("connectedBody", &CharacterJoint::connectedBody)
        .Field("anchor", &CharacterJoint::anchor)
        .Field("connectedAnchor", &CharacterJoint::connectedAnchor)
        .Field("autoConfigureConnectedAnchor", &CharacterJoint::autoConfigureConnectedAnchor)
        .Field("axis", &CharacterJoint::axis)
        .Field("swingAxis", &CharacterJoint::swingAxis)
        .Field("lowTwistLimit", &CharacterJoint::lowTwistLimit)
        .Field("highTwistLimit", &CharacterJoint::highTwistLimit)
        .Field("swing1Limit", &CharacterJoint::swing1Limit)
        .Field("swing2Limit", &CharacterJoint::swing2Limit)
        .Field("breakForce", &CharacterJoint::breakForce)
        .Field("breakTorque", &CharacterJoint::breakTorque)
        .Field("enableCollision", &CharacterJoint::enableCollision);
}

}  // namespace engine
