#pragma once

namespace engine {

/// Registers the physics components that content can name.
void RegisterPhysicsTypes();

}  // namespace engine
