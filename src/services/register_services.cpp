/*
 * Hooks the services into the engine in two steps: one registers the component types, the other
 * adds the subsystems, whose order of adding is their frame order.
 */
#include "services/register_services.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/video_player.h"
#include "engine/physics/physics.h"
#include "engine/scene/engine.h"
#include "services/audio/audio_manager.h"
#include "services/audio/event_sounds.h"
#include "services/audio/playlist_controller.h"
#include "services/controls/input_kits.h"
#include "services/controls/onscreen_controls.h"
#include "services/roads/road_spline.h"
#include "services/scenery/model_collider.h"
#include "services/tween/tween.h"

namespace services {

void RegisterTypes() {
    // The returned type is dropped, as the call is made for its registration alone.
    engine::TypeOf<engine::AudioSource>();
    engine::TypeOf<engine::AudioListener>();
    engine::TypeOf<engine::VideoPlayer>();
    engine::TypeOf<audio::AudioManager>();
    engine::TypeOf<audio::PlaylistController>();
    engine::TypeOf<audio::EventSounds>();
    engine::TypeOf<TouchPad>();
    engine::TypeOf<TouchButton>();
    engine::TypeOf<VirtualAxisPad>();
    engine::TypeOf<TouchSteeringWheel>();
    engine::TypeOf<TouchDriveInput>();
    engine::TypeOf<ModelCollider>();
    // Road components are listed in their own namespace's function; add new ones there.
    roads::RegisterTypes();
}

void AddServices(engine::Engine& engine) {
    engine.AddSubsystem<engine::Physics>();
    // After the device's input, before anything reads the axes.
    engine.AddSubsystem<TouchControls>();
    engine.AddSubsystem<VirtualAxes>();
    engine.AddSubsystem<TouchGestures>();
    // Comes after the touch subsystems in frame order and advances its tweens in LateUpdate.
    engine.AddSubsystem<tween::Service>();
}

}  // namespace services
