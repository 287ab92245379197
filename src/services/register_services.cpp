#include "services/register_services.h"

#include "engine/scene/engine.h"
#include "services/controls/input_kits.h"
#include "services/tween/tween.h"

namespace services {

void RegisterTypes() {}

void AddServices(engine::Engine& engine) {
    // After the device's input, before anything reads the axes.
    engine.AddSubsystem<TouchControls>();
    engine.AddSubsystem<VirtualAxes>();
    engine.AddSubsystem<TouchGestures>();
    engine.AddSubsystem<tween::Service>();
}

}  // namespace services
