#pragma once

#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Text;
}
namespace services {
struct Notification;
}
class Helicopter;
class ImageSlot;
class GoUpTriger;
class Player;
class RideTriger;
class SmoothFollow;
class VehicleController;

/// The playground's host: the walking character gets into the buggy through its ride trigger,
/// climbs up into the tractor through its own, and boards the helicopter by its board button. It shows the controls of
/// whoever the player is, points the camera at them and keeps the vehicle's speed gauge up to date.
class Playground : public engine::Component {
public:
    enum class Mode { Walk = 0, Drive = 1, Fly = 2 };

    engine::Ref<Player> walker;
    engine::Ref<RideTriger> ride;
    engine::Ref<VehicleController> buggy;
    engine::Ref<Helicopter> helicopter;
    engine::Ref<SmoothFollow> cameraRig;
    engine::Ref<ImageSlot> gauge;
    engine::Ref<engine::SceneObject> walkControls;
    engine::Ref<engine::SceneObject> driveControls;
    engine::Ref<engine::SceneObject> flyControls;
    engine::Ref<engine::SceneObject> boardButton;  ///< Shown when the helicopter is near.
    engine::Ref<engine::SceneObject> leaveButton;  ///< Shown while the helicopter stands.
    engine::Ref<engine::Text> hint;
    engine::Ref<engine::SceneObject> landingMark;  ///< Under the helicopter while it is in the air.
    engine::Ref<engine::SceneObject> buggyDriver;  ///< Seated while the walker drives.
    engine::Ref<engine::Transform> buggySteering;  ///< Turned with the front wheels.
    engine::Ref<GoUpTriger> climb;
    engine::Ref<VehicleController> tractor;
    engine::Ref<engine::SceneObject> tractorDriver;  ///< Seated while the walker drives it.
    engine::Ref<engine::Transform> tractorSteering;  ///< Turned with its front wheels.
    float steeringRatio = 4;                         ///< Steering wheel degrees per wheel degree.
    float boardDistance = 4;                         ///< Metres from the walker within which one can get in.
    float gaugeMax = 40;                             ///< Km/h at a full gauge.
    Mode mode = Mode::Walk;
    engine::Ref<VehicleController> riding;  ///< The buggy or the tractor, while driving.

    void RideCar(const services::Notification& n);
    void UnRideCar(const services::Notification& n);
    void BoardHelicopter();
    void LeaveHelicopter();

    static void Describe(engine::Type<Playground>& type);
    void Start() override;
    void Update() override;

private:
    void Show(Mode next);
    void StepOut(engine::Transform& from, float side);
    float DistanceTo(const engine::Component& c) const;
    void TurnSteeringWheel(const engine::Ref<VehicleController>& car, const engine::Ref<engine::Transform>& wheel);
};

template <>
struct engine::EnumNames<Playground::Mode> {
    static constexpr const char* names[] = {"Walk", "Drive", "Fly"};
};
