#pragma once

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/subsystem.h"

namespace engine {

/// The device as the game sees it: keys by name, pointers (the mouse is one touch), the
/// accelerometer, and the engine's axes. The window, or the playtest harness, queues events;
/// they take effect at the start of the next frame, so a frame sees one consistent state.
class Input : public Subsystem {
public:
    /// Pointer 0 is the mouse; touches count from 1.
    struct Pointer {
        int id = 0;
        Vec2 position{0};  ///< Pixels from the bottom left.
        Vec2 delta{0};     ///< Movement since the last frame.
        bool down = false;
        bool pressedThisFrame = false;
        bool releasedThisFrame = false;
    };

    static Input& Get();

    // Keys are SDL's key names: "Left", "A", "Space", "Escape", "Backspace", "Return".
    bool GetKey(std::string_view name) const;
    /// The key went down (or up) this frame, and nothing has taken that press yet.
    bool GetKeyDown(std::string_view name) const;
    bool GetKeyUp(std::string_view name) const;
    /// Keys that went down (or up) this frame, in order, taken or not.
    const std::vector<std::string>& KeysDown() const { return keysDown_; }
    const std::vector<std::string>& KeysUp() const { return keysUp_; }
    /// One press does one thing: once a widget or the game has acted on the press of a key,
    /// GetKeyDown and GetKeyUp no longer report it, until the key is pressed anew. GetKey and
    /// the axes still see the key held.
    void TakeKey(std::string_view name);
    bool IsKeyTaken(std::string_view name) const;
    /// Text typed this frame, for input fields.
    const std::string& TextTyped() const { return text_; }

    const std::vector<Pointer>& Pointers() const { return pointers_; }
    const Pointer* FindPointer(int id) const;
    /// The scroll wheel's movement this frame.
    float Scroll() const { return scroll_; }

    /// The device's acceleration in g: x sideways, y up the screen, z out of it.
    Vec3 Acceleration() const { return acceleration_; }

    /// Key axes ("Horizontal": Left/Right, A/D; "Vertical": Up/Down, W/S; "Jump": Space;
    /// "LeftVertical": Q/E; "LeftHorizontal": Z/X; and a few more) smoothed towards their raw
    /// value as a stick would be; "Mouse X", "Mouse Y" and "Mouse ScrollWheel" follow the mouse.
    float GetAxis(std::string_view name) const;
    float GetAxisRaw(std::string_view name) const;
    /// Whether the engine knows an axis of that name.
    bool HasAxis(std::string_view name) const;
    /// Every axis the engine knows, in a fixed order.
    static std::vector<std::string> AxisNames();

    int ScreenWidth() const { return width_; }
    int ScreenHeight() const { return height_; }

    // ---- Events, from the window or the harness ----
    void QueueKey(std::string name, bool down);
    void QueueText(std::string text);
    void QueuePointer(int id, Vec2 position, bool down);
    void QueuePointerMove(int id, Vec2 position);
    void QueueScroll(float amount);
    /// Sets the sideways tilt; none: the steering keys tilt the device.
    void SetTilt(std::optional<float> x) { tilt_ = x; }
    void SetScreenSize(int width, int height);
    /// Releases every key and pointer, as when the window loses focus.
    void ReleaseAll();

    void FrameStart() override;

private:
    struct Event {
        enum class Kind { Key, Text, PointerDown, PointerUp, PointerMove, Scroll } kind;
        std::string name;
        int id = 0;
        Vec2 position{0};
        float amount = 0;
    };
    void Apply(const Event& e);
    float RawAxis(std::string_view name) const;

    std::deque<Event> queue_;
    std::map<std::string, bool, std::less<>> keys_;
    std::vector<std::string> keysDown_, keysUp_;
    std::vector<std::string> taken_;
    std::string text_;
    std::vector<Pointer> pointers_;
    float scroll_ = 0;
    std::map<std::string, float, std::less<>> smoothed_;
    std::optional<float> tilt_;
    Vec3 acceleration_{0, -0.8f, -0.6f};
    int width_ = 1280, height_ = 720;
};

}  // namespace engine
