#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/math.h"
#include "engine/scene/subsystem.h"

namespace engine {

class Collider;
class Engine;
class Rigidbody;
class Transform;
struct PhysicsWorld;

/// What a ray met.
struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};
    float distance = 0;
    Collider* collider = nullptr;
    /// The body the collider belongs to, if any.
    Rigidbody* rigidbody = nullptr;
    Transform* transform = nullptr;
};

/// Every layer but "Ignore Raycast".
inline constexpr uint32_t kDefaultRaycastLayers = ~(1u << 2);

/// Rigid bodies, colliders, triggers, joints and wheels, stepped in the engine's fixed steps
/// (engine.md, Physics). One world a run.
class Physics : public Subsystem {
public:
    static constexpr int kSolverIterations = 30;
    static constexpr float kMaxRayDistance = std::numeric_limits<float>::infinity();

    Physics();
    ~Physics() override;

    /// The physics of the running engine; throws when the run has none.
    static Physics& Of(Engine& engine);
    static Physics* Find();

    Vec3 Gravity() const { return gravity_; }
    void SetGravity(const Vec3& g);

    /// Whether colliders on layers `a` and `b` meet; rays ignore the matrix and use their mask.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    bool GetIgnoreLayerCollision(int a, int b) const;
    bool LayersCollide(int a, int b) const { return (collisionMask_[a & 31] >> (b & 31)) & 1u; }

    /// The nearest collider on the ray within `maxDistance`, on a layer in `layerMask`. The ray
    /// passes through triggers and through any collider it starts in.
    bool Raycast(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance = kMaxRayDistance,
                 uint32_t layerMask = kDefaultRaycastLayers);
    bool Raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kMaxRayDistance,
                 uint32_t layerMask = kDefaultRaycastLayers);
    /// The same against the world as the last step left it, without first bringing it up to date
    /// with the scene: for looking at what stands still (a camera testing for walls), where
    /// bringing moved bodies up to date in the middle of a frame would change the simulation.
    bool RaycastAsStepped(const Vec3& origin, const Vec3& direction, RaycastHit& hit, float maxDistance,
                          uint32_t layerMask);

    /// Step 2 of the frame: one step of `dt` seconds, then contact and trigger events.
    void PhysicsStep(float dt) override;
    /// Between the physics steps and Update: drawn poses between the last two steps.
    void AfterPhysics() override;
    void ObjectDestroyed(SceneObject& object) override;

    /// Brings bodies, shapes and joints up to date with the scene; queries call it themselves.
    void Sync();

    PhysicsWorld& World() { return *world_; }

private:
    void Sync(bool beforeStep);

    std::unique_ptr<PhysicsWorld> world_;
    Vec3 gravity_{0, -9.81f, 0};
    std::array<uint32_t, 32> collisionMask_;
};

}  // namespace engine
