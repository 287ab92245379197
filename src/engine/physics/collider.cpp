/*
 * Connects colliders to the physics world: enabling one registers it, and disabling or destroying
 * it takes it out again. Registration builds nothing by itself; the shape and any Bullet object
 * follow at the next Sync.
 */
#include "engine/physics/collider.h"

#include "engine/physics/bullet_glue.h"
#include "engine/scene/engine.h"

namespace engine {

Collider::Collider() : state_(std::make_unique<ColliderState>(*this)) {}
Collider::~Collider() {
    if (state_->physics) state_->physics->World().Remove(*this);
}

// The owner found by the last Sync is used when there is one; otherwise the parents are searched
// now.
Rigidbody* Collider::AttachedRigidbody() const { return state_->owner ? state_->owner->self : OwningBody(Object()); }

void Collider::OnEnable() {
    if (Physics* p = GetEngine().TryGet<Physics>()) p->World().Add(*this);
}

void Collider::OnDisable() {
    if (state_->physics) state_->physics->World().Remove(*this);
}

void MeshCollider::SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles) {
    vertices = std::move(newVertices);
    triangles = std::move(newTriangles);
    // ShapeKey does not look at the vertices or triangles, so this flag is what tells SyncCollider
    // to rebuild.
    State().meshChanged = true;
}

void Collider::Describe(Type<Collider>& type) {
    type.Field("isTrigger", &Collider::isTrigger).Field("center", &Collider::center);
}

void BoxCollider::Describe(Type<BoxCollider>& type) { type.Base<Collider>().Field("size", &BoxCollider::size); }

void SphereCollider::Describe(Type<SphereCollider>& type) {
    type.Base<Collider>().Field("radius", &SphereCollider::radius);
}

void CapsuleCollider::Describe(Type<CapsuleCollider>& type) {
    type.Base<Collider>()
        .Field("radius", &CapsuleCollider::radius)
        .Field("height", &CapsuleCollider::height)
        .Field("direction", &CapsuleCollider::direction);
}

void MeshCollider::Describe(Type<MeshCollider>& type) {
    type.Base<Collider>()
        .Field("vertices", &MeshCollider::vertices)
        .Field("triangles", &MeshCollider::triangles)
        .Field("convex", &MeshCollider::convex);
}

}  // namespace engine
