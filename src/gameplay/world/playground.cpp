/*
 * Runs a small state machine over walking, driving and flying. Boarding and leaving methods check
 * the present mode, hide or put back the walker, and hand over to Show, which sets the mode and
 * switches controls, seated drivers, gauge and camera together. RideCar and UnRideCar are
 * subscribed to the notification center in Start. Update works out each frame which vehicle is in
 * reach and sets the triggers, buttons, steering wheels, gauge reading and hint from that. While
 * driving, riding names the vehicle in use, and Show reads it, so it has to be set before Show is
 * called.
 */
#include "gameplay/world/playground.h"

#include "engine/physics/rigidbody.h"
#include "engine/scene/engine.h"
#include "engine/widgets/text.h"
#include "gameplay/camera/smooth_follow.h"
#include "gameplay/vehicle/helicopter.h"
#include "gameplay/vehicle/vehicle_controller.h"
#include "gameplay/world/characters.h"
#include "services/message_bus/notification_center.h"
#include "ui/image_slot.h"

namespace {

constexpr float kKmhPerMs = 3.6f;
constexpr float kStepOutSide = 1.9f;  ///< Metres beside a vehicle's middle where one gets out.
constexpr float kClimbDownSide = 2.1f;
constexpr float kHeliStepOutSide = 3.2f;

// Skips objects already in the wanted state, so Update can call this each frame without switching
// anything again. An empty reference is ignored.
void SetActive(const engine::Ref<engine::SceneObject>& o, bool on) {
    if (o && o->IsActiveSelf() != on) o->SetActive(on);
}

}  // namespace

void Playground::Start() {
    auto& bus = services::NotificationCenter::DefaultCenter();
    bus.AddObserver(*this, "RideCar");
    bus.AddObserver(*this, "UnRideCar");
    if (gauge) gauge->Init(gaugeMax, gaugeMax);
    // Applies the mode the component begins with, so controls and camera agree with it from the
    // start.
    Show(mode);
}

// Without a walker the distance is huge, so nothing counts as within reach.
float Playground::DistanceTo(const engine::Component& c) const {
    if (!walker) return 1e9f;
    return glm::length(c.GetTransform().Position() - walker->GetTransform().Position());
}

void Playground::Update() {
    bool walking = mode == Mode::Walk;
    // A missing vehicle, or a player who is not walking, also counts as far out of reach.
    float toBuggy = walking && buggy ? DistanceTo(*buggy) : 1e9f;
    float toTractor = walking && tractor ? DistanceTo(*tractor) : 1e9f;
    // The nearer of the two, so that one key press never starts both.
    bool nearBuggy = toBuggy < boardDistance && toBuggy <= toTractor;
    // The strict comparison gives a tie to the buggy. With boardDistance 4, a buggy at 3 m and a
    // tractor at 2 m leave only the tractor near; both at 3 m leave only the buggy.
    bool nearTractor = toTractor < boardDistance && toTractor < toBuggy;
    // The helicopter is reached from 2 m further out, so 6 m at the default. It is not weighed
    // against the other two and can be near together with one of them; the hint then names the
    // ground vehicle.
    bool nearHeli = walking && helicopter && DistanceTo(*helicopter) < boardDistance + 2;
    bool inBuggy = mode == Mode::Drive && riding && riding == buggy;
    bool inTractor = mode == Mode::Drive && riding && riding == tractor;
    // A ride trigger listens for its keys only where getting in or out makes sense.
    if (ride) SetActive(engine::Ref<engine::SceneObject>(&ride->Object()), nearBuggy || inBuggy);
    if (climb) SetActive(engine::Ref<engine::SceneObject>(&climb->Object()), nearTractor || inTractor);
    SetActive(boardButton, nearHeli);
    bool landed = helicopter && helicopter->state == Helicopter::HelicoperState::Land;
    SetActive(leaveButton, mode == Mode::Fly && landed);
    SetActive(landingMark, mode == Mode::Fly && !landed);
    TurnSteeringWheel(buggy, buggySteering);
    TurnSteeringWheel(tractor, tractorSteering);
    // Speed comes in metres per second: 10 m/s is shown as 36 against a gaugeMax of 40.
    if (gauge && riding && riding->rigibody)
        gauge->FreshInfo(glm::length(riding->rigibody->Velocity()) * kKmhPerMs, false);
    // Only the hint text is left from here on, so work that must go on without a hint belongs
    // above this line.
    if (!hint) return;
    std::string text;
    if (nearBuggy)
        text = "Press V to get in";
    else if (nearTractor)
        text = "Press V to climb up";
    else if (nearHeli)
        text = "Tap BOARD to fly";
    else if (inTractor)
        text = "Press C to climb down";
    else if (mode == Mode::Drive)
        text = "Press C to get out";
    else if (mode == Mode::Fly && landed && helicopter->powerValue < 1)
        text = "Hold LIFT (Q) to spin the rotor up";
    else if (mode == Mode::Walk)
        text = "Walk to the buggy, the tractor or the helicopter";
    // The text is empty when no case applies, as in the air, and that wipes the previous hint.
    hint->SetText(text);
}

// Follows the first wheel's steering angle. At a ratio of 4, a wheel turned by 15 degrees gives
// -60 about the steering wheel's local z. The local x and y angles are set to zero, so a tilt of
// the column has to come from a parent.
void Playground::TurnSteeringWheel(const engine::Ref<VehicleController>& car,
                                   const engine::Ref<engine::Transform>& wheel) {
    if (wheel && car && !car->Wheels.empty() && car->Wheels[0].Collider)
        wheel->SetLocalEulerAngles({0, 0, -car->Wheels[0].Collider->steerAngle * steeringRatio});
}

void Playground::RideCar(const services::Notification& n) {
    if (mode != Mode::Walk) return;
    // The sender decides the vehicle: a notification from climb means the tractor, any other
    // sender the buggy. If the chosen vehicle is missing, the player stays on foot.
    bool climbed = climb && n.sender && n.sender.Get() == climb.Get();
    riding = climbed ? tractor : buggy;
    if (!riding) return;
    if (walker) walker->Object().SetActive(false);
    Show(Mode::Drive);
}

void Playground::UnRideCar(const services::Notification&) {
    if (mode != Mode::Drive || !riding) return;
    // Parked: the wheels keep what they were last given, so take the throttle off them.
    for (auto& w : riding->Wheels)
        if (w.Collider) w.Collider->motorTorque = 0;
    // Riding is emptied last, because the place to step out and the side distance are both read
    // from it.
    StepOut(riding->GetTransform(), riding == tractor ? kClimbDownSide : kStepOutSide);
    Show(Mode::Walk);
    riding = {};
}

// Distance is not tested here; Update shows the board button only while the helicopter is near.
void Playground::BoardHelicopter() {
    if (mode != Mode::Walk || !helicopter) return;
    if (walker) walker->Object().SetActive(false);
    Show(Mode::Fly);
}

// Does nothing unless the helicopter is in its Land state, the same condition under which Update
// shows the leave button.
void Playground::LeaveHelicopter() {
    if (mode != Mode::Fly || !helicopter || helicopter->state != Helicopter::HelicoperState::Land) return;
    StepOut(helicopter->GetTransform(), kHeliStepOutSide);
    Show(Mode::Walk);
}

void Playground::StepOut(engine::Transform& from, float side) {
    if (!walker) return;
    engine::Vec3 forward = from.Forward();
    // Flattening the heading keeps the walker upright beside a tilted vehicle. One that points
    // straight up or down has no flat heading left, so the fixed forward is used.
    forward.y = 0;
    forward = engine::SafeNormalize(forward);
    if (forward == engine::Vec3(0)) forward = engine::kForward;
    // From a vehicle at (10, 1, 5) facing +z, left is (-1, 0, 0), and a side of 1.9 puts the
    // walker at (8.1, 1.3, 5).
    engine::Vec3 left(-forward.z, 0, forward.x);
    engine::Vec3 spot = from.Position() + left * side;
    auto& t = walker->GetTransform();
    t.SetPositionAndRotation({spot.x, from.Position().y + 0.3f, spot.z}, engine::LookRotation(forward));
    // Drops the movement left from before boarding, and the walker is activated only once it
    // stands in its new place.
    walker->moveDirection = engine::Vec3(0);
    walker->Object().SetActive(true);
}

void Playground::Show(Mode next) {
    mode = next;
    SetActive(walkControls, mode == Mode::Walk);
    SetActive(driveControls, mode == Mode::Drive);
    SetActive(flyControls, mode == Mode::Fly);
    // A drive mode without a vehicle seats no driver and gives the camera no target.
    bool driving = mode == Mode::Drive && riding;
    SetActive(buggyDriver, driving && riding == buggy);
    SetActive(tractorDriver, driving && riding == tractor);
    if (gauge) gauge->Object().SetActive(mode == Mode::Drive);
    if (!cameraRig) return;
    engine::Transform* target = nullptr;
    const char* view = "Walk";
    if (mode == Mode::Walk && walker) target = &walker->GetTransform();
    if (driving) {
        target = &riding->GetTransform();
        view = riding == tractor ? "Climb" : "Drive";
    }
    if (mode == Mode::Fly && helicopter) {
        target = &helicopter->GetTransform();
        view = "Fly";
    }
    // With no target found the camera keeps the one it has, but the view still changes. The
    // tractor has a view of its own, Climb.
    if (target) cameraRig->ChangeTargetNow(target);
    cameraRig->ChangeCameraByName(view, true);
}

// RideCar and UnRideCar are spelled here as in Start's subscriptions, so a rename has to cover
// both places.
void Playground::Describe(engine::Type<Playground>& type) {
    type.Field("walker", &Playground::walker)
        .Field("ride", &Playground::ride)
        .Field("buggy", &Playground::buggy)
        .Field("helicopter", &Playground::helicopter)
        .Field("cameraRig", &Playground::cameraRig)
        .Field("gauge", &Playground::gauge)
        .Field("walkControls", &Playground::walkControls)
        .Field("driveControls", &Playground::driveControls)
        .Field("flyControls", &Playground::flyControls)
        .Field("boardButton", &Playground::boardButton)
        .Field("leaveButton", &Playground::leaveButton)
        .Field("hint", &Playground::hint)
        .Field("landingMark", &Playground::landingMark)
        .Field("buggyDriver", &Playground::buggyDriver)
        .Field("buggySteering", &Playground::buggySteering)
        .Field("climb", &Playground::climb)
        .Field("tractor", &Playground::tractor)
        .Field("tractorDriver", &Playground::tractorDriver)
        .Field("tractorSteering", &Playground::tractorSteering)
        .Field("steeringRatio", &Playground::steeringRatio)
        .Field("boardDistance", &Playground::boardDistance)
        .Field("gaugeMax", &Playground::gaugeMax)
        .State("mode", &Playground::mode)
        .State("riding", &Playground::riding)
        .Method("RideCar", &Playground::RideCar)
        .Method("UnRideCar", &Playground::UnRideCar)
        .Method("BoardHelicopter", &Playground::BoardHelicopter)
        .Method("LeaveHelicopter", &Playground::LeaveHelicopter);
}
