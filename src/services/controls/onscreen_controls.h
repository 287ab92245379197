#pragma once

#include <memory>
#include <string>

#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "engine/widgets/pointer.h"
#include "services/controls/input_kits.h"

namespace services {

/// An on-screen pad of the touch-control kit: while pressed its axis reads `pressedValue`
/// times the axis multiplier (the throttle pedal's is -1 in reverse).
class TouchPad : public engine::PointerHandler {
public:
    std::string axisName = "Vertical";
    float pressedValue = 1;
    std::shared_ptr<TouchAxis> axis;

    unsigned Handles() const override { return kDown | kUp; }
    void OnPointerDown(engine::PointerEvent&) override;
    void OnPointerUp(engine::PointerEvent&) override;
    static void Describe(engine::Type<TouchPad>& type);
    void OnEnable() override;
    void OnDisable() override;
};

/// An on-screen pad of the cross-platform virtual-axis service: while pressed its axis reads
/// `pressedValue`. Its axis is registered while the pad is enabled, so keys reach it only
/// through the pad's own shortcut.
class VirtualAxisPad : public engine::PointerHandler {
public:
    std::string axisName = "Vertical";
    float pressedValue = 1;

    unsigned Handles() const override { return kDown | kUp; }
    void OnPointerDown(engine::PointerEvent&) override;
    void OnPointerUp(engine::PointerEvent&) override { Release(); }
    static void Describe(engine::Type<VirtualAxisPad>& type);
    void OnEnable() override;
    void OnDisable() override { Release(); }

private:
    void Release();
    bool held_ = false;
};

/// An on-screen button of the touch-control kit, read by name.
class TouchButton : public engine::PointerHandler {
public:
    std::string buttonName = "Jump";

    unsigned Handles() const override { return kDown | kUp; }
    void OnPointerDown(engine::PointerEvent&) override { TouchControls::Get().SetButton(buttonName, true); }
    void OnPointerUp(engine::PointerEvent&) override { TouchControls::Get().SetButton(buttonName, false); }
    static void Describe(engine::Type<TouchButton>& type);
    void OnDisable() override { TouchControls::Get().SetButton(buttonName, false); }
};

/// A steering wheel on the screen: turned by dragging round its centre, it springs back when
/// let go. Its axis reads the turn as a share of `maxAngle`.
class TouchSteeringWheel : public engine::PointerHandler {
public:
    std::string axisName = "Horizontal";
    float maxAngle = 180;     ///< Degrees of the wheel at full lock.
    float returnSpeed = 540;  ///< Degrees a second back to the middle.
    std::shared_ptr<TouchAxis> axis;

    unsigned Handles() const override { return kDown | kUp | kBeginDrag | kDrag | kEndDrag; }
    void OnPointerDown(engine::PointerEvent& e) override;
    void OnPointerUp(engine::PointerEvent&) override { held_ = false; }
    void OnBeginDrag(engine::PointerEvent&) override {}
    void OnDrag(engine::PointerEvent& e) override;
    void OnEndDrag(engine::PointerEvent&) override { held_ = false; }
    static void Describe(engine::Type<TouchSteeringWheel>& type);
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float AngleOf(const engine::PointerEvent& e) const;
    float angle_ = 0;
    float grab_ = 0;
    bool held_ = false;
};

/// Feeds a vehicle's drive from the touch-control kit's axes while the player controls it.
class TouchDriveInput : public engine::Component {
public:
    std::string steerAxis = "Horizontal";
    std::string throttleAxis = "Vertical";
    std::string brakeAxis = "Jump";
    static void Describe(engine::Type<TouchDriveInput>& type);
    void PhysicsUpdate() override;
};

}  // namespace services
