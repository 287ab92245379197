#pragma once

namespace engine {
class Engine;
}

namespace services {

/// Registers the types of the services that content can name.
void RegisterTypes();
/// Adds the services every run has, in frame order.
void AddServices(engine::Engine& engine);

}  // namespace services
