#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace engine {

class Rigidbody;
struct ColliderState;

/// A shape that other colliders and rays meet. It belongs to the nearest rigid body on or above
/// its object; without one it is static. A trigger only reports what enters, stays and leaves.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool isTrigger = false;
    Vec3 center{0};  ///< Metres, in the object's space.

    /// The body this collider moves with, or null for a static collider.
    Rigidbody* AttachedRigidbody() const;

    static void Describe(Type<Collider>& type);

    ColliderState& State() const { return *state_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<ColliderState> state_;
};

class BoxCollider : public Collider {
public:
    Vec3 size{1};  ///< Metres.
    static void Describe(Type<BoxCollider>& type);
};

class SphereCollider : public Collider {
public:
    float radius = 0.5f;  ///< Metres.
    static void Describe(Type<SphereCollider>& type);
};

class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  ///< Metres.
    float height = 2;     ///< Metres, end to end.
    int direction = 1;    ///< The long axis: 0 x, 1 y, 2 z.
    static void Describe(Type<CapsuleCollider>& type);
};

/// Triangles for ramps, decks and road pieces: static as given, or their convex hull, which is
/// what a collider on a moving body must be.
class MeshCollider : public Collider {
public:
    std::vector<Vec3> vertices;  ///< Metres, in the object's space.
    std::vector<int> triangles;  ///< Three vertex indices a triangle.
    bool convex = false;

    /// Replaces the mesh; the shape is rebuilt before the next step.
    void SetMesh(std::vector<Vec3> newVertices, std::vector<int> newTriangles);

    static void Describe(Type<MeshCollider>& type);
};

struct ContactPoint {
    Vec3 point{0};
    /// Points away from the other collider, towards the one the event is sent to.
    Vec3 normal{0, 1, 0};
    float separation = 0;
};

/// One side's view of a contact between two colliders.
class Collision {
public:
    /// The other side.
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;
    /// The side the event is sent to.
    Collider* thisCollider = nullptr;
    /// The other side's velocity relative to this side, metres a second.
    Vec3 relativeVelocity{0};
    /// Newton seconds in the last step.
    float impulse = 0;
    std::vector<ContactPoint> contacts;

    SceneObject& Object() const { return collider->Object(); }
};

}  // namespace engine
