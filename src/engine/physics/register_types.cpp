/*
 * Calls TypeOf once for each physics component class, with Rigidbody and Collider ahead of the
 * box, sphere, capsule and mesh colliders, the wheel, the joint and the character controller.
 */
#include "engine/physics/register_types.h"

#include "engine/physics/character_controller.h"
#include "engine/physics/character_joint.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/scene/type.h"

namespace engine {

void RegisterPhysicsTypes() {
    TypeOf<Rigidbody>();
    TypeOf<Collider>();
    TypeOf<BoxCollider>();
    TypeOf<SphereCollider>();
    TypeOf<CapsuleCollider>();
    TypeOf<MeshCollider>();
    TypeOf<WheelCollider>();
    TypeOf<CharacterJoint>();
    TypeOf<CharacterController>();
}

}  // namespace engine
