/*
 * Ties a scene component to a Bullet rigid body held in its BodyState. The constructor builds a
 * body that belongs to no world; enabling hands it to the physics world, and disabling or
 * destroying takes it out again. Velocity, force and torque calls act on the Bullet body directly,
 * while a change of kinematic state or centre of mass sets a dirty flag for later. Moves go
 * through the object's transform, and the pose comes from the simulation while the body is in the
 * world.
 */
#include "engine/physics/rigidbody.h"

#include <cmath>

#include "engine/physics/bullet_glue.h"
#include "engine/scene/engine.h"

namespace engine {

BodyState::BodyState(Rigidbody& b) : self(&b) {
    compound = std::make_unique<btCompoundShape>();
    btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, compound.get(), btVector3(1, 1, 1));
    info.m_friction = 0.8f;
    body = std::make_unique<btRigidBody>(info);
    // Metres a second and radians a second: below both, Bullet may put the body to sleep.
    body->setSleepingThresholds(0.05f, 0.05f);
    // Bullet keeps a bare pointer to the tag, which leads back to this state, so a BodyState must
    // stay at one address; the component holds it by unique_ptr.
    tag.body = this;
    body->setUserPointer(&tag);
}

BodyState::~BodyState() = default;

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>(*this)) {}
Rigidbody::~Rigidbody() {
    // The world must let go before state_ is destroyed, which happens after this body has run.
    if (state_->physics) state_->physics->World().Remove(*this);
}

void Rigidbody::OnEnable() {
    if (Physics* p = GetEngine().TryGet<Physics>()) p->World().Add(*this);
}

void Rigidbody::OnDisable() {
    if (state_->physics) state_->physics->World().Remove(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    // Setting the same value again must not reach the lines below, which would stop a moving body.
    if (kinematic_ == kinematic) return;
    kinematic_ = kinematic;
    BodyState& s = *state_;
    s.body->setLinearVelocity(btVector3(0, 0, 0));
    s.body->setAngularVelocity(btVector3(0, 0, 0));
    s.dirty = true;  // Mass, flags and pose are set again before the next step.
}

Vec3 Rigidbody::CenterOfMass() const { return state_->center; }

// CenterOfMass() returns the new value at once, but WorldCenterOfMass() reads the Bullet body,
// which is not touched here.
void Rigidbody::SetCenterOfMass(const Vec3& local) {
    state_->customCenter = true;
    state_->center = local;
    state_->dirty = true;
}

void Rigidbody::ResetCenterOfMass() {
    // The old centre stays in place until it is worked out anew; clearing the flag just stops it
    // counting as set by hand.
    state_->customCenter = false;
    state_->dirty = true;
}

Vec3 Rigidbody::WorldCenterOfMass() const { return FromBt(state_->body->getCenterOfMassPosition()); }

Vec3 Rigidbody::Velocity() const { return FromBt(state_->body->getLinearVelocity()); }

void Rigidbody::SetVelocity(const Vec3& v) {
    state_->body->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so a real velocity has to wake it. A zero one lets it
    // sleep on.
    if (glm::dot(v, v) > 0) state_->body->activate(true);
}

Vec3 Rigidbody::AngularVelocity() const { return FromBt(state_->body->getAngularVelocity()); }

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    state_->body->setAngularVelocity(ToBt(w));
    if (glm::dot(w, w) > 0) state_->body->activate(true);
}

Vec3 Rigidbody::GetPointVelocity(const Vec3& worldPoint) const {
    const btRigidBody& b = *state_->body;
    // Linear velocity plus spin times arm, the arm measured from the centre of mass: at (0, 0, 10)
    // m/s and 2 rad/s about Y, a point 1 m along +X moves at (0, 0, 8).
    return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
}

Vec3 Rigidbody::Position() const {
    if (!state_->inWorld) return GetTransform().Position();
    return FromBt(state_->ObjectPose().getOrigin());
}

Quat Rigidbody::Rotation() const {
    if (!state_->inWorld) return GetTransform().Rotation();
    return FromBt(state_->ObjectPose().getRotation());
}

void Rigidbody::MovePosition(const Vec3& p) { GetTransform().SetPosition(p); }
void Rigidbody::MoveRotation(const Quat& q) { GetTransform().SetRotation(q); }

// Force and Acceleration add up until the next step; Impulse and VelocityChange alter the velocity
// at once. For a mass of 2, a value of 10 gives 5 m/s² as Force, 10 m/s² as Acceleration, 5 m/s as
// Impulse and 10 m/s as VelocityChange.
void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody& b = *state_->body;
    b.activate(true);
    float m = mass > 0 ? mass : 1;
    switch (mode) {
        case ForceMode::Force:
            b.applyCentralForce(ToBt(force));
            break;
        case ForceMode::Acceleration:
            b.applyCentralForce(ToBt(force * m));
            break;
        case ForceMode::Impulse:
            b.applyCentralImpulse(ToBt(force));
            break;
        case ForceMode::VelocityChange:
            b.setLinearVelocity(b.getLinearVelocity() + ToBt(force));
            break;
    }
}

// Turns the force from the object's axes to world axes by the simulated rotation.
void Rigidbody::AddRelativeForce(const Vec3& force, ForceMode mode) { AddForce(Rotation() * force, mode); }

void Rigidbody::AddForceAtPosition(const Vec3& force, const Vec3& worldPoint, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody& b = *state_->body;
    b.activate(true);
    // Bullet wants the arm from the centre of mass in world axes; a force off that centre also
    // turns the body.
    btVector3 arm = ToBt(worldPoint) - b.getCenterOfMassPosition();
    if (mode == ForceMode::Impulse)
        b.applyImpulse(ToBt(force), arm);
    else if (mode == ForceMode::Force)
        b.applyForce(ToBt(force), arm);
    else
        b.applyForce(ToBt(force * (mass > 0 ? mass : 1)), arm);
}

void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
    if (kinematic_) return;
    btRigidBody& b = *state_->body;
    b.activate(true);
    // Accelerations and velocity changes are per unit of inertia, about the body's own axes.
    auto perInertia = [&](const btVector3& w) {
        // Torque is inertia times angular acceleration, so the inverse tensor is inverted back:
        // with an inertia of 4 about an axis, 3 rad/s² takes a torque of 12. A body that cannot
        // turn has an all-zero inverse with no inverse of its own.
        btMatrix3x3 inertia = b.getInvInertiaTensorWorld();
        btScalar det = inertia.determinant();
        return std::abs(det) > 1e-12f ? inertia.inverse() * w : w;
    };
    switch (mode) {
        case ForceMode::Force:
            b.applyTorque(ToBt(torque));
            break;
        case ForceMode::Acceleration:
            b.applyTorque(perInertia(ToBt(torque)));
            break;
        case ForceMode::Impulse:
            b.applyTorqueImpulse(ToBt(torque));
            break;
        case ForceMode::VelocityChange:
            b.setAngularVelocity(b.getAngularVelocity() + ToBt(torque));
            break;
    }
}

bool Rigidbody::IsSleeping() const { return !kinematic_ && state_->body->getActivationState() == ISLAND_SLEEPING; }

void Rigidbody::Sleep() {
    if (kinematic_) return;
    // Cleared first, or the body would take up its old motion on waking.
    state_->body->setLinearVelocity(btVector3(0, 0, 0));
    state_->body->setAngularVelocity(btVector3(0, 0, 0));
    state_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() { state_->body->activate(true); }

void Rigidbody::Describe(Type<Rigidbody>& type) {
    // Writing isKinematic or centerOfMass by name runs the setter, with its dirty flag; mass, drag
    // and the other fields are plain members.
    type.Field("mass", &Rigidbody::mass)
        .Field("drag", &Rigidbody::drag)
        .Field("angularDrag", &Rigidbody::angularDrag)
        .Field("useGravity", &Rigidbody::useGravity)
        .Field("constraints", &Rigidbody::constraints)
        .Property("isKinematic", &Rigidbody::IsKinematic, &Rigidbody::SetKinematic)
        .Property("centerOfMass", &Rigidbody::CenterOfMass, &Rigidbody::SetCenterOfMass)
        .Property("velocity", &Rigidbody::Velocity, &Rigidbody::SetVelocity, false)
        .Property("angularVelocity", &Rigidbody::AngularVelocity, &Rigidbody::SetAngularVelocity, false)
        .Method("WakeUp", &Rigidbody::WakeUp)
        .Method("Sleep", &Rigidbody::Sleep)
        .Method("ResetCenterOfMass", &Rigidbody::ResetCenterOfMass);
}

}  // namespace engine
