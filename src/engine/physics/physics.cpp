/*
 * Keeps a Bullet world in step with the scene, advances it and reports touches and ray hits. Sync
 * carries scene changes across in a fixed order: body poses, colliders, body rebuilds, wheels,
 * then joints. PhysicsStep calls it, runs one Bullet step, writes poses back and compares the
 * touching pairs with the previous step's to send enter, stay and exit. AfterPhysics then blends
 * the last two poses for drawing. Transform versions tell this code's own writes from moves made
 * by the game.
 */
#include "engine/physics/physics.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include "engine/core/log.h"
#include "engine/physics/bullet_glue.h"
#include "engine/scene/engine.h"

namespace engine {

namespace {

constexpr float kTouchSlop = 0.005f;    ///< Metres apart that still count as touching.
constexpr float kSleepLinear = 0.05f;   ///< Metres a second under which a body may fall asleep.
constexpr float kSleepAngular = 0.05f;  ///< Radians a second.

/// Decides which pairs of objects the world looks at closely (engine.md, Physics).
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(Physics& physics) : physics_(physics) {}
    // Runs when the broadphase finds a new pair. A kinematic platform against a static wall is
    // refused, since neither can be pushed, but the same platform against a trigger is let
    // through. Objects without a tag are refused as well.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* a = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(p0->m_clientObject)->getUserPointer());
        auto* b = static_cast<const ObjectTag*>(static_cast<btCollisionObject*>(p1->m_clientObject)->getUserPointer());
        if (!a || !b) return false;
        if (!a->body && !b->body) return false;  // Two static things never meet.
        if (a->body == b->body) return false;    // Parts of one body.
        if (!physics_.LayersCollide(a->layer, b->layer)) return false;
        if (a->trigger || b->trigger) return true;  // Kinematic or not.
        return a->Dynamic() || b->Dynamic();
    }

private:
    Physics& physics_;
};

/// Whether two convex shapes meet, margins included, without working out where.
bool ConvexOverlap(const btConvexShape& a, const btTransform& ta, const btConvexShape& b, const btTransform& tb) {
    btGjkEpaSolver2::sResults result;
    // Distance measures between the shapes without their margins, so these are added back: cores
    // 0.05 apart with margins of 0.04 each overlap, since 0.05 is within 0.08. It returns false on
    // penetration, and also when it finds no answer, which the status below tells apart.
    if (btGjkEpaSolver2::Distance(&a, ta, &b, tb, tb.getOrigin() - ta.getOrigin(), result))
        return result.distance <= a.getMargin() + b.getMargin();
    return result.status == btGjkEpaSolver2::sResults::Penetrating;
}

/// Stops at the first triangle of a mesh that a convex shape meets.
class FirstTriangleMet : public btTriangleCallback {
public:
    FirstTriangleMet(const btConvexShape& convex, const btTransform& inMesh, btScalar margin)
        : convex_(convex), inMesh_(inMesh), margin_(margin) {}
    bool met = false;

    void processTriangle(btVector3* corners, int /*part*/, int /*index*/) override {
        // The mesh walk offers no way to stop, so the remaining triangles are passed over cheaply
        // here.
        if (met) return;
        btTriangleShape triangle(corners[0], corners[1], corners[2]);
        triangle.setMargin(margin_);
        // The corners are already in mesh space, as is inMesh_, so the triangle needs no transform
        // of its own.
        met = ConvexOverlap(convex_, inMesh_, triangle, btTransform::getIdentity());
    }

private:
    const btConvexShape& convex_;
    btTransform inMesh_;
    btScalar margin_;
};

bool ShapesOverlap(const btCollisionObject& a, const btCollisionObject& b) {
    const btCollisionShape* sa = a.getCollisionShape();
    const btCollisionShape* sb = b.getCollisionShape();
    if (sa->isConvex() && sb->isConvex())
        return ConvexOverlap(*static_cast<const btConvexShape*>(sa), a.getWorldTransform(),
                             *static_cast<const btConvexShape*>(sb), b.getWorldTransform());
    const btCollisionObject* convex = sa->isConvex() ? &a : &b;
    const btCollisionObject* mesh = sa->isConvex() ? &b : &a;
    // Only convex against convex or convex against concave is tested; two meshes, or a compound,
    // count as not overlapping.
    if (!convex->getCollisionShape()->isConvex() || !mesh->getCollisionShape()->isConcave()) return false;
    const auto& shape = *static_cast<const btConvexShape*>(convex->getCollisionShape());
    const auto& concave = *static_cast<const btConcaveShape*>(mesh->getCollisionShape());
    // Bringing the convex shape into mesh space lets its bounding box pick out just the triangles
    // near it.
    btTransform inMesh = mesh->getWorldTransform().inverse() * convex->getWorldTransform();
    btVector3 low, high;
    shape.getAabb(inMesh, low, high);
    FirstTriangleMet first(shape, inMesh, concave.getMargin());
    concave.processAllTriangles(&first, low, high);
    return first.met;
}

/// Hands pairs of a trigger and a static collider to an overlap test, and the rest to the usual
/// contact generation.
class Dispatcher : public btCollisionDispatcher {
public:
    Dispatcher(btCollisionConfiguration* configuration, PhysicsWorld& world)
        : btCollisionDispatcher(configuration), world_(world) {
        setNearCallback(&Dispatcher::NearCallback);
    }

private:
    static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
        auto* a = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
        auto* b = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
        auto* ta = static_cast<const ObjectTag*>(a->getUserPointer());
        auto* tb = static_cast<const ObjectTag*>(b->getUserPointer());
        // A trigger against static scenery; two triggers keep their contacts, which stay steadier
        // for the sensors that hold on to what rests in them.
        bool triggerOnScenery =
            ta && tb && ta->collider && tb->collider && ta->trigger != tb->trigger && !(ta->trigger ? tb : ta)->body;
        if (!triggerOnScenery) {
            defaultNearCallback(pair, dispatcher, info);
            return;
        }
        // No manifold is made on this route, so the overlap goes into a list that CollectTouches
        // reads after the step.
        if (!dispatcher.needsCollision(a, b) || !ShapesOverlap(*a, *b)) return;
        static_cast<Dispatcher&>(dispatcher)
            .world_.triggerOverlaps.emplace_back(ta->collider->self, tb->collider->self);
    }

    PhysicsWorld& world_;
};

template <class T>
void Purge(std::vector<Ref<T>>& list) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
}

btTransform ObjectPoseOf(const Transform& t) { return ToBt(t.Position(), t.Rotation()); }

/// By its bits, with both zeros the same: asked of every collider at every step.
size_t Mix(size_t h, float v) { return h * 1000003u ^ std::bit_cast<uint32_t>(v == 0 ? 0.0f : v); }
size_t Mix(size_t h, const Vec3& v) { return Mix(Mix(Mix(h, v.x), v.y), v.z); }

/// Parameters that decide a collider's shape; a change rebuilds it.
size_t ShapeKey(const Collider& c) {
    // The centre and the trigger flag do not alter the shape itself, but they are hashed because a
    // change must drop the separate object or rebuild the owning body, and SyncCollider does that
    // when the key differs.
    size_t h = Mix(Mix(7, c.GetTransform().LossyScale()), c.center);
    h = h * 31 + (c.isTrigger ? 1 : 0);
    if (auto* b = ComponentAs<BoxCollider>(&c)) h = Mix(h * 3 + 1, b->size);
    if (auto* s = ComponentAs<SphereCollider>(&c)) h = Mix(h * 3 + 2, s->radius);
    if (auto* k = ComponentAs<CapsuleCollider>(&c))
        h = Mix(Mix(h * 3 + 3, k->radius), k->height) * 5 + static_cast<size_t>(k->direction);
    // Mesh data is left out of the key; SetMesh raises meshChanged instead.
    if (auto* m = ComponentAs<MeshCollider>(&c)) h = h * 7 + (m->convex ? 11 : 13);
    return h;
}

float MaxComponent(const Vec3& v) { return std::max({std::abs(v.x), std::abs(v.y), std::abs(v.z)}); }

std::unique_ptr<btCollisionShape> BuildShape(ColliderState& s, bool onBody) {
    Collider& c = *s.self;
    Vec3 scale = c.GetTransform().LossyScale();
    if (auto* b = dynamic_cast<BoxCollider*>(&c))
        return std::make_unique<btBoxShape>(ToBt(glm::max(glm::abs(b->size * scale) * 0.5f, Vec3(0.001f))));
    if (auto* sp = dynamic_cast<SphereCollider*>(&c))
        return std::make_unique<btSphereShape>(std::max(0.001f, sp->radius * MaxComponent(scale)));
    if (auto* k = dynamic_cast<CapsuleCollider*>(&c)) {
        float r = std::max(0.001f, k->radius * MaxComponent(scale));
        // Bullet's capsule length excludes the round ends. Height 2 with radius 0.5 gives 1, and
        // height 0.8 would give -0.2, which is raised to 0 and leaves a sphere.
        float len = std::max(0.0f, k->height * std::abs(scale[std::clamp(k->direction, 0, 2)]) - 2 * r);
        switch (k->direction) {
            case 0:
                return std::make_unique<btCapsuleShapeX>(r, len);
            case 2:
                return std::make_unique<btCapsuleShapeZ>(r, len);
            default:
                return std::make_unique<btCapsuleShape>(r, len);
        }
    }
    auto& m = dynamic_cast<MeshCollider&>(c);
    // Bullet's triangle mesh shape is for objects that do not move, so a collider on a body gets
    // the hull even when convex is off.
    if (m.convex || onBody) {
        auto hull = std::make_unique<btConvexHullShape>();
        // Passing false puts off the bounds update for each point, so recalcLocalAabb must follow
        // the loop.
        for (const Vec3& v : m.vertices) hull->addPoint(ToBt(v * scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    // The triangle mesh shape refers to this data without copying it, so the state keeps the mesh
    // alive for as long as the shape.
    s.mesh = std::make_unique<btTriangleMesh>();
    int n = static_cast<int>(m.vertices.size());
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
        int a = m.triangles[i], b = m.triangles[i + 1], d = m.triangles[i + 2];
        if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;  // Bad content: skip it.
        s.mesh->addTriangle(ToBt(m.vertices[a] * scale), ToBt(m.vertices[b] * scale), ToBt(m.vertices[d] * scale));
    }
    if (s.mesh->getNumTriangles() == 0) return std::make_unique<btEmptyShape>();
    return std::make_unique<btBvhTriangleMeshShape>(s.mesh.get(), true);
}

// Gives the weight of a collider when RebuildBody averages the centre of mass; the body's mass
// does not come from it. A collider that is not a box, sphere or capsule weighs 1.
float Volume(const Collider& c) {
    Vec3 scale = glm::abs(c.GetTransform().LossyScale());
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        Vec3 s = glm::abs(b->size) * scale;
        return s.x * s.y * s.z;
    }
    if (auto* sp = dynamic_cast<const SphereCollider*>(&c))
        return 4.19f * std::pow(sp->radius * MaxComponent(scale), 3.0f);
    if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) return 3.14f * k->radius * k->radius * k->height;
    return 1;
}

}  // namespace

// ---- Tags ----

bool ObjectTag::Dynamic() const { return body && body->self && !body->self->IsKinematic(); }

// A separate object names its collider directly. A body's compound is looked up by child index,
// which matches parts because RebuildBody fills both in the same order. An index out of range
// gives null.
Collider* ObjectTag::ColliderFor(int part) const {
    if (collider) return collider->self;
    if (!body || part < 0 || part >= static_cast<int>(body->parts.size())) return nullptr;
    return body->parts[static_cast<size_t>(part)].Get();
}

// Finds the nearest usable body, starting at the object itself. A disabled or unregistered body is
// passed over, so its colliders can fall to a body higher up or become static.
Rigidbody* OwningBody(const SceneObject& object) {
    // Asked of every collider at every step: no list of the components is made.
    for (const SceneObject* o = &object; o; o = o->Parent()) {
        for (const auto& c : o->Components()) {
            auto* b = ComponentAs<Rigidbody>(c.get());
            if (b && b->IsAlive() && b->IsEnabled() && b->State().physics) return b;
        }
    }
    return nullptr;
}

// ---- The world ----

PhysicsWorld::PhysicsWorld(Physics& physics) : owner(physics) {
    configuration = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher = std::make_unique<Dispatcher>(configuration.get(), *this);
    broadphase = std::make_unique<btDbvtBroadphase>();
    solver = std::make_unique<btSequentialImpulseConstraintSolver>();
    // The world stores bare pointers to the parts made above, so they must exist first and outlive
    // it.
    world = std::make_unique<btDiscreteDynamicsWorld>(dispatcher.get(), broadphase.get(), solver.get(),
                                                      configuration.get());
    filter = std::make_unique<PairFilter>(physics);
    world->getPairCache()->setOverlapFilterCallback(filter.get());
    world->getSolverInfo().m_numIterations = Physics::kSolverIterations;
    world->setGravity(ToBt(physics.Gravity()));
}

PhysicsWorld::~PhysicsWorld() {
    for (auto& j : joints)
        if (j) j->State().TearDown();
    for (auto& b : bodies)
        if (b) Remove(*b);
    for (auto& c : colliders)
        if (c) c->State().RemoveObject();
}

void PhysicsWorld::Add(Rigidbody& b) {
    BodyState& s = b.State();
    s.physics = &owner;
    s.dirty = true;
    // No real version is expected to equal this value, so the transform counts as moved by the
    // game.
    s.writtenVersion = ~0ull;
    if (std::find(bodies.begin(), bodies.end(), Ref<Rigidbody>(&b)) == bodies.end()) bodies.emplace_back(&b);
    // Colliders below may now belong to this body.
    for (auto& c : colliders)
        if (c && c->State().owner) c->State().owner->dirty = true;
}

// Constraints hold references to the Bullet body, so they must leave before it is removed. Joints
// torn down here are built again by SyncJoint at the end of Sync, if still usable.
void PhysicsWorld::ReleaseConstraints(BodyState& body) {
    for (auto& j : joints)
        if (j && (j->State().a == body.body.get() || j->State().b == body.body.get())) j->State().TearDown();
    if (body.friction) {
        if (body.friction->inWorld) world->removeConstraint(body.friction.get());
        body.friction->inWorld = false;
    }
}

void PhysicsWorld::Remove(Rigidbody& b) {
    BodyState& s = b.State();
    // This must come before removeRigidBody, and while the state still points at the world.
    ReleaseConstraints(s);
    if (s.inWorld) world->removeRigidBody(s.body.get());
    s.inWorld = false;
    for (auto& c : colliders)
        if (c && c->State().owner == &s) c->State().owner = nullptr;
    for (auto& w : wheels)
        if (w && w->State().owner == &s) w->State().owner = nullptr;
    s.wheels.clear();
    s.parts.clear();
    s.physics = nullptr;
    std::erase(bodies, Ref<Rigidbody>(&b));
}

void PhysicsWorld::Add(Collider& c) {
    c.State().physics = &owner;
    // Zeroing the key makes SyncCollider see a change and build the shape.
    c.State().shapeKey = 0;
    if (std::find(colliders.begin(), colliders.end(), Ref<Collider>(&c)) == colliders.end()) colliders.emplace_back(&c);
}

void PhysicsWorld::Remove(Collider& c) {
    ColliderState& s = c.State();
    if (s.owner && s.ownerRef) s.owner->dirty = true;
    s.owner = nullptr;
    // RemoveObject reaches the world through physics, so that pointer is cleared only afterwards.
    s.RemoveObject();
    s.physics = nullptr;
    std::erase(colliders, Ref<Collider>(&c));
}

void PhysicsWorld::Add(WheelCollider& w) {
    w.State().physics = &owner;
    if (std::find(wheels.begin(), wheels.end(), Ref<WheelCollider>(&w)) == wheels.end()) wheels.emplace_back(&w);
}

void PhysicsWorld::Add(CharacterJoint& j) {
    j.State().physics = &owner;
    if (std::find(joints.begin(), joints.end(), Ref<CharacterJoint>(&j)) == joints.end()) joints.emplace_back(&j);
}

void ColliderState::RemoveObject() {
    if (object && physics) physics->World().world->removeCollisionObject(object.get());
    object.reset();
}

ColliderState::~ColliderState() {
    if (owner && ownerRef) owner->dirty = true;
    RemoveObject();
}

btTransform ColliderState::WorldPose() const {
    const Transform& t = self->GetTransform();
    // The centre passes through the full transform, scale included, while the pose carries only
    // rotation because the scale is already built into the shape.
    return ToBt(t.TransformPoint(self->center), t.Rotation());
}

// ---- Bodies ----

btTransform BodyState::ObjectPose() const {
    // Bullet's body origin is the centre of mass. With center (0,0.5,0), an unrotated body at
    // height 2 gives an object at height 1.5.
    return body->getWorldTransform() * btTransform(btQuaternion::getIdentity(), ToBt(-center));
}

void BodyState::SetObjectPose(const btTransform& pose) {
    btTransform t = pose * btTransform(btQuaternion::getIdentity(), ToBt(center));
    body->setWorldTransform(t);
    body->setInterpolationWorldTransform(t);
    // Setting both poses alike stops AfterPhysics from sweeping the drawn object across a jump.
    previous = current = pose;
}

namespace {

// Rebuilds the compound, mass and flags from the colliders SyncCollider has assigned, then puts
// the body back into the world. Every shape must be current by now, because the compound holds
// bare pointers to them.
void RebuildBody(PhysicsWorld& w, BodyState& s) {
    Rigidbody& rb = *s.self;
    btTransform objectPose = ObjectPoseOf(rb.GetTransform());
    btTransform inverse = objectPose.inverse();
    btVector3 velocity = s.body->getLinearVelocity(), spin = s.body->getAngularVelocity();
    // Bullet chooses the collision group and makes the pairs when a body is added, so changed
    // flags or layers take hold by removing it and adding it again.
    if (s.inWorld) {
        w.ReleaseConstraints(s);
        w.world->removeRigidBody(s.body.get());
    }
    // Parts in collider order, each placed in the body object's space.
    s.parts.clear();
    s.partPoses.clear();
    Vec3 weighted(0);
    float volume = 0;
    for (auto& c : w.colliders) {
        ColliderState& cs = c->State();
        // Triggers have objects of their own and add neither shape nor weight to the body.
        if (cs.owner != &s || c->isTrigger || !cs.shape) continue;
        btTransform rel = inverse * cs.WorldPose();
        s.parts.emplace_back(c.Get());
        s.partPoses.push_back(rel);
        float v = Volume(*c);
        weighted += FromBt(rel.getOrigin()) * v;
        volume += v;
    }
    // A centre set by hand is kept. Otherwise volumes 1 at x = 0 and 3 at x = 2 give 6 / 4 = 1.5.
    if (!s.customCenter) s.center = volume > 0 ? weighted / volume : Vec3(0);
    s.compound = std::make_unique<btCompoundShape>(true, static_cast<int>(s.parts.size()));
    // Moving each child by minus the centre puts the compound's origin on the centre of mass,
    // where Bullet expects it.
    btTransform shift(btQuaternion::getIdentity(), ToBt(-s.center));
    for (size_t i = 0; i < s.parts.size(); ++i)
        s.compound->addChildShape(shift * s.partPoses[i], s.parts[i]->State().shape.get());
    s.body->setCollisionShape(s.compound.get());
    // Bullet treats a mass of zero as immovable, so a dynamic body gets at least a tiny one.
    float mass = std::max(rb.mass, 1e-4f);
    // Used as it stands when the body has no parts, so that it can still turn under a torque.
    btVector3 inertia(mass, mass, mass);
    if (!s.parts.empty()) s.compound->calculateLocalInertia(mass, inertia);
    if (rb.IsKinematic()) {
        s.body->setMassProps(0, btVector3(0, 0, 0));
        s.body->setCollisionFlags(s.body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        s.body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        // A body let go from kinematic starts with no push left over from before.
        if (s.body->isKinematicObject()) s.body->clearForces();
        s.body->setMassProps(mass, inertia);
        s.body->setCollisionFlags(s.body->getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT);
        // The plain setter has no effect on a body in this state, so the change has to be forced;
        // otherwise it could not fall asleep again.
        if (s.body->getActivationState() == DISABLE_DEACTIVATION) s.body->forceActivationState(ACTIVE_TAG);
        s.body->setLinearVelocity(velocity);
        s.body->setAngularVelocity(spin);
    }
    s.body->updateInertiaTensor();
    s.SetObjectPose(objectPose);
    s.tag.layer = rb.Object().Layer();
    w.world->addRigidBody(s.body.get());
    // addRigidBody gives a dynamic body the world's gravity, so switching it off must come after.
    if (!rb.useGravity || rb.IsKinematic()) s.body->setGravity(btVector3(0, 0, 0));
    s.inWorld = true;
    s.dirty = false;
    // The pose just taken counts as known, so SyncBodyPose does not treat it as another move.
    s.writtenVersion = rb.GetTransform().Version();
    // SyncJoint compares this number to learn that its frames are out of date.
    ++s.massVersion;
}

// Compares each part's pose relative to the body object with the one the compound was built from,
// so moving the whole object changes nothing. The squared limit 1e-8 is a shift of 0.1 mm. A
// destroyed part also asks for a rebuild.
bool PartsMoved(const BodyState& s) {
    btTransform inverse = ObjectPoseOf(s.self->GetTransform()).inverse();
    for (size_t i = 0; i < s.parts.size(); ++i) {
        const Collider* c = s.parts[i].Get();
        if (!c) return true;
        btTransform rel = inverse * c->State().WorldPose();
        if ((rel.getOrigin() - s.partPoses[i].getOrigin()).length2() > 1e-8f ||
            rel.getRotation().angleShortestPath(s.partPoses[i].getRotation()) > 1e-4f)
            return true;
    }
    return false;
}

/// Takes up a move the game made; before a step, also puts back the simulated pose of a body
/// that shows its drawn one.
void SyncBodyPose(BodyState& s, bool beforeStep) {
    Rigidbody& rb = *s.self;
    Transform& t = rb.GetTransform();
    if (rb.IsKinematic()) {
        // Follows its transform; the step works out its velocity from the move.
        s.body->setWorldTransform(ObjectPoseOf(t) * btTransform(btQuaternion::getIdentity(), ToBt(s.center)));
        s.previous = s.current = ObjectPoseOf(t);
        return;
    }
    // A version other than the one last written here means the transform was changed elsewhere,
    // and that move wins over the simulation.
    if (t.Version() != s.writtenVersion) {
        s.SetObjectPose(ObjectPoseOf(t));
        s.body->activate(true);
        s.writtenVersion = t.Version();
        s.showingDrawn = false;
    } else if (s.showingDrawn && beforeStep) {
        t.SetPositionAndRotation(FromBt(s.current.getOrigin()), FromBt(s.current.getRotation()));
        s.writtenVersion = t.Version();
        s.showingDrawn = false;
    }
}

void ApplyDragAndLocks(BodyState& s, float dt) {
    Rigidbody& rb = *s.self;
    // Drag as the share of velocity lost each second.
    if (s.body->isActive()) {
        // Drag 0.5 over a 0.02 s step keeps 0.99 of the velocity. The floor of 0 stops a large
        // drag from reversing the motion.
        s.body->setLinearVelocity(s.body->getLinearVelocity() * std::max(0.0f, 1 - rb.drag * dt));
        s.body->setAngularVelocity(s.body->getAngularVelocity() * std::max(0.0f, 1 - rb.angularDrag * dt));
    }
    int f = rb.constraints;
    // A factor of 0 on an axis makes the solver ignore pushes along it; each flag bit freezes one
    // axis.
    s.body->setLinearFactor(
        btVector3(f & kFreezePositionX ? 0 : 1, f & kFreezePositionY ? 0 : 1, f & kFreezePositionZ ? 0 : 1));
    s.body->setAngularFactor(
        btVector3(f & kFreezeRotationX ? 0 : 1, f & kFreezeRotationY ? 0 : 1, f & kFreezeRotationZ ? 0 : 1));
    // Either way each step, so that gravity switched back on takes effect again.
    s.body->setGravity(rb.useGravity ? ToBt(s.physics ? s.physics->Gravity() : Vec3(0, -9.81f, 0))
                                     : btVector3(0, 0, 0));
}

// Brings one collider up to date: its shape, its owner and, for a trigger or static collider, its
// separate Bullet object. Bodies are only marked dirty here and are rebuilt later in the same
// Sync.
void SyncCollider(PhysicsWorld& w, Collider& c) {
    ColliderState& s = c.State();
    Rigidbody* ownerBody = OwningBody(c.Object());
    BodyState* owner = ownerBody ? &ownerBody->State() : nullptr;
    size_t key = ShapeKey(c);
    if (key != s.shapeKey || s.meshChanged) {
        // The object points at the old shape, so it leaves the world before the shape is freed.
        s.RemoveObject();
        if (s.owner) s.owner->dirty = true;
        // The old shape must go before BuildShape replaces the triangle data it may refer to.
        s.shape.reset();
        s.shape = BuildShape(s, owner && !c.isTrigger);
        s.shapeKey = key;
        s.meshChanged = false;
        if (owner) owner->dirty = true;
    }
    if (owner != s.owner) {
        if (s.owner) s.owner->dirty = true;
        if (owner) owner->dirty = true;
        s.owner = owner;
        s.ownerRef = Ref<Rigidbody>(ownerBody);
        s.RemoveObject();
    }
    // A solid collider on a body lives in that body's compound and needs no object. A trigger has
    // one even on a body, since it must not push anything.
    bool alone = !owner || c.isTrigger;
    if (!alone) return;
    if (!s.object) {
        s.object = std::make_unique<btCollisionObject>();
        s.object->setCollisionShape(s.shape.get());
        s.tag = ObjectTag{owner, &s, c.Object().Layer(), c.isTrigger};
        s.object->setUserPointer(&s.tag);
        int flags = c.isTrigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
        if (owner)
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        else
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        s.object->setCollisionFlags(flags);
        s.object->setActivationState(DISABLE_DEACTIVATION);
        s.object->setWorldTransform(s.WorldPose());
        s.object->setFriction(0.8f);
        w.world->addCollisionObject(s.object.get());
        s.poseVersion = c.GetTransform().Version();
    }
    // Refreshed each time so that ray queries see the current owner and layer without a new
    // object.
    s.tag.body = owner;
    s.tag.layer = c.Object().Layer();
    // A trigger on a body is placed at every sync, while a static collider is placed again only
    // when its transform version changes.
    if (owner || c.GetTransform().Version() != s.poseVersion) {
        s.object->setWorldTransform(s.WorldPose());
        // Updates the broadphase bounds at once, so a ray cast straight after Sync finds the
        // object in its new place.
        w.world->updateSingleAabb(s.object.get());
        s.poseVersion = c.GetTransform().Version();
    }
}

// ---- Events ----

void Deliver(SceneObject& object, const std::function<void(Component&)>& call) {
    // A handler may add or destroy components, so the targets are gathered first as references and
    // checked again before each call.
    std::vector<Ref<Component>> targets;
    for (auto& c : object.Components())
        if (c->IsAlive() && c->IsEnabled()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.Get(); c && c->IsActiveAndEnabled())
            c->GetEngine().Guard(c, "physics event", [&] { call(*c); });
}

/// Sends to the collider's own object and to its body's object, once each.
void DeliverToSide(Collider& self, const std::function<void(Component&)>& call) {
    SceneObject* own = &self.Object();
    Rigidbody* body = self.AttachedRigidbody();
    SceneObject* bodyObject = body ? &body->Object() : nullptr;
    Deliver(*own, call);
    // The body's object is checked because a handler on the collider's object may just have
    // destroyed it.
    if (bodyObject && bodyObject != own && bodyObject->IsAlive()) Deliver(*bodyObject, call);
}

enum class Phase { Enter, Stay, Exit };

void SendTrigger(Phase phase, Collider& to, Collider& other) {
    // A handler may destroy the other collider; the reference then reads as null and the remaining
    // handlers are skipped.
    Ref<Collider> keep(&other);
    DeliverToSide(to, [&](Component& c) {
        if (!keep) return;
        if (phase == Phase::Enter) c.OnTriggerEnter(*keep);
        if (phase == Phase::Stay) c.OnTriggerStay(*keep);
        if (phase == Phase::Exit) c.OnTriggerExit(*keep);
    });
}

/// The velocity of a body's point as the step began (zero for none).
Vec3 ImpactVelocity(Rigidbody* body, const Vec3& point) {
    if (!body || !body->State().body) return Vec3(0);
    const BodyState& s = body->State();
    // A point's velocity is the linear part plus spin crossed with the arm from the centre of
    // mass: spin (0,2,0) and arm (1,0,0) add (0,0,-2). The values saved before the step are used
    // because the solver has already changed the current ones.
    btVector3 arm = ToBt(point) - s.body->getCenterOfMassPosition();
    return FromBt(s.linearBeforeStep + s.angularBeforeStep.cross(arm));
}

void SendCollision(Phase phase, Collider& to, Collider& other, const PhysicsWorld::Touch& touch, bool flip) {
    Collision col;
    col.collider = &other;
    col.thisCollider = &to;
    col.rigidbody = other.AttachedRigidbody();
    col.impulse = touch.impulse;
    for (ContactPoint p : touch.contacts) {
        // Stored normals point towards touch.a, so the event for the other side needs them
        // reversed.
        if (flip) p.normal = -p.normal;
        col.contacts.push_back(p);
    }
    Vec3 at = col.contacts.empty() ? to.GetTransform().Position() : col.contacts[0].point;
    Vec3 vThis = ImpactVelocity(to.AttachedRigidbody(), at);
    Vec3 vOther = ImpactVelocity(col.rigidbody, at);
    // A body moving at 10 along an axis into static ground sees -10 along it.
    col.relativeVelocity = vOther - vThis;
    DeliverToSide(to, [&](Component& c) {
        if (phase == Phase::Enter) c.OnCollisionEnter(col);
        if (phase == Phase::Stay) c.OnCollisionStay(col);
        if (phase == Phase::Exit) c.OnCollisionExit(col);
    });
}

bool Registered(const Collider* c) { return c && c->State().physics && c->IsActiveAndEnabled(); }

void Dispatch(Phase phase, PhysicsWorld::Touch& t) {
    Collider* a = t.a.Get();
    Collider* b = t.b.Get();
    if (!Registered(a) || !Registered(b)) return;  // Gone or switched off: no event.
    if (t.trigger) {
        SendTrigger(phase, *a, *b);
        // The first side's handlers may have destroyed or disabled either collider, so both are
        // looked up again.
        if (Registered(t.a.Get()) && Registered(t.b.Get())) SendTrigger(phase, *b, *a);
    } else {
        SendCollision(phase, *a, *b, t, false);
        if (Registered(t.a.Get()) && Registered(t.b.Get())) SendCollision(phase, *b, *a, t, true);
    }
}

// Gathers the overlap list and Bullet's contacts into one entry per pair of colliders, however
// many manifolds or points they share.
void CollectTouches(PhysicsWorld& w, std::map<std::pair<uint64_t, uint64_t>, PhysicsWorld::Touch>& now) {
    for (auto [ca, cb] : w.triggerOverlaps) {
        if (ca == cb) continue;
        // The smaller id goes first, so ids 9 and 4 give the key (4,9) whichever order Bullet
        // reports. Without this a lasting touch could look like an exit and an enter.
        bool swap = ca->Id() > cb->Id();
        auto& touch = now[swap ? std::make_pair(cb->Id(), ca->Id()) : std::make_pair(ca->Id(), cb->Id())];
        touch.a = Ref<Collider>(swap ? cb : ca);
        touch.b = Ref<Collider>(swap ? ca : cb);
        touch.trigger = true;
    }
    w.triggerOverlaps.clear();
    int n = w.dispatcher->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = w.dispatcher->getManifoldByIndexInternal(i);
        auto* ta = static_cast<const ObjectTag*>(m->getBody0()->getUserPointer());
        auto* tb = static_cast<const ObjectTag*>(m->getBody1()->getUserPointer());
        if (!ta || !tb) continue;
        bool trigger = ta->trigger || tb->trigger;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Bullet keeps points that are still slightly apart. At a distance of 0.003 a solid
            // contact counts as touching, but a trigger needs 0 or less.
            if (p.getDistance() > (trigger ? 0.0f : kTouchSlop)) continue;
            // For a body's compound the index names the child that was hit; a separate object
            // ignores it.
            Collider* ca = ta->ColliderFor(p.m_index0);
            Collider* cb = tb->ColliderFor(p.m_index1);
            if (!ca || !cb || ca == cb) continue;
            bool swap = ca->Id() > cb->Id();
            auto key = swap ? std::make_pair(cb->Id(), ca->Id()) : std::make_pair(ca->Id(), cb->Id());
            auto& touch = now[key];
            if (!touch.a) {
                touch.a = Ref<Collider>(swap ? cb : ca);
                touch.b = Ref<Collider>(swap ? ca : cb);
                touch.trigger = trigger;
            }
            // Bullet's normal points from body 1 to body 0.
            Vec3 normal = FromBt(p.m_normalWorldOnB);
            touch.contacts.push_back({FromBt(p.m_positionWorldOnB), swap ? -normal : normal, p.getDistance()});
            // Impulses add up over all points of the pair, giving the total for the step.
            touch.impulse += p.getAppliedImpulse();
        }
    }
}

}  // namespace

// ---- The subsystem ----

Physics::Physics() {
    // All bits set: every layer starts out colliding with every other.
    collisionMask_.fill(~0u);
    world_ = std::make_unique<PhysicsWorld>(*this);
}

Physics::~Physics() = default;

Physics& Physics::Of(Engine& engine) { return engine.Get<Physics>(); }

Physics* Physics::Find() {
    Engine* e = Engine::CurrentOrNull();
    return e ? e->TryGet<Physics>() : nullptr;
}

void Physics::SetGravity(const Vec3& g) {
    gravity_ = g;
    world_->world->setGravity(ToBt(g));
    // Bullet's own call passes gravity on to active bodies only, so sleeping ones are set here.
    // Bodies with gravity off are put right by ApplyDragAndLocks at the next step.
    for (auto& b : world_->bodies)
        if (b && b->useGravity && !b->IsKinematic()) b->State().body->setGravity(ToBt(g));
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    // Layers wrap to 0..31, so 33 means 1. Both masks are changed below, which keeps the table
    // symmetric.
    a &= 31, b &= 31;
    uint32_t ba = 1u << b, bb = 1u << a;
    collisionMask_[a] = ignore ? collisionMask_[a] & ~ba : collisionMask_[a] | ba;
    collisionMask_[b] = ignore ? collisionMask_[b] & ~bb : collisionMask_[b] | bb;
    // Pairs already found are looked at again.
    for (auto& c : world_->colliders)
        if (c) c->State().RemoveObject();
    for (auto& r : world_->bodies)
        if (r) r->State().dirty = true;
}

bool Physics::GetIgnoreLayerCollision(int a, int b) const { return !LayersCollide(a, b); }

void Physics::Sync() { Sync(false); }

void Physics::Sync(bool beforeStep) {
    PhysicsWorld& w = *world_;
    float dt = w.lastStep;
    // Dead references go first, because several loops below use their entries without a check.
    Purge(w.bodies);
    Purge(w.colliders);
    Purge(w.wheels);
    Purge(w.joints);
    // Poses of bodies first, so that triggers riding on them are placed from the simulated pose.
    for (auto& b : w.bodies)
        if (b && !b->State().dirty && b->State().inWorld) SyncBodyPose(b->State(), beforeStep);
    for (auto& c : w.colliders)
        if (c) SyncCollider(w, *c);
    for (auto& b : w.bodies) {
        BodyState& s = b->State();
        // Runs after all colliders are synced, since they set the dirty flags and provide the
        // shapes the compound uses.
        if (s.dirty || PartsMoved(s)) {
            RebuildBody(w, s);
            SyncBodyPose(s, beforeStep);
        }
        // The wheel list is filled anew below, so a wheel that was disabled or moved to another
        // body drops out.
        s.wheels.clear();
    }
    for (auto& wheel : w.wheels) {
        Rigidbody* ownerBody = wheel->IsActiveAndEnabled() ? OwningBody(wheel->Object()) : nullptr;
        WheelState& ws = wheel->State();
        ws.owner = ownerBody ? &ownerBody->State() : nullptr;
        if (ws.owner) ws.owner->wheels.emplace_back(wheel.Get());
    }
    // Joints come last: a rebuild above has torn down their constraints and may have moved the
    // centres their frames are measured from.
    for (auto& j : w.joints) SyncJoint(*j, dt);
}

void Physics::PhysicsStep(float dt) {
    PhysicsWorld& w = *world_;
    w.lastStep = dt;
    Sync(true);
    for (auto& b : w.bodies) {
        BodyState& s = b->State();
        // Runs before the velocities are saved below, so impact speeds already include drag and
        // whatever the wheels applied.
        if (!b->IsKinematic() && s.inWorld) ApplyDragAndLocks(s, dt);
        if (!s.wheels.empty() && !b->IsKinematic()) PrepareWheels(w, s, dt);
    }
    for (auto& b : w.bodies) {
        BodyState& s = b->State();
        bool inWorld = s.body && s.inWorld;
        s.linearBeforeStep = inWorld ? s.body->getLinearVelocity() : btVector3(0, 0, 0);
        s.angularBeforeStep = inWorld ? s.body->getAngularVelocity() : btVector3(0, 0, 0);
    }
    w.triggerOverlaps.clear();
    // With zero substeps Bullet takes exactly one step of dt and does no interpolation of its own.
    w.world->stepSimulation(dt, 0, dt);
    for (auto& b : w.bodies) {
        BodyState& s = b->State();
        if (b->IsKinematic() || !s.inWorld) continue;
        btVector3 v = s.body->getLinearVelocity(), av = s.body->getAngularVelocity();
        // The squared length is not finite if any component is not, so one test covers a whole
        // vector.
        if (!std::isfinite(v.length2()) || !std::isfinite(av.length2()) ||
            !std::isfinite(s.body->getWorldTransform().getOrigin().length2())) {
            // Never let one bad step spread: put the body back where it was, at rest.
            LogError("Physics: " + b->Object().Path() + " lost its footing and was put back");
            // s.current still holds the pose from before this step, as it is replaced only further
            // down.
            s.SetObjectPose(s.current);
            s.body->setLinearVelocity(btVector3(0, 0, 0));
            s.body->setAngularVelocity(btVector3(0, 0, 0));
        }
        s.previous = s.current;
        s.current = s.ObjectPose();
        Transform& t = b->GetTransform();
        t.SetPositionAndRotation(FromBt(s.current.getOrigin()), FromBt(s.current.getRotation()));
        // Recording the version marks this write as the simulation's own.
        s.writtenVersion = t.Version();
        s.showingDrawn = false;
        if (!s.wheels.empty()) FinishWheels(s, dt);
    }
    for (auto& j : w.joints)
        if (j) CheckJoint(*j);
    // Contacts and triggers: enter, stay and exit to both sides.
    std::map<std::pair<uint64_t, uint64_t>, PhysicsWorld::Touch> now;
    CollectTouches(w, now);
    auto before = std::move(w.touching);
    // The new set is copied before any event goes out, so the loops below walk local maps that
    // handlers cannot alter.
    w.touching = now;
    for (auto& [key, touch] : before)
        if (!now.count(key)) Dispatch(Phase::Exit, touch);
    // A pair in both maps stays and one only in the new map enters; exits have already been sent.
    for (auto& [key, touch] : now) Dispatch(before.count(key) ? Phase::Stay : Phase::Enter, touch);
}

void Physics::AfterPhysics() {
    Engine* e = Engine::CurrentOrNull();
    if (!e) return;
    const Clock& clock = e->GetClock();
    // The share of a step by which drawing time is ahead of the last physics time. Halfway, 0.5
    // blends positions 1.0 and 1.2 into 1.1. The clamp keeps it from going past either pose.
    float alpha = std::clamp(static_cast<float>((clock.Time() - clock.FixedTime()) / Clock::kPhysicsStep), 0.0f, 1.0f);
    for (auto& b : world_->bodies) {
        if (!b || b->IsKinematic()) continue;
        BodyState& s = b->State();
        Transform& t = b->GetTransform();
        if (!s.inWorld || t.Version() != s.writtenVersion) continue;  // Moved by the game: the next step takes it.
        Vec3 p = FromBt(s.previous.getOrigin().lerp(s.current.getOrigin(), alpha));
        Quat q = FromBt(s.previous.getRotation().slerp(s.current.getRotation(), alpha));
        t.SetPositionAndRotation(p, q);
        s.writtenVersion = t.Version();
        // Tells SyncBodyPose to put the simulated pose back before the next step.
        s.showingDrawn = true;
    }
}

void Physics::ObjectDestroyed(SceneObject& object) { (void)object; }

// ---- Rays ----

namespace {

bool Contains(const Collider& c, const Vec3& worldPoint) {
    const Transform& t = c.GetTransform();
    // Removes position and rotation but not scale, so the extents below are scaled instead.
    Vec3 local = glm::inverse(t.Rotation()) * (worldPoint - t.TransformPoint(c.center));
    Vec3 scale = glm::abs(t.LossyScale());
    if (auto* b = dynamic_cast<const BoxCollider*>(&c)) {
        Vec3 half = glm::abs(b->size) * scale * 0.5f;
        return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
    }
    if (auto* s = dynamic_cast<const SphereCollider*>(&c)) return glm::length(local) <= s->radius * MaxComponent(scale);
    if (auto* k = dynamic_cast<const CapsuleCollider*>(&c)) {
        int axis = std::clamp(k->direction, 0, 2);
        float r = k->radius * MaxComponent(scale);
        float half = std::max(0.0f, k->height * scale[axis] * 0.5f - r);
        Vec3 q = local;
        // Finds the nearest point on the capsule's inner line. With height 2 and radius 0.5 the
        // line reaches 0.5, so a point at 0.9 is 0.4 away and lies inside.
        q[axis] = std::clamp(q[axis], -half, half);
        return glm::length(local - q) <= r;
    }
    return false;
}

struct RayHits : btCollisionWorld::RayResultCallback {
    struct One {
        const btCollisionObject* object;
        int part;
        float fraction;
        btVector3 normal;
    };
    std::vector<One> hits;
    const BodyState* skip = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* tag = static_cast<const ObjectTag*>(o->getUserPointer());
        // Replaces Bullet's group test: triggers do not stop rays, and the skipped body's parts
        // are left out.
        return tag && !tag->trigger && (!skip || tag->body != skip);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        // For a compound Bullet puts the child index here, which ColliderFor turns into a
        // collider.
        int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        hits.push_back({r.m_collisionObject, part, r.m_hitFraction, n});
        // Returning the fraction unchanged keeps farther hits coming; the nearest one may be ruled
        // out by layer or because the ray starts inside it.
        return m_closestHitFraction;  // Keep looking: the nearest usable hit is chosen afterwards.
    }
};

}  // namespace

bool CastRay(PhysicsWorld& w, const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask,
             const BodyState* skip, RaycastHit& hit) {
    Vec3 dir = SafeNormalize(direction);
    // Written as a negation so that a NaN distance is refused too.
    if (dir == Vec3(0) || !(maxDistance > 0)) return false;
    // Bullet needs a finite end point, so an endless ray is given a long fixed length.
    float length = std::isfinite(maxDistance) ? maxDistance : 1e5f;
    RayHits hits;
    hits.skip = skip;
    w.world->rayTest(ToBt(origin), ToBt(origin + dir * length), hits);
    std::stable_sort(hits.hits.begin(), hits.hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
    for (auto& h : hits.hits) {
        auto* tag = static_cast<const ObjectTag*>(h.object->getUserPointer());
        // On a mesh the part is a triangle number, so -1 is passed when the tag already names the
        // collider.
        Collider* c = tag->ColliderFor(tag->collider ? -1 : h.part);
        if (!c || c->isTrigger || !((layerMask >> (c->Object().Layer() & 31)) & 1u)) continue;
        if (h.fraction <= 1e-6f || Contains(*c, origin)) continue;  // The ray starts inside it.
        // Fractions run from 0 to 1 along the ray: 0.25 of a 40 m ray is 10 m.
        hit.distance = h.fraction * length;
        hit.point = origin + dir * hit.distance;
        hit.normal = SafeNormalize(FromBt(h.normal));
        hit.collider = c;
        hit.rigidbody = c->AttachedRigidbody();
        hit.transform = &c->GetTransform();
        return true;
    }
    return false;
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask) {
    // Takes up scene changes first, so the ray sees objects moved since the last step.
    Sync();
    return CastRay(*world_, origin, direction, maxDistance, layerMask, nullptr, hit);
}

bool Physics::RaycastAsStepped(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                               uint32_t layerMask) {
    // Skips Sync and so meets the world as it was last left, without the cost of checking every
    // collider.
    return CastRay(*world_, origin, direction, maxDistance, layerMask, nullptr, hit);
}

bool Physics::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, uint32_t layerMask) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask);
}

}  // namespace engine
