/*
 * Moves the walking player, hands control to and from ride-on vehicles, leans the driver and pins
 * limbs through the animator's IK pass. A ride starts in WatchRideKeys, which begins a fade
 * carrying a message name; DoRide or DoUnRide then sets isCanUse on the car's VehicleController
 * and posts a notification with the trigger inside. The IK classes keep weights and targets as
 * plain fields and write them to the animator in each OnAnimatorIK call, so a changed weight shows
 * at the next pass.
 */
#include "gameplay/world/characters.h"

#include "engine/input/input.h"
#include "engine/physics/character_controller.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "gameplay/vehicle/vehicle_controller.h"
#include "services/audio/audio_manager.h"
#include "services/controls/input_kits.h"
#include "services/message_bus/notification_center.h"
#include "shell/scene_changes.h"

namespace {

float Axis(const char* name) { return services::VirtualAxes::Get().GetAxis(name); }

constexpr float kTurnSpeed = 100;    ///< Degrees a second at full stick.
constexpr float kFaceSpeed = 5;      ///< Share a second by which the body turns to face its way.
constexpr float kRideFade = 1;       ///< Seconds to black.
constexpr float kDriverFade = 0.1f;  ///< Seconds of the driver's cross-fades.

}  // namespace

// ---- Player ----

void Player::Start() {
    // A controller already wired in the scene wins; the lookup on the same object only fills an
    // empty reference.
    if (!controller) controller = engine::Ref<engine::CharacterController>(GetComponent<engine::CharacterController>());
}

void Player::Update() {
    float dt = GetEngine().GetClock().DeltaTime();
    float v = Axis("Vertical"), h = Axis("Horizontal");
    auto& t = GetTransform();
    // The horizontal part is rebuilt from the stick every frame, while y is carried over so that
    // the fall gathers speed between frames.
    moveDirection = engine::Vec3(0, moveDirection.y, 0) + t.Forward() * v * speed;
    // Gravity is scaled by dt here and the whole velocity again in Move: at dt 0.02 the speed
    // changes by 20 * 0.02 = 0.4 metres a second, and the step is that speed times 0.02.
    moveDirection.y -= gravity * dt;
    // Backing up mirrors the turn, as with a reversing car: v = -1 and h = 1 give turn = -1, which
    // is -100 degrees a second.
    float turn = v < 0 ? -h : h;
    if (body) {
        // Each frame covers a share of the angle that is left, 5 * 0.02 = 10% at dt 0.02, and the
        // clamp stops a frame longer than 0.2 seconds from overshooting. With v at 0 neither
        // branch runs and the model keeps its facing.
        if (v > 0)
            body->SetLocalRotation(
                glm::slerp(body->LocalRotation(), engine::Quat(1, 0, 0, 0), engine::Clamp01(kFaceSpeed * dt)));
        if (v < 0)
            body->SetLocalRotation(
                glm::slerp(body->LocalRotation(), engine::EulerToQuat({0, 180, 0}), engine::Clamp01(kFaceSpeed * dt)));
    }
    // The turn comes after Forward() was read, so it changes the walking direction from the next
    // frame on.
    t.Rotate({0, turn * kTurnSpeed * dt, 0});
    // Turning on the spot counts as walking too.
    ChangeState(v != 0 || turn != 0 ? PlayerState::walk : PlayerState::stand);
    if (controller) controller->Move(moveDirection * dt);
}

void Player::ChangeState(PlayerState next) {
    // Update calls this every frame; without the early return the trigger would be set again each
    // time instead of once per change.
    if (next == state) return;
    state = next;
    if (animator) animator->SetTrigger(next == PlayerState::walk ? "Walk" : "Stand");
}

void Player::Describe(engine::Type<Player>& type) {
    type.Field("animator", &Player::animator)
        .Field("controller", &Player::controller)
        .Field("body", &Player::body)
        .Field("speed", &Player::speed)
        .Field("gravity", &Player::gravity)
        .Field("state", &Player::state)
        .State("moveDirection", &Player::moveDirection)
        .Method("ChangeState", &Player::ChangeState);
}

// ---- Ride triggers ----

namespace {

/// Keys V and C start the black fade that calls DoRide or DoUnRide on the trigger's object.
void WatchRideKeys(engine::Component& trigger) {
    auto& input = engine::Input::Get();
    for (auto [key, message] : {std::pair{"V", "DoRide"}, std::pair{"C", "DoUnRide"}}) {
        if (!input.GetKeyDown(key)) continue;
        // The work is left to the message, so nothing about the ride changes in the frame of the
        // key press. The message strings must match the method names that the triggers register in
        // Describe.
        FadeEffect::DoFade(kRideFade, &trigger.Object(), message, 0);
        audio::AudioManager::PlaySound("Ride");
    }
}

// The payload holds the trigger, not the car, and the key is "RideCar" for getting out as well as
// for getting in.
engine::Value RideTable(engine::Component& trigger) {
    engine::Value table = engine::Value::MakeObject();
    table.Set("RideCar", engine::Value::Handle(&trigger));
    return table;
}

// The reference is followed before any check, so callers need a car that is set; a car without the
// component ends in an exception that names it.
VehicleController& ControllerOf(const engine::Ref<engine::SceneObject>& car) {
    auto* c = car->GetComponent<VehicleController>();
    if (!c) throw engine::MissingReference(car->Name() + " has no VehicleController");
    return *c;
}

}  // namespace

void RideTriger::Update() { WatchRideKeys(*this); }

void RideTriger::DoRide() {
    // The vehicle takes input before the notification goes out, so listeners find it already
    // usable. If ControllerOf throws, nothing is posted.
    ControllerOf(car).isCanUse = true;
    services::NotificationCenter::DefaultCenter().PostNotification(this, "RideCar", RideTable(*this));
}

void RideTriger::DoUnRide() {
    engine::Value table = RideTable(*this);
    // The test comes first so that a car that is unset or has no controller skips the switch-off
    // and "UnRideCar" is still posted.
    if (car && car->GetComponent<VehicleController>()) ControllerOf(car).isCanUse = false;
    services::NotificationCenter::DefaultCenter().PostNotification(this, "UnRideCar", table);
}

void RideTriger::Describe(engine::Type<RideTriger>& type) {
    type.Field("car", &RideTriger::car).Method("DoRide", &RideTriger::DoRide).Method("DoUnRide", &RideTriger::DoUnRide);
}

void GoUpTriger::Update() { WatchRideKeys(*this); }

void GoUpTriger::DoRide() {
    ControllerOf(car).isCanUse = true;
    services::NotificationCenter::DefaultCenter().PostNotification(this, "RideCar", RideTable(*this));
}

void GoUpTriger::DoUnRide() {
    engine::Value table = RideTable(*this);
    // There is no test here as in RideTriger::DoUnRide: the car must be set and have a
    // VehicleController, or the notification below is not reached.
    ControllerOf(car).isCanUse = false;
    services::NotificationCenter::DefaultCenter().PostNotification(this, "UnRideCar", table);
}

void GoUpTriger::Describe(engine::Type<GoUpTriger>& type) {
    type.Field("car", &GoUpTriger::car).Method("DoRide", &GoUpTriger::DoRide).Method("DoUnRide", &GoUpTriger::DoUnRide);
}

// ---- Driver ----

void DriverMan::Update() {
    if (!animator) return;
    // The cab driver leans with every steering layout, not only with the keys.
    float h = services::SteeringAxis("Horizontal");
    // There is no dead zone: the slightest steering picks a turn state, and only exactly 0 gives
    // "IdleDrive".
    const char* want = h > 0 ? "DriveTurnRight" : h < 0 ? "DriveTurnLeft" : "IdleDrive";
    // Without the comparison a new cross-fade would be requested every frame.
    if (animator->CurrentState() != want) animator->CrossFade(want, kDriverFade);
    oldAxis = h;
}

void DriverMan::Describe(engine::Type<DriverMan>& type) {
    type.Field("animator", &DriverMan::animator).State("oldAxis", &DriverMan::oldAxis);
}

// ---- IK ----

void IKConfigure::Describe(engine::Type<IKConfigure>& type) {
    type.Field("ikActive", &IKConfigure::ikActive)
        .Field("targetIk", &IKConfigure::targetIk)
        .Field("targetTransform", &IKConfigure::targetTransform)
        .Field("weight", &IKConfigure::weight);
}

void IKHintConfigure::Describe(engine::Type<IKHintConfigure>& type) {
    type.Field("ikActive", &IKHintConfigure::ikActive)
        .Field("targetIkHint", &IKHintConfigure::targetIkHint)
        .Field("targetTransform", &IKHintConfigure::targetTransform)
        .Field("weight", &IKHintConfigure::weight);
}

// Hides the meshes of the goal targets at the start; their transforms go on steering the limbs.
void AnimatorIKControl::Start() { ToggleTargetTransformRender(false); }

void AnimatorIKControl::OnAnimatorIK(int) {
    if (!animator) return;
    for (const auto& c : iKConfigures) {
        bool on = c.ikActive && c.targetTransform;
        float w = on ? c.weight : 0.0f;
        // The weight is written even for an entry that is off, because 0 is what releases the
        // limb. Entries run in list order, so with two entries for one goal the later decides: an
        // active one at weight 1 followed by an inactive one leaves 0.
        animator->SetIKPositionWeight(c.targetIk, w);
        animator->SetIKRotationWeight(c.targetIk, w);
        // An entry that is off may have no target, so its transform must not be read.
        if (!on) continue;
        animator->SetIKPosition(c.targetIk, c.targetTransform->Position());
        animator->SetIKRotation(c.targetIk, c.targetTransform->Rotation());
    }
    // Hints follow the same rule but carry a position only, with no rotation.
    for (const auto& c : iKHintConfigures) {
        bool on = c.ikActive && c.targetTransform;
        if (on) animator->SetIKHintPosition(c.targetIkHint, c.targetTransform->Position());
        animator->SetIKHintPositionWeight(c.targetIkHint, on ? c.weight : 0.0f);
    }
}

// Changes the stored weights only; entries that are inactive or have no target still go to the
// animator as 0.
void AnimatorIKControl::SetIkControlWeight(float weight) {
    for (auto& c : iKConfigures) c.weight = weight;
}

void AnimatorIKControl::SetIkHintControlWeight(float weight) {
    for (auto& c : iKHintConfigures) c.weight = weight;
}

void AnimatorIKControl::SetTargetIkControlWeight(engine::AvatarIKGoal goal, float weight) {
    // Every entry with this goal is changed, and a goal that is not listed changes nothing.
    for (auto& c : iKConfigures)
        if (c.targetIk == goal) c.weight = weight;
}

void AnimatorIKControl::SetTargetIkHintControlWeight(engine::AvatarIKHint hint, float weight) {
    for (auto& c : iKHintConfigures)
        if (c.targetIkHint == hint) c.weight = weight;
}

void AnimatorIKControl::ToggleTargetTransformRender(bool show) {
    for (const auto& c : iKConfigures) {
        if (!c.targetTransform) continue;
        // Only the renderer is switched, not the object, and targets without a mesh are passed
        // over. Hint targets are not touched.
        if (auto* mesh = c.targetTransform->GetComponent<engine::MeshRenderer>()) mesh->SetEnabled(show);
    }
}

void AnimatorIKControl::Describe(engine::Type<AnimatorIKControl>& type) {
    type.Field("animator", &AnimatorIKControl::animator)
        .Field("iKConfigures", &AnimatorIKControl::iKConfigures)
        .Field("iKHintConfigures", &AnimatorIKControl::iKHintConfigures)
        .Method("SetIkControlWeight", &AnimatorIKControl::SetIkControlWeight)
        .Method("SetIkHintControlWeight", &AnimatorIKControl::SetIkHintControlWeight)
        .Method("SetTargetIkControlWeight", &AnimatorIKControl::SetTargetIkControlWeight)
        .Method("SetTargetIkHintControlWeight", &AnimatorIKControl::SetTargetIkHintControlWeight)
        .Method("EnableRender", &AnimatorIKControl::EnableRender)
        .Method("DisableRender", &AnimatorIKControl::DisableRender)
        .Method("ToggleTargetTransformRender", &AnimatorIKControl::ToggleTargetTransformRender);
}

void SetIKPosition::OnAnimatorIK(int) {
    // Returning before the weight moves means the blend waits until both references are set.
    if (!target || !animator) return;
    // The offset is in the target's own space, so the pinned point turns along with the target.
    pos = target->TransformPoint(offset);
    // At 2 a second the weight goes from 0 to 1 in half a second: a step of 0.04 at dt 0.02, so 25
    // steps. MoveTowards stops at 1, and OnEnable puts the weight back to 0.
    weight = engine::MoveTowards(weight, 1, 2 * GetEngine().GetClock().DeltaTime());
    animator->SetIKPositionWeight(type, weight);
    animator->SetIKPosition(type, pos);
    animator->SetIKRotation(type, target->Rotation());
}

void SetIKPosition::Describe(engine::Type<SetIKPosition>& t) {
    t.Field("target", &SetIKPosition::target)
        .Field("animator", &SetIKPosition::animator)
        .Field("type", &SetIKPosition::type)
        .Field("offset", &SetIKPosition::offset)
        .State("weight", &SetIKPosition::weight)
        .State("pos", &SetIKPosition::pos);
}
