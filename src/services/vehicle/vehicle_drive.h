#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/component.h"

namespace engine {
class Rigidbody;
class WheelCollider;
}  // namespace engine

namespace vehicle {

/// What the sound layer needs to make an audio source on a vehicle.
struct AudioSourceSettings {
    std::string name;
    std::string clip;
    float minDistance = 1;    ///< Metres.
    float maxDistance = 500;  ///< Metres.
    float volume = 1;
    bool loop = false;
    bool playNow = false;
};

/// Installed by the sound layer; without one, vehicles stay silent.
using AudioSourceMaker = std::function<engine::Component*(engine::SceneObject&, const AudioSourceSettings&)>;
void SetAudioSourceMaker(AudioSourceMaker maker);

/// Drives a wheeled body: an engine with an automatic gearbox and reverse, brakes, and steering
/// with the inside wheel turned further. It reads plain input values that the controls set, and
/// holds its brakes whenever the player has no control of it.
class VehicleDrive : public engine::Component {
public:
    bool canControl = false;
    float steerAngle = 35;                                        ///< Degrees at full lock.
    float maxspeed = 80;                                          ///< Kilometres an hour.
    float maxReverseSpeed = 18;                                   ///< Kilometres an hour.
    std::vector<engine::Ref<engine::WheelCollider>> frontWheels;  ///< Steered.
    std::vector<engine::Ref<engine::WheelCollider>> rearWheels;   ///< Driven, and held by the handbrake.

    float maxEngineTorque = 450;  ///< Newton metres.
    float idleRPM = 600;
    float maxEngineRPM = 2500;
    float shiftUpRPM = 2100;
    float shiftDownRPM = 1100;
    std::vector<float> gearRatios{3.5f, 2.2f, 1.5f, 1.1f, 0.85f};
    float reverseRatio = 3.5f;
    float finalDrive = 5;
    float brakeTorque = 9000;       ///< Newton metres a wheel at full brake.
    float handbrakeTorque = 12000;  ///< Newton metres a rear wheel.
    float steerSpeed = 2.0f;        ///< Shares of full lock a second.
    float pedalSpeed = 2;           ///< Shares of full throttle a second.
    float highSpeedSteer = 0.35f;   ///< Share of the lock left at top speed.
    std::string engineSoundClip;

    // Input, set by the controls layer.
    float steerInput = 0;      ///< -1 left .. 1 right.
    float throttleInput = 0;   ///< -1 backwards .. 1 forwards.
    float brakeInput = 0;      ///< 0 .. 1.
    float handbrakeInput = 0;  ///< 0 .. 1.

    bool engineRunning = true;
    /// Kilometres an hour, whichever way it rolls.
    float speed = 0;
    float engineRPM = 0;

    /// 1 and up forwards, -1 reverse.
    int Gear() const { return reverse_ ? -1 : gear_ + 1; }
    bool IsReversing() const { return reverse_; }
    /// How hard the brakes are held now, 0 .. 1; a towed trailer brakes the same.
    float BrakeLevel() const { return brakeLevel_; }
    /// Metres a second along the heading; negative backwards.
    float ForwardSpeed() const;
    void KillOrStartEngine();
    /// An audio source on the vehicle, from the sound layer; null when there is none.
    engine::Component* CreateAudioSource(const AudioSourceSettings& settings);

    engine::Rigidbody* Body() const;

    static void Describe(engine::Type<VehicleDrive>& type);

private:
    void Start() override;
    void PhysicsUpdate() override;
    void Steer(float dt);
    void UpdateEngineSound(float throttle);
    float DriveTorque(float dt);

    engine::Ref<engine::Component> engineSound_;
    float steer_ = 0;  ///< -1 .. 1 after smoothing.
    float pedal_ = 0;  ///< 0 .. 1 after smoothing.
    float brakeLevel_ = 0;
    int gear_ = 0;
    bool reverse_ = false;
};

/// The wheels of a towed body: they brake with whatever tows it, and hold it while it stands alone.
class TowedWheels : public engine::Component {
public:
    std::vector<engine::Ref<engine::WheelCollider>> wheels;
    float brakeTorque = 9000;  ///< Newton metres a wheel at full brake.

    static void Describe(engine::Type<TowedWheels>& type);

private:
    void PhysicsUpdate() override;
};

void RegisterTypes();

}  // namespace vehicle
