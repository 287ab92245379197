/*
 * Turns presses and drags on widgets into named axis and button values, then feeds the touch ones
 * to a vehicle. Pads and the wheel each write to a TouchAxis that is registered while they are
 * enabled, whereas VirtualAxisPad sets its axis by name through the shared service.
 * TouchDriveInput knows no widgets: it reads the registry at each physics step, so different
 * layouts can drive the same vehicle as long as the names agree.
 */
#include "services/controls/onscreen_controls.h"

#include <algorithm>
#include <cmath>

#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/widgets/rect_transform.h"
#include "services/vehicle/vehicle_drive.h"

namespace services {

// ---- Pad ----

void TouchPad::OnEnable() {
    // Made once and kept while disabled, so its multiplier survives. A later change of `axisName`
    // doesn't rename it.
    if (!axis) axis = std::make_shared<TouchAxis>(axisName);
    TouchControls::Get().RegisterAxis(axis);
}

void TouchPad::OnDisable() {
    if (!axis) return;
    // The axis object outlives its registration, so a pad disabled while pressed would otherwise
    // come back still reading its pressed value.
    axis->SetValue(0);
    TouchControls::Get().UnregisterAxis(axis);
}

void TouchPad::OnPointerDown(engine::PointerEvent&) {
    if (axis) axis->SetValue(pressedValue);
}

void TouchPad::OnPointerUp(engine::PointerEvent&) {
    if (axis) axis->SetValue(0);
}

void TouchPad::Describe(engine::Type<TouchPad>& type) {
    type.Base<engine::PointerHandler>()
        .Field("axisName", &TouchPad::axisName)
        .Field("pressedValue", &TouchPad::pressedValue);
}

void VirtualAxisPad::OnEnable() { VirtualAxes::Get().RegisterVirtualAxis(axisName); }

void VirtualAxisPad::OnPointerDown(engine::PointerEvent&) {
    held_ = true;
    VirtualAxes::Get().SetAxis(axisName, pressedValue);
}

void VirtualAxisPad::Release() {
    // Runs on both pointer-up and disable. Without this test, disabling an untouched pad could
    // clear a value that another pad of equal `pressedValue` is holding.
    if (!held_) return;
    held_ = false;
    // The opposite pad of the same axis may have been pressed since.
    auto& axes = VirtualAxes::Get();
    // With pads of -1 and +1, pressing the second while holding the first leaves the axis at 1;
    // letting go of the first then finds 1 instead of -1 and changes nothing.
    if (axes.GetAxis(axisName) == pressedValue) axes.SetAxis(axisName, 0);
}

void VirtualAxisPad::Describe(engine::Type<VirtualAxisPad>& type) {
    type.Base<engine::PointerHandler>()
        .Field("axisName", &VirtualAxisPad::axisName)
        .Field("pressedValue", &VirtualAxisPad::pressedValue);
}

void TouchButton::Describe(engine::Type<TouchButton>& type) {
    type.Base<engine::PointerHandler>().Field("buttonName", &TouchButton::buttonName);
}

// ---- Steering wheel ----

void TouchSteeringWheel::OnEnable() {
    if (!axis) axis = std::make_shared<TouchAxis>(axisName);
    TouchControls::Get().RegisterAxis(axis);
}

void TouchSteeringWheel::OnDisable() {
    held_ = false;
    angle_ = 0;
    if (!axis) return;
    axis->SetValue(0);
    TouchControls::Get().UnregisterAxis(axis);
}

// Angle of the pointer round the wheel's centre, in degrees. Straight above is -90 and straight
// right is 0, so moving clockwise raises it.
float TouchSteeringWheel::AngleOf(const engine::PointerEvent& e) const {
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetTransform());
    engine::Vec3 centre = rect ? rect->Position() : engine::Vec3(0);
    engine::Vec2 d = e.position - engine::Vec2(centre);
    // Clockwise is positive: turning right.
    return -std::atan2(d.y, d.x) * engine::kRadToDeg;
}

void TouchSteeringWheel::OnPointerDown(engine::PointerEvent& e) {
    held_ = true;
    // Remembers the offset between finger and wheel, so the wheel doesn't jump when touched. With
    // the wheel at 30 and the finger at 100 the offset is 70; moving the finger to 110 asks for
    // 40.
    grab_ = AngleOf(e) - angle_;
}

void TouchSteeringWheel::OnDrag(engine::PointerEvent& e) {
    held_ = true;
    // This target jumps by 360 where the pointer angle wraps. With the wheel at 90 and an offset
    // of 80, a finger going from 170 to -170 asks for -250; the short way from 90 is +20, so the
    // wheel goes to 110.
    float want = AngleOf(e) - grab_;
    // Follow the finger the short way, so the wheel can turn past half a turn.
    angle_ = std::clamp(angle_ + engine::DeltaAngle(angle_, want), -maxAngle, maxAngle);
}

void TouchSteeringWheel::Update() {
    if (!held_) {
        // Let go, the wheel turns back to the middle, or to where the steering keys hold it.
        auto* input = GetEngine().TryGet<engine::Input>();
        // Full key deflection stands for full lock. The wheel moves there at `returnSpeed`, so the
        // axis below follows the keys gradually: 180 degrees at 540 a second take a third of a
        // second.
        float goal = input ? input->GetAxisRaw(axisName) * maxAngle : 0.0f;
        angle_ = engine::MoveTowards(angle_, goal, returnSpeed * GetEngine().GetClock().UnscaledDeltaTime());
    }
    // Positive rotation about z is counter-clockwise, the opposite of the wheel's angle.
    GetTransform().SetLocalEulerAngles({0, 0, -angle_});
    if (axis) axis->SetValue(maxAngle > 0 ? angle_ / maxAngle : 0);
}

void TouchSteeringWheel::Describe(engine::Type<TouchSteeringWheel>& type) {
    type.Base<engine::PointerHandler>()
        .Field("axisName", &TouchSteeringWheel::axisName)
        .Field("maxAngle", &TouchSteeringWheel::maxAngle)
        .Field("returnSpeed", &TouchSteeringWheel::returnSpeed);
}

// ---- Into the vehicle ----

void TouchDriveInput::PhysicsUpdate() {
    auto* drive = GetComponent<vehicle::VehicleDrive>();
    if (!drive || !drive->canControl) return;
    auto& kit = TouchControls::Get();
    // Without on-screen controls the drive keeps the inputs it was given.
    if (!kit.FindAxis(steerAxis) && !kit.FindAxis(throttleAxis) && !kit.FindAxis(brakeAxis)) return;
    // One registered axis is enough to get here, and the others then read 0. A layout with just a
    // steering axis therefore overwrites the throttle with 0 too.
    drive->steerInput = std::clamp(kit.GetAxis(steerAxis), -1.0f, 1.0f);
    drive->throttleInput = std::clamp(kit.GetAxis(throttleAxis), -1.0f, 1.0f);
    // The brake may be an axis or a button of the same name; the stronger wins, and a held button
    // counts as full braking. Negative axis values become 0.
    drive->brakeInput =
        std::clamp(std::max(kit.GetAxis(brakeAxis), kit.GetButton(brakeAxis) ? 1.0f : 0.0f), 0.0f, 1.0f);
}

void TouchDriveInput::Describe(engine::Type<TouchDriveInput>& type) {
    type.Field("steerAxis", &TouchDriveInput::steerAxis)
        .Field("throttleAxis", &TouchDriveInput::throttleAxis)
        .Field("brakeAxis", &TouchDriveInput::brakeAxis);
}

}  // namespace services
