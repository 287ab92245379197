#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class AudioSource;
class Rigidbody;
}  // namespace engine

/// A flyable body with an arcade flight model: the rotor spins up on the ground under the lift
/// control, at full power it takes off and hovers without gravity, and it lands when pushed
/// down close to the ground. Lift is "LeftVertical" (negative is up), yaw "LeftHorizontal".
class Helicopter : public engine::Component {
public:
    enum class HelicoperState { Land = 0, Fly = 1 };

    bool isCanUse = false;
    float powerSpeed = 0.1f;  ///< Rotor power gained or lost a second.
    float powerValue = 0;     ///< 0..1.
    float upAcceleration = 200;
    float sideAcceleration = 200;
    float forwardAcceleration = 200;
    float maxSpeed = 10;  ///< Metres a second.
    float stableValue = 0.0001f;
    float landDetectDistance = 1;  ///< Metres of the ground probe.
    engine::Vec3 bodyAngle{0};     ///< Euler degrees of the body model's tilt.
    engine::Ref<engine::Rigidbody> rigibody;
    engine::Ref<engine::Transform> body;
    HelicoperState state = HelicoperState::Land;

    static void Describe(engine::Type<Helicopter>& type);
    void Start() override;
    void PhysicsUpdate() override;

private:
    void TakeOff();
    void Fly(float dt);
};

template <>
struct engine::EnumNames<Helicopter::HelicoperState> {
    static constexpr const char* names[] = {"Land", "Fly"};
};

/// The rotor sound, louder and higher with the rotor power; silent while the game is paused.
class HelicopterAudioCtrl : public engine::Component {
public:
    engine::ClipHandle audioClip;
    float effect3D = 0.1f;
    engine::Ref<engine::AudioSource> audioSound;
    engine::Ref<Helicopter> helicopter;

    static void Describe(engine::Type<HelicopterAudioCtrl>& type);
    void Start() override;
    void Update() override;
};

/// Spins a rotor model with the rotor power of the helicopter at its root.
class Airscrew : public engine::Component {
public:
    float maxSpeed = 2000;  ///< Degrees a second at full power.
    engine::Ref<Helicopter> helicopter;
    float nowSpeed = 0;

    static void Describe(engine::Type<Airscrew>& type);
    void Start() override;
    void Update() override;
};
