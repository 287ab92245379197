#include "services/register_services.h"

#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "services/tween/tween.h"

namespace services {

void RegisterTypes() {}

void AddServices(engine::Engine& engine) {
    engine.AddSubsystem<engine::Physics>();
    engine.AddSubsystem<tween::Service>();
}

}  // namespace services
