#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/subsystem.h"

namespace services {

/// A named axis of the touch-control kit. A d-pad axis has a multiplier: the throttle pedal's
/// is +1 in drive and -1 in reverse.
class TouchAxis {
public:
    explicit TouchAxis(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    float Value() const { return value_ * multiplier; }
    float RawValue() const { return value_; }
    void SetValue(float v) { value_ = v; }
    float multiplier = 1;

private:
    std::string name_;
    float value_ = 0;
};

/// The touch-control kit's registry: on-screen controls register named axes and buttons, and
/// the vehicles read them by name. An axis nobody registered reads 0.
class TouchControls : public engine::Subsystem {
public:
    static TouchControls& Get();

    void RegisterAxis(const std::shared_ptr<TouchAxis>& axis);
    void UnregisterAxis(const std::shared_ptr<TouchAxis>& axis);
    TouchAxis* FindAxis(std::string_view name) const;
    float GetAxis(std::string_view name) const;

    void SetButton(std::string_view name, bool down);
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;

    void FrameStart() override;

private:
    struct Button {
        bool down = false, pressed = false, released = false;
    };
    std::vector<std::shared_ptr<TouchAxis>> axes_;
    std::map<std::string, Button, std::less<>> buttons_;
};

/// An axis of the cross-platform virtual-axis service.
class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : name_(std::move(name)) {}
    const std::string& Name() const { return name_; }
    float GetValue() const { return value_; }
    void Update(float v) { value_ = v; }

private:
    std::string name_;
    float value_ = 0;
};

/// The cross-platform virtual-axis service: axes registered, looked up and set by name. An
/// axis that no control registered reads the device's axis of that name (the keyboard).
class VirtualAxes : public engine::Subsystem {
public:
    static VirtualAxes& Get();

    bool AxisExists(std::string_view name) const;
    /// Registers a new axis; an axis of that name already there is returned instead.
    std::shared_ptr<VirtualAxis> RegisterVirtualAxis(std::string_view name);
    void UnRegisterVirtualAxis(std::string_view name);
    VirtualAxis* VirtualAxisReference(std::string_view name) const;

    float GetAxis(std::string_view name) const;
    void SetAxis(std::string_view name, float value);
    void SetAxisPositive(std::string_view name) { SetAxis(name, 1); }
    void SetAxisNegative(std::string_view name) { SetAxis(name, -1); }
    void SetAxisZero(std::string_view name) { SetAxis(name, 0); }

private:
    std::vector<std::shared_ptr<VirtualAxis>> axes_;
};

/// The touch-gesture kit: "TX" and "TY" follow a finger or the mouse dragged across the
/// screen, as its speed in pixels a second (right and up positive).
class TouchGestures : public engine::Subsystem {
public:
    static TouchGestures& Get();
    float GetAxis(std::string_view name) const;
    /// A drag that a widget took does not orbit the camera.
    void SetBlocked(bool blocked) { blocked_ = blocked; }
    void FrameStart() override;

private:
    engine::Vec2 drag_{0};
    bool blocked_ = false;
};

/// The steering of whatever the player drives: the touch-control kit's axis while a steering
/// layout (buttons, tilt or wheel) has one registered, else the cross-platform axis.
float SteeringAxis(std::string_view name);

}  // namespace services
