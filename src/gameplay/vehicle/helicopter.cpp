/*
 * Flies a helicopter from the virtual axes and drives its sound and rotors. Helicopter switches
 * between Land and Fly in the physics step: on the ground it builds up powerValue and takes off at
 * 1, in the air it turns the sticks into forces. HelicopterAudioCtrl and Airscrew only read
 * powerValue, so both follow the engine's run-up without being told. On "LeftVertical", negative
 * means up throughout.
 */
#include "gameplay/vehicle/helicopter.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "services/controls/input_kits.h"
#include "services/tween/tween.h"
#include "shell/time_manager.h"

namespace {

float Axis(const char* name) { return services::VirtualAxes::Get().GetAxis(name); }

constexpr float kHoverHeight = 0.5f;  ///< Metres the body model bobs to, in a second each way.
constexpr float kRollTilt = -30;      ///< Degrees of body roll at full sideways input.
constexpr float kPitchTilt = 30;      ///< Degrees of body pitch at full forward input.

}  // namespace

void Helicopter::Start() { rigibody = engine::Ref<engine::Rigidbody>(GetComponent<engine::Rigidbody>()); }

void Helicopter::PhysicsUpdate() {
    // While isCanUse is false nothing here runs, so state and powerValue keep their last values.
    if (!isCanUse || !rigibody) return;
    float dt = engine::Clock::kPhysicsStep;
    float lift = Axis("LeftVertical");
    if (state == HelicoperState::Land) {
        if (lift < 0) {
            powerValue = engine::MoveTowards(powerValue, 1, powerSpeed * dt);
            // The exact comparison relies on MoveTowards stopping on its target. From rest,
            // take-off needs 1 / powerSpeed seconds of holding up; letting go makes the power fall
            // at the same rate.
            if (powerValue == 1) TakeOff();
        } else {
            powerValue = engine::MoveTowards(powerValue, 0, powerSpeed * dt);
        }
    }
    // A separate test, not an else, so the step that takes off already flies.
    if (state == HelicoperState::Fly) Fly(dt);

    auto& t = GetTransform();
    // Landing needs ground within reach and the stick held down. The stick condition also keeps
    // this from cancelling a take-off in the same step, since that needs lift below zero.
    if (engine::Physics::Of(GetEngine()).Raycast(t.Position(), -engine::kUp, landDetectDistance) && lift > 0) {
        // Ends the endless hover bob, which would otherwise go on moving the model on the ground.
        if (body) tween::Service::Get().Kill(*body);
        state = HelicoperState::Land;
        rigibody->useGravity = true;
    }
}

void Helicopter::TakeOff() {
    state = HelicoperState::Fly;
    // With gravity off the helicopter holds its height when the stick is centred, so Fly needs no
    // force to balance its weight.
    rigibody->useGravity = false;
    if (!body) return;
    engine::Ref<engine::Transform> model = body;
    // Moves only the model's local height; the rigidbody is untouched and collisions do not see
    // the bob. The target set here is what the Kill on landing looks for.
    tween::Service::Get()
        .To<float>([model] { return model->LocalPosition().y; },
                   [model](float y) {
                       auto p = model->LocalPosition();
                       model->SetLocalPosition({p.x, y, p.z});
                   },
                   kHoverHeight, 1)
        .SetEase(tween::Ease::InOutSine)
        .SetLoops(-1, tween::LoopType::Yoyo)
        .SetTarget(body.Get());
}

void Helicopter::Fly(float dt) {
    auto& t = GetTransform();
    float lift = Axis("LeftVertical"), side = Axis("Horizontal"), forward = Axis("Vertical");
    // The minus turns a negative stick into an upward push along the helicopter's own up axis.
    rigibody->AddForce(-t.Up() * upAcceleration * lift, engine::ForceMode::Acceleration);

    // The lean is for show and is applied to the model alone. Roll follows the stick twice as fast
    // as pitch.
    bodyAngle.z = engine::Lerp(bodyAngle.z, side * kRollTilt, 2 * dt);
    bodyAngle.x = engine::Lerp(bodyAngle.x, forward * kPitchTilt, dt);
    if (body) body->SetLocalEulerAngles(bodyAngle);

    rigibody->AddForce(t.Right() * side * sideAcceleration, engine::ForceMode::Acceleration);
    rigibody->AddForce(t.Forward() * forward * forwardAcceleration, engine::ForceMode::Acceleration);
    rigibody->AddTorque({0, Axis("LeftHorizontal"), 0}, engine::ForceMode::Acceleration);

    // Angles read 0..360, so this pushes back towards level nearly evenly, weakest upside down.
    engine::Vec3 e = t.EulerAngles() - engine::Vec3(180);
    // A roll of 10 becomes -170 and one of 350 becomes 170, so each is pushed back the short way.
    // VelocityChange is not scaled by the step length, so stableValue acts once per physics step.
    if (e.z != 0) rigibody->AddTorque(t.Forward() * e.z * stableValue, engine::ForceMode::VelocityChange);
    if (e.x != 0) rigibody->AddTorque(t.Right() * e.x * stableValue, engine::ForceMode::VelocityChange);

    engine::Vec3 v = rigibody->Velocity();
    // Limits the speed in all directions together, climbing included, and keeps the heading.
    if (glm::length(v) > maxSpeed) rigibody->SetVelocity(glm::normalize(v) * maxSpeed);
}

void Helicopter::Describe(engine::Type<Helicopter>& type) {
    type.Field("isCanUse", &Helicopter::isCanUse)
        .Field("powerSpeed", &Helicopter::powerSpeed)
        .Field("powerValue", &Helicopter::powerValue)
        .Field("upAcceleration", &Helicopter::upAcceleration)
        .Field("sideAcceleration", &Helicopter::sideAcceleration)
        .Field("forwardAcceleration", &Helicopter::forwardAcceleration)
        .Field("maxSpeed", &Helicopter::maxSpeed)
        .Field("stableValue", &Helicopter::stableValue)
        .Field("landDetectDistance", &Helicopter::landDetectDistance)
        .Field("bodyAngle", &Helicopter::bodyAngle)
        .State("rigibody", &Helicopter::rigibody)
        .Field("body", &Helicopter::body)
        .Field("state", &Helicopter::state);
}

// ---- Sound and rotors ----

void HelicopterAudioCtrl::Start() {
    helicopter = engine::Ref<Helicopter>(GetComponent<Helicopter>());
    auto& s = Object().AddComponent<engine::AudioSource>();
    s.clip = audioClip;
    // Volume and pitch are zero before Play, so the loop starts unheard and Update brings it in.
    s.volume = 0;
    s.pitch = 0;
    s.loop = true;
    s.spatialBlend = effect3D;
    s.Play();
    audioSound = engine::Ref<engine::AudioSource>(&s);
}

void HelicopterAudioCtrl::Update() {
    if (!audioSound) return;
    float power = helicopter ? helicopter->powerValue : 0.0f;
    // Reaches full level before the power does, at about 0.83; a power of 0.5 gives 0.6.
    float level = std::clamp(power * 1.2f, 0.0f, 1.0f);
    audioSound->pitch = level;
    // Pausing the game mutes the sound here, while the pitch keeps following the power.
    audioSound->volume = TimeManager::scale() == 0 ? 0.0f : level;
}

void HelicopterAudioCtrl::Describe(engine::Type<HelicopterAudioCtrl>& type) {
    type.Field("audioClip", &HelicopterAudioCtrl::audioClip)
        .Field("effect3D", &HelicopterAudioCtrl::effect3D)
        .State("audioSound", &HelicopterAudioCtrl::audioSound)
        .State("helicopter", &HelicopterAudioCtrl::helicopter);
}

// Looks on the root object, so the rotor may sit at any depth below the helicopter.
void Airscrew::Start() { helicopter = engine::Ref<Helicopter>(Object().Root()->GetComponent<Helicopter>()); }

void Airscrew::Update() {
    // Without a helicopter at the root the rotor stands still.
    float power = helicopter ? helicopter->powerValue : 0.0f;
    // Degrees a second, at full speed from a power of about 0.91. Half power gives 0.55 of
    // maxSpeed.
    nowSpeed = std::clamp(power * 1.1f, 0.0f, 1.0f) * maxSpeed;
    GetTransform().Rotate({0, 0, nowSpeed * GetEngine().GetClock().DeltaTime()});
}

void Airscrew::Describe(engine::Type<Airscrew>& type) {
    type.Field("maxSpeed", &Airscrew::maxSpeed)
        .State("helicopter", &Airscrew::helicopter)
        .State("nowSpeed", &Airscrew::nowSpeed);
}
