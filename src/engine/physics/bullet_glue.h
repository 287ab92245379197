#pragma once
// Private to this folder: only its .cpp files include this, so nothing else sees the library.

#include <btBulletDynamicsCommon.h>

#include <map>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/ref.h"
#include "engine/scene/transform.h"

namespace engine {

inline btVector3 ToBt(const Vec3& v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(const Vec3& p, const Quat& q) { return btTransform(ToBt(q), ToBt(p)); }

/// What a collision object in the world stands for.
struct ObjectTag {
    BodyState* body = nullptr;          ///< The body it moves with, if any.
    ColliderState* collider = nullptr;  ///< Set for a collider of its own (static or trigger).
    int layer = 0;
    bool trigger = false;
    bool Dynamic() const;
    /// The collider behind a contact or ray hit; `part` is the child of a body's compound.
    Collider* ColliderFor(int part) const;
};

struct ColliderState {
    explicit ColliderState(Collider& c) : self(&c) {}
    ~ColliderState();
    Collider* self;
    Physics* physics = nullptr;
    BodyState* owner = nullptr;  ///< Reset by the body when it goes.
    Ref<Rigidbody> ownerRef;     ///< Tells whether `owner` may still be touched while the run shuts down.
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btTriangleMesh> mesh;
    /// Static colliders and triggers stand alone in the world.
    std::unique_ptr<btCollisionObject> object;
    ObjectTag tag;
    size_t shapeKey = 0;
    uint64_t poseVersion = ~0ull;
    bool meshChanged = true;

    void RemoveObject();
    /// The pose of the shape's middle in the world.
    btTransform WorldPose() const;
};

/// The friction of a body's grounded wheels: two solver rows a wheel, sideways and along its heading,
/// each bounded by an impulse, so that the solver holds the tyres together with the joints.
class WheelFrictionConstraint : public btTypedConstraint {
public:
    struct Row {
        btVector3 direction;
        btVector3 arm;    ///< Contact point from the centre of mass.
        btScalar target;  ///< Velocity of the ground under the wheel along the direction.
        btScalar limit;   ///< Largest impulse either way.
    };
    std::vector<Row> rows;
    bool inWorld = false;

    explicit WheelFrictionConstraint(btRigidBody& body) : btTypedConstraint(CONTACT_CONSTRAINT_TYPE, body) {}
    void getInfo1(btConstraintInfo1* info) override {
        info->m_numConstraintRows = static_cast<int>(rows.size());
        info->nub = 0;
    }
    void getInfo2(btConstraintInfo2* info) override {
        for (size_t i = 0; i < rows.size(); ++i) {
            int k = static_cast<int>(i) * info->rowskip;
            const Row& r = rows[i];
            btVector3 angular = r.arm.cross(r.direction);
            for (int a = 0; a < 3; ++a) {
                info->m_J1linearAxis[k + a] = r.direction[a];
                info->m_J1angularAxis[k + a] = angular[a];
            }
            info->m_constraintError[k] = r.target;
            info->m_lowerLimit[k] = -r.limit;
            info->m_upperLimit[k] = r.limit;
            info->cfm[k] = 0;
        }
    }
    void setParam(int, btScalar, int) override {}
    btScalar getParam(int, int) const override { return 0; }
};

struct BodyState {
    explicit BodyState(Rigidbody& b);
    ~BodyState();
    Rigidbody* self;
    Physics* physics = nullptr;
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    ObjectTag tag;
    std::vector<Ref<Collider>> parts;    ///< Child of the compound to collider.
    std::vector<btTransform> partPoses;  ///< Each part's pose in the body object's space.
    std::vector<Ref<WheelCollider>> wheels;
    std::unique_ptr<WheelFrictionConstraint> friction;
    btJointFeedback frictionFeedback;
    bool dirty = true;
    bool customCenter = false;
    Vec3 center{0};  ///< Centre of mass in the object's space.
    uint64_t massVersion = 0;
    bool inWorld = false;
    uint64_t writtenVersion = ~0ull;
    bool showingDrawn = false;
    btTransform previous = btTransform::getIdentity();  ///< Object poses of the last two steps.
    btTransform current = btTransform::getIdentity();
    /// Velocities as the last step began: a collision's speed is the one it struck at, not what
    /// the solver left of it.
    btVector3 linearBeforeStep{0, 0, 0};
    btVector3 angularBeforeStep{0, 0, 0};

    btTransform ObjectPose() const;  ///< From the simulated body.
    void SetObjectPose(const btTransform& pose);
};

struct JointState {
    std::unique_ptr<btGeneric6DofSpring2Constraint> constraint;
    btRigidBody* a = nullptr;
    btRigidBody* b = nullptr;
    Ref<Rigidbody> builtFor;
    /// Where the joint took hold of its connected body, in that body's space. Kept while the
    /// joint holds the same body, so that a rebuild (a part added, a body let go from kinematic)
    /// pulls back to the first hold rather than taking hold again wherever the bodies drifted to.
    Ref<Rigidbody> heldBody;
    btQuaternion heldBasis = btQuaternion::getIdentity();
    bool held = false;
    uint64_t massVersionA = 0, massVersionB = 0;
    bool built = false;
    bool broken = false;
    Physics* physics = nullptr;
    ~JointState();
    void TearDown();
};

struct WheelState {
    Physics* physics = nullptr;
    BodyState* owner = nullptr;
    bool grounded = false;
    WheelHit hit;
    float travel = 0;  ///< Metres the wheel hangs below the top of its travel.
    float compression = 0;
    float angularVelocity = 0;  ///< Radians a second.
    float rollAngle = 0;        ///< Degrees.
    float sprungMass = 0;
    Vec3 forward{0, 0, 1}, side{1, 0, 0};
    Vec3 contactArm{0};  ///< Contact point from the centre of mass.
    btRigidBody* ground = nullptr;
    float lateralLimit = 0, longitudinalLimit = 0, gripLimit = 0;
    Vec3 groundVelocity{0};
    Vec3 pendingReaction{0};  ///< Friction the ground takes in the next step.
    Vec3 pendingReactionPoint{0};
};

struct PhysicsWorld {
    PhysicsWorld(Physics& physics);
    ~PhysicsWorld();
    Physics& owner;
    std::unique_ptr<btDefaultCollisionConfiguration> configuration;
    std::unique_ptr<btCollisionDispatcher> dispatcher;
    std::unique_ptr<btDbvtBroadphase> broadphase;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::unique_ptr<btOverlapFilterCallback> filter;

    std::vector<Ref<Rigidbody>> bodies;
    std::vector<Ref<Collider>> colliders;
    std::vector<Ref<WheelCollider>> wheels;
    std::vector<Ref<CharacterJoint>> joints;

    struct Touch {
        Ref<Collider> a, b;
        bool trigger = false;
        std::vector<ContactPoint> contacts;  ///< Normals towards a.
        float impulse = 0;
    };
    std::map<std::pair<uint64_t, uint64_t>, Touch> touching;
    /// Triggers found overlapping static scenery in this step, by an overlap test alone:
    /// a trigger needs to know that it is touched, not where, and the contact points of a large
    /// trigger against the scenery's meshes cost most of a step. Filled and emptied within a step.
    std::vector<std::pair<Collider*, Collider*>> triggerOverlaps;
    float lastStep = 0.02f;

    void Add(Rigidbody& b);
    void Remove(Rigidbody& b);
    void Add(Collider& c);
    void Remove(Collider& c);
    void Add(WheelCollider& w);
    void Add(CharacterJoint& j);
    /// Takes every constraint that uses this body out of the world.
    void ReleaseConstraints(BodyState& body);
};

/// The nearest enabled body on or above an object.
Rigidbody* OwningBody(const SceneObject& object);

/// The ray test shared by queries and wheels; `skip` is a body the ray does not see.
bool CastRay(PhysicsWorld& w, const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
             const BodyState* skip, RaycastHit& hit);

// Wheels: forces and friction rows before a step, roll and slip after it.
void PrepareWheels(PhysicsWorld& w, BodyState& body, float dt);
void FinishWheels(BodyState& body, float dt);
// Joints: built, rebuilt or torn down to match their fields.
void SyncJoint(CharacterJoint& joint, float dt);
void CheckJoint(CharacterJoint& joint);

}  // namespace engine
