/*
 * Keeps the input state that on-screen controls write and game code reads by name. Touch axes,
 * touch buttons, virtual axes and drag speed are held apart, each with its own reader. FrameStart
 * ends the one-frame button edges and measures the drag afresh. SteeringAxis joins the two axis
 * registries: touch first, then virtual, which itself falls back to the device.
 */
#include "services/controls/input_kits.h"

#include <algorithm>

#include "engine/input/input.h"
#include "engine/scene/engine.h"

namespace services {

// ---- Touch controls ----

TouchControls& TouchControls::Get() { return engine::Engine::Current().Get<TouchControls>(); }

void TouchControls::RegisterAxis(const std::shared_ptr<TouchAxis>& axis) {
    if (!axis) return;
    // A newer axis of the same name takes over, as the kit's registry does.
    std::erase_if(axes_, [&](const auto& a) { return a->Name() == axis->Name(); });
    axes_.push_back(axis);
}

// Matches the object, not the name. If a wheel has taken over \"Horizontal\" from a pad, the pad's
// late unregistering leaves the wheel's axis in place.
void TouchControls::UnregisterAxis(const std::shared_ptr<TouchAxis>& axis) {
    std::erase_if(axes_, [&](const auto& a) { return a == axis; });
}

TouchAxis* TouchControls::FindAxis(std::string_view name) const {
    for (const auto& a : axes_)
        if (a->Name() == name) return a.get();
    return nullptr;
}

float TouchControls::GetAxis(std::string_view name) const {
    TouchAxis* a = FindAxis(name);
    return a ? a->Value() : 0.0f;
}

void TouchControls::SetButton(std::string_view name, bool down) {
    Button& b = buttons_[std::string(name)];
    // Edges are set only on a change, so repeating the same state adds none. A tap that goes down
    // and up between two frame starts leaves both pressed and released true while down is false,
    // and so isn't lost.
    if (down && !b.down) b.pressed = true;
    if (!down && b.down) b.released = true;
    b.down = down;
}

bool TouchControls::GetButton(std::string_view name) const {
    // Looks up without inserting: a button that was never set reads false and gets no entry.
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.down;
}
bool TouchControls::GetButtonDown(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.pressed;
}
bool TouchControls::GetButtonUp(std::string_view name) const {
    auto it = buttons_.find(name);
    return it != buttons_.end() && it->second.released;
}

void TouchControls::FrameStart() {
    for (auto& [name, b] : buttons_) b.pressed = b.released = false;
}

// ---- Virtual axes ----

VirtualAxes& VirtualAxes::Get() { return engine::Engine::Current().Get<VirtualAxes>(); }

bool VirtualAxes::AxisExists(std::string_view name) const { return VirtualAxisReference(name) != nullptr; }

// Callers using one name share one axis, unlike TouchControls, where the newcomer replaces the old
// axis.
std::shared_ptr<VirtualAxis> VirtualAxes::RegisterVirtualAxis(std::string_view name) {
    for (const auto& a : axes_)
        if (a->Name() == name) return a;
    auto axis = std::make_shared<VirtualAxis>(std::string(name));
    axes_.push_back(axis);
    return axis;
}

void VirtualAxes::UnRegisterVirtualAxis(std::string_view name) {
    std::erase_if(axes_, [&](const auto& a) { return a->Name() == name; });
}

VirtualAxis* VirtualAxes::VirtualAxisReference(std::string_view name) const {
    for (const auto& a : axes_)
        if (a->Name() == name) return a.get();
    return nullptr;
}

float VirtualAxes::GetAxis(std::string_view name) const {
    // A registered axis wins even while it reads 0; the device is asked only when no axis has the
    // name.
    if (VirtualAxis* a = VirtualAxisReference(name)) return a->GetValue();
    auto* input = engine::Engine::Current().TryGet<engine::Input>();
    return input ? input->GetAxis(name) : 0.0f;
}

// Registers the axis if need be, so after the first call the device's axis of that name is hidden
// until the virtual one is unregistered.
void VirtualAxes::SetAxis(std::string_view name, float value) { RegisterVirtualAxis(name)->Update(value); }

// ---- Gestures ----

TouchGestures& TouchGestures::Get() { return engine::Engine::Current().Get<TouchGestures>(); }

float TouchGestures::GetAxis(std::string_view name) const {
    if (name == "TX") return drag_.x;
    if (name == "TY") return drag_.y;
    return 0;
}

void TouchGestures::FrameStart() {
    // Cleared before the early returns, so a blocked or missing input reads 0 rather than the last
    // drag.
    drag_ = engine::Vec2(0);
    auto* input = engine::Engine::Current().TryGet<engine::Input>();
    if (!input || blocked_) return;
    float dt = engine::Engine::Current().GetClock().UnscaledDeltaTime();
    // The division below needs a positive time step.
    if (dt <= 0) return;
    // Movement in the frame of the press is left out. Several held pointers add up; one moving 8
    // pixels in 0.02 seconds gives 400.
    for (const auto& p : input->Pointers())
        if (p.down && !p.pressedThisFrame) drag_ += p.delta / dt;
}

float SteeringAxis(std::string_view name) {
    if (TouchAxis* touch = TouchControls::Get().FindAxis(name)) return touch->Value();
    return VirtualAxes::Get().GetAxis(name);
}

}  // namespace services
