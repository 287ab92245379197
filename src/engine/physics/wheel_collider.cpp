/*
 * Simulates wheels as rays with a sprung suspension and tyre friction, not as rolling shapes.
 * PrepareWheels runs before the solver: it casts a ray down from each wheel, applies spring and
 * motor forces to the body and queues two friction rows per grounded wheel in one constraint
 * shared by the body. FinishWheels runs after it, reading the constraint's feedback and the solved
 * velocities to set slip and spin. WheelState carries values between the two, and the ground's
 * share of the friction waits there for the next PrepareWheels.
 */
#include "engine/physics/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/bullet_glue.h"
#include "engine/scene/engine.h"

namespace engine {

namespace {

constexpr float kLockedSlide = 0.1f;  ///< Metres a second of sliding that shows a locked wheel.

/// Layers the wheel's body meets, as a mask for its ray.
uint32_t MaskFor(const Physics& physics, int layer) {
    uint32_t mask = 0;
    for (int i = 0; i < 32; ++i)
        if (physics.LayersCollide(layer, i)) mask |= 1u << i;
    // Layer 2 is dropped even if the matrix lets it meet: layers 0, 2 and 8 give 0x105, returned
    // as 0x101.
    return mask & kDefaultRaycastLayers;
}

// The unit direction of `v` along the plane whose unit normal is `n`: (0, 0.6, 0.8) on level
// ground becomes (0, 0, 1).
Vec3 OnPlane(const Vec3& v, const Vec3& n) { return SafeNormalize(v - n * glm::dot(v, n)); }

// Friction force per newton of load; a negative product counts as no grip. A value of 1 with
// stiffness 1.5 lets a load of 4000 N hold 6000 N.
float Grip(const WheelFrictionCurve& c) { return std::max(0.0f, c.extremumValue * c.stiffness); }

}  // namespace

WheelCollider::WheelCollider() : state_(std::make_unique<WheelState>()) {}
WheelCollider::~WheelCollider() = default;

void WheelCollider::OnEnable() {
    if (Physics* p = GetEngine().TryGet<Physics>()) p->World().Add(*this);
}

void WheelCollider::OnDisable() {
    // Ground queries now fail, and without an owner GetWorldPose shows the wheel hanging at full
    // suspension distance.
    state_->grounded = false;
    state_->owner = nullptr;
}

bool WheelCollider::IsGrounded() const { return state_->grounded; }

bool WheelCollider::GetGroundHit(WheelHit& hit) const {
    // The caller's `hit` is left as it was when the wheel is in the air.
    if (!state_->grounded) return false;
    hit = state_->hit;
    return true;
}

// Radians a second to turns a minute: 10.47 rad/s is about 100 rpm.
float WheelCollider::Rpm() const { return state_->angularVelocity * 60 / (2 * kPi); }
float WheelCollider::SprungMass() const { return state_->sprungMass; }

Rigidbody* WheelCollider::AttachedRigidbody() const { return state_->owner ? state_->owner->self : nullptr; }

void WheelCollider::GetWorldPose(Vec3& position, Quat& rotation) const {
    const Transform& t = GetTransform();
    float travel = IsActiveAndEnabled() && state_->owner ? state_->travel : suspensionDistance;
    position = t.TransformPoint(center) - t.Up() * travel;
    // Order matters: steering turns the axle first, then the wheel rolls about the steered axle.
    rotation = t.Rotation() * AngleAxis(steerAngle, kUp) * AngleAxis(state_->rollAngle, kRight);
}

void PrepareWheels(PhysicsWorld& w, BodyState& body, float dt) {
    btRigidBody& rb = *body.body;
    Physics& physics = w.owner;
    uint32_t mask = MaskFor(physics, body.tag.layer);
    btTransform pose = body.ObjectPose();
    Transform& bodyTransform = body.self->GetTransform();
    // Takes the body's scene pose out of the wheel's, leaving the wheel's place on the body, which
    // ObjectPose then carries to the simulated pose. With the body drawn at z 9.8 and simulated at
    // 10, a wheel drawn at 11.1 is cast from 11.3.
    btTransform toBody = ToBt(bodyTransform.Position(), bodyTransform.Rotation()).inverse();
    // Built on first use and kept for later steps. The feedback is how FinishWheels learns what
    // friction the solver applied.
    if (!body.friction) {
        body.friction = std::make_unique<WheelFrictionConstraint>(rb);
        body.friction->setJointFeedback(&body.frictionFeedback);
    }
    auto& rows = body.friction->rows;
    rows.clear();
    Vec3 com = FromBt(rb.getCenterOfMassPosition());
    for (auto& ref : body.wheels) {
        WheelCollider& wheel = *ref;
        WheelState& s = wheel.State();
        // The wheel's frame from the simulated pose, not the drawn one.
        const Transform& t = wheel.GetTransform();
        btTransform local = toBody * ToBt(t.TransformPoint(wheel.center), t.Rotation());
        btTransform frame = pose * local;
        Vec3 top = FromBt(frame.getOrigin());
        Quat rot = FromBt(frame.getRotation());
        Vec3 up = rot * kUp;
        // From the top of the suspension to the tyre's lowest point at full droop.
        float reach = wheel.suspensionDistance + wheel.radius;
        RaycastHit hit;
        s.grounded = CastRay(w, top, -up, reach, mask, &body, hit);
        s.ground = nullptr;
        // In the air the wheel hangs at full droop, carries nothing and adds no friction rows.
        if (!s.grounded) {
            s.travel = wheel.suspensionDistance;
            s.compression = 0;
            s.sprungMass = 0;
            continue;
        }
        // With suspension 0.3 and radius 0.35, a hit at 0.5 gives travel 0.15 and compression
        // 0.15. Ground closer than the radius counts as full compression.
        float travel = std::clamp(hit.distance - wheel.radius, 0.0f, wheel.suspensionDistance);
        float compression = wheel.suspensionDistance - travel;
        btVector3 arm = ToBt(hit.point - com);
        Vec3 pointVelocity = FromBt(rb.getVelocityInLocalPoint(arm));
        Vec3 groundVelocity(0);
        if (hit.rigidbody && hit.rigidbody->State().inWorld) {
            s.ground = hit.rigidbody->State().body.get();
            groundVelocity = hit.rigidbody->GetPointVelocity(hit.point);
        }
        Vec3 relative = pointVelocity - groundVelocity;
        // Positive while the body sinks towards the ground, so the damper adds to the spring;
        // negative on the rebound.
        float closing = -glm::dot(relative, up);
        const JointSpring& spring = wheel.suspensionSpring;
        float rest = std::clamp(spring.targetPosition, 0.0f, 1.0f) * wheel.suspensionDistance;
        // The spring is slack at `rest`: suspension 0.3 and target 0.5 put it at 0.15, so
        // compression 0.2 with spring 40000, damper 4000 and closing speed 0.1 gives 2000 + 400 =
        // 2400 N. The floor of zero keeps a fast rebound from pulling the body down.
        float load = std::max(0.0f, spring.spring * (compression - rest) + spring.damper * closing);
        s.travel = travel;
        s.compression = compression;
        // The mass this load would hold up: 2400 N at 9.81 is about 245 kg. The lower bound avoids
        // a division by zero without gravity.
        s.sprungMass = load / std::max(0.1f, glm::length(physics.Gravity()));
        Vec3 pushAt = hit.point + up * wheel.forceAppPointDistance;
        rb.applyForce(ToBt(up * load), ToBt(pushAt - com));
        // Only a ground that moves by forces takes the load back. A kinematic one (a deck held still
        // while cars drive on) would keep every push, since nothing clears its forces, and let the
        // whole sum go at once the moment it is released.
        if (s.ground && s.ground->isStaticOrKinematicObject()) s.ground = nullptr;
        if (s.ground) s.ground->applyForce(ToBt(-up * load), ToBt(hit.point) - s.ground->getCenterOfMassPosition());

        // Heading and side of the tyre on the ground.
        Quat steered = rot * AngleAxis(wheel.steerAngle, kUp);
        // Laid onto the ground plane so that drive and friction act along a slope, not into it.
        s.forward = OnPlane(steered * kForward, hit.normal);
        s.side = OnPlane(steered * kRight, hit.normal);
        float forwardGrip = Grip(wheel.forwardFriction) * load;
        // Torque over radius is the force at the road, cut to the grip: 700 at radius 0.35 is 2000
        // N, but a grip limit of 1500 N passes just 1500.
        float drive = std::clamp(wheel.motorTorque / std::max(0.05f, wheel.radius), -forwardGrip, forwardGrip);
        if (drive != 0) rb.applyForce(ToBt(s.forward * drive), arm);
        // Braking is a limit for the solver, not a force applied here, so it can hold the wheel
        // still without driving it backwards.
        float brake = std::max(0.0f, wheel.brakeTorque) / std::max(0.05f, wheel.radius) +
                      std::max(0.0f, wheel.rollingResistance) * load;
        s.gripLimit = forwardGrip;
        s.longitudinalLimit = std::min(brake, forwardGrip);
        s.lateralLimit = Grip(wheel.sidewaysFriction) * load;
        s.groundVelocity = groundVelocity;
        s.contactArm = FromBt(arm);
        // The ground's own speed along the axis goes into the row, so friction works against
        // motion relative to a moving ground. Limits are impulses, force times step: 3000 N over
        // 0.02 s is 60 N s.
        rows.push_back({ToBt(s.side), arm, glm::dot(s.side, groundVelocity), s.lateralLimit * dt});
        rows.push_back({ToBt(s.forward), arm, glm::dot(s.forward, groundVelocity), s.longitudinalLimit * dt});
        // What the ground took from this wheel in the last step, pushed back on it now.
        if (s.ground && glm::dot(s.pendingReaction, s.pendingReaction) > 0)
            s.ground->applyForce(ToBt(s.pendingReaction),
                                 ToBt(s.pendingReactionPoint) - s.ground->getCenterOfMassPosition());
        // Cleared so that a reaction is applied at most once.
        s.pendingReaction = Vec3(0);

        s.hit.point = hit.point;
        s.hit.normal = hit.normal;
        s.hit.force = load;
        s.hit.collider = hit.collider;
    }
    // The constraint is in the world just while there are rows to solve; the flag prevents adding
    // or removing it twice.
    if (!rows.empty() && !body.friction->inWorld) {
        w.world->addConstraint(body.friction.get(), true);
        body.friction->inWorld = true;
    } else if (rows.empty() && body.friction->inWorld) {
        w.world->removeConstraint(body.friction.get());
        body.friction->inWorld = false;
    }
    // Spring forces last one step and must be applied anew, so a body standing on its wheels is
    // kept awake. Passing false leaves a static or kinematic body as it is.
    if (!rows.empty()) rb.activate(false);
}

void FinishWheels(BodyState& body, float dt) {
    btRigidBody& rb = *body.body;
    Vec3 friction = FromBt(body.frictionFeedback.m_appliedForceBodyA);
    // Zeroed so that a step without the constraint in the world does not read this force again.
    body.frictionFeedback.m_appliedForceBodyA.setZero();
    body.frictionFeedback.m_appliedTorqueBodyA.setZero();
    float totalLoad = 0;
    for (auto& ref : body.wheels)
        if (ref && ref->State().grounded) totalLoad += ref->State().hit.force;
    for (auto& ref : body.wheels) {
        if (!ref) continue;
        WheelCollider& wheel = *ref;
        WheelState& s = wheel.State();
        float r = std::max(0.05f, wheel.radius);
        if (s.grounded) {
            // The body's velocity is the solved one; the ground's is the one PrepareWheels stored.
            Vec3 v = FromBt(rb.getVelocityInLocalPoint(ToBt(s.contactArm))) - s.groundVelocity;
            float along = glm::dot(v, s.forward);
            s.hit.sidewaysSlip = glm::dot(v, s.side);
            // A wheel that the brake holds harder than the road can is locked and slides.
            bool locked = wheel.brakeTorque / r >= s.gripLimit && std::abs(along) > kLockedSlide;
            // Slip here is a speed in metres a second, not a ratio, and a rolling wheel has no
            // forward slip.
            s.hit.forwardSlip = locked ? -along : 0;
            // A wheel that is not locked turns with the road: 7 m/s at radius 0.35 is 20 rad/s.
            s.angularVelocity = locked ? 0 : along / r;
            if (s.ground && totalLoad > 0) {
                // The feedback is one sum for the whole body, so it is shared out by load and
                // reversed: 800 N over wheels loaded 3000 N and 1000 N gives 600 and 200.
                s.pendingReaction = -friction * (s.hit.force / totalLoad);
                s.pendingReactionPoint = s.hit.point;
            }
        } else {
            // Spinning free: the motor, the brake and the bearing act on the wheel alone.
            float inertia = std::max(0.01f, 0.5f * wheel.mass * r * r);
            s.angularVelocity += wheel.motorTorque / inertia * dt;
            float stop = wheel.brakeTorque / inertia * dt;
            // A brake strong enough to stop the wheel within this step sets it to zero;
            // subtracting further would spin it the other way.
            s.angularVelocity =
                std::abs(s.angularVelocity) <= stop ? 0 : s.angularVelocity - std::copysign(stop, s.angularVelocity);
            // Dividing, unlike subtracting a share, cannot reverse the spin however large a
            // positive rate is.
            s.angularVelocity /= 1 + wheel.wheelDampingRate * dt;
        }
        // Kept in degrees: 20 rad/s over 0.02 s adds about 22.9.
        s.rollAngle = WrapAngle(s.rollAngle + s.angularVelocity * dt * kRadToDeg);
    }
}

void JointSpring::Describe(Type<JointSpring>& type) {
    type.Field("spring", &JointSpring::spring)
        .Field("damper", &JointSpring::damper)
        .Field("targetPosition", &JointSpring::targetPosition);
}

void WheelFrictionCurve::Describe(Type<WheelFrictionCurve>& type) {
    type.Field("extremumSlip", &WheelFrictionCurve::extremumSlip)
        .Field("extremumValue", &WheelFrictionCurve::extremumValue)
        .Field("asymptoteSlip", &WheelFrictionCurve::asymptoteSlip)
        .Field("asymptoteValue", &WheelFrictionCurve::asymptoteValue)
        .Field("stiffness", &WheelFrictionCurve::stiffness);
}

void WheelCollider::Describe(Type<WheelCollider>& type) {
    // The setters of rpm and isGrounded are empty, so writing them by name does nothing; both are
    // results of the simulation.
    type.Field("center", &WheelCollider::center)
        .Field("radius", &WheelCollider::radius)
        .Field("mass", &WheelCollider::mass)
        .Field("suspensionDistance", &WheelCollider::suspensionDistance)
        .Field("forceAppPointDistance", &WheelCollider::forceAppPointDistance)
        .Field("wheelDampingRate", &WheelCollider::wheelDampingRate)
        .Field("rollingResistance", &WheelCollider::rollingResistance)
        .Field("suspensionSpring", &WheelCollider::suspensionSpring)
        .Field("forwardFriction", &WheelCollider::forwardFriction)
        .Field("sidewaysFriction", &WheelCollider::sidewaysFriction)
        .State("motorTorque", &WheelCollider::motorTorque)
        .State("brakeTorque", &WheelCollider::brakeTorque)
        .State("steerAngle", &WheelCollider::steerAngle)
        .Property(
            "rpm", &WheelCollider::Rpm, [](WheelCollider&, float) {}, false)
        .Property(
            "isGrounded", &WheelCollider::IsGrounded, [](WheelCollider&, bool) {}, false);
}

}  // namespace engine
