/*
 * Turns queued window events into one steady picture of keys, pointers and axes for each frame.
 * The Queue functions only append to queue_; FrameStart clears the one-frame lists, feeds events
 * in order to Apply, and then derives the smoothed axes and the acceleration. Key and axis answers
 * therefore hold still between two calls of FrameStart, except that TakeKey hides a press from
 * later callers.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/scene/engine.h"

namespace engine {

namespace {
/// Units a second an axis moves towards its raw value, and back to rest.
constexpr float kAxisSensitivity = 3;
constexpr float kAxisGravity = 3;
/// How far the steering keys tilt the device, in g.
constexpr float kKeyTilt = 0.6f;

// Unused key slots are null, as with the second key of Jump, so a reader tests each pointer first.
struct AxisKeys {
    const char* axis;
    const char* negative[2];
    const char* positive[2];
};
constexpr AxisKeys kAxes[] = {
    {"Horizontal", {"Left", "A"}, {"Right", "D"}},
    {"Vertical", {"Down", "S"}, {"Up", "W"}},
    {"Fire1", {}, {"Left Ctrl", "Right Ctrl"}},
    {"Fire2", {}, {"Left Alt", "Right Alt"}},
    {"Fire3", {}, {"Left Shift", "Right Shift"}},
    {"Jump", {}, {"Space"}},
    {"Submit", {}, {"Return", "Keypad Enter"}},
    {"Cancel", {}, {"Escape"}},
    // The second stick: lift (negative is up) and yaw.
    {"LeftVertical", {"Q", "PageUp"}, {"E", "PageDown"}},
    {"LeftHorizontal", {"Z", "Home"}, {"X", "End"}},
};
/// Axes that follow the mouse rather than keys, in screen heights a frame times ten.
constexpr const char* kPointerAxes[] = {"Mouse X", "Mouse Y", "Mouse ScrollWheel"};
// At a screen height of 720, moving 72 pixels in a frame gives 72 / 720 * 10 = 1.
constexpr float kMouseScale = 10;
}  // namespace

Input& Input::Get() { return Engine::Current().Get<Input>(); }

bool Input::GetKey(std::string_view name) const {
    auto it = keys_.find(name);
    return it != keys_.end() && it->second;
}
namespace {
bool Holds(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}
}  // namespace

bool Input::GetKeyDown(std::string_view name) const { return Holds(keysDown_, name) && !IsKeyTaken(name); }
bool Input::GetKeyUp(std::string_view name) const { return Holds(keysUp_, name) && !IsKeyTaken(name); }

// The mark is not cleared at frame start; Apply lifts it when the key next goes down.
void Input::TakeKey(std::string_view name) {
    if (!IsKeyTaken(name)) taken_.emplace_back(name);
}
bool Input::IsKeyTaken(std::string_view name) const { return Holds(taken_, name); }

const Input::Pointer* Input::FindPointer(int id) const {
    for (const auto& p : pointers_)
        if (p.id == id) return &p;
    return nullptr;
}

float Input::RawAxis(std::string_view name) const {
    for (const auto& a : kAxes) {
        if (name != a.axis) continue;
        // Left with A sums to -2 and is clamped to -1, while Left with D gives 0.
        float v = 0;
        for (const char* k : a.negative)
            if (k && GetKey(k)) v -= 1;
        for (const char* k : a.positive)
            if (k && GetKey(k)) v += 1;
        return std::clamp(v, -1.0f, 1.0f);
    }
    return 0;
}

float Input::GetAxisRaw(std::string_view name) const {
    // Pointer axes have no keys for RawAxis to read, so their raw value is the one FrameStart
    // stored.
    for (const char* p : kPointerAxes)
        if (name == p) return GetAxis(name);
    return RawAxis(name);
}

float Input::GetAxis(std::string_view name) const {
    auto it = smoothed_.find(name);
    return it == smoothed_.end() ? 0.0f : it->second;
}

bool Input::HasAxis(std::string_view name) const {
    auto names = AxisNames();
    return std::find(names.begin(), names.end(), name) != names.end();
}

std::vector<std::string> Input::AxisNames() {
    std::vector<std::string> out;
    for (const auto& a : kAxes) out.emplace_back(a.axis);
    for (const char* p : kPointerAxes) out.emplace_back(p);
    // In the order the game's tools list them.
    const char* order[] = {
        "Horizontal", "Vertical",          "Fire1",  "Fire2",  "Fire3",        "Jump",          "Mouse X",
        "Mouse Y",    "Mouse ScrollWheel", "Submit", "Cancel", "LeftVertical", "LeftHorizontal"};
    // A name has to stand in both the tables and this order to be listed, so a new axis goes here
    // too, or HasAxis denies it.
    std::vector<std::string> sorted;
    for (const char* o : order)
        if (std::find(out.begin(), out.end(), o) != out.end()) sorted.emplace_back(o);
    return sorted;
}

void Input::QueueKey(std::string name, bool down) {
    // For a key event the id carries the direction, 1 for down and 0 for up; Apply and FrameStart
    // both read it so.
    queue_.push_back({Event::Kind::Key, std::move(name), down ? 1 : 0});
}
void Input::QueueText(std::string text) { queue_.push_back({Event::Kind::Text, std::move(text)}); }
void Input::QueuePointer(int id, Vec2 position, bool down) {
    queue_.push_back({down ? Event::Kind::PointerDown : Event::Kind::PointerUp, "", id, position});
}
void Input::QueuePointerMove(int id, Vec2 position) { queue_.push_back({Event::Kind::PointerMove, "", id, position}); }
void Input::QueueScroll(float amount) { queue_.push_back({Event::Kind::Scroll, "", 0, {}, amount}); }

void Input::SetScreenSize(int width, int height) {
    // At least one pixel, since FrameStart divides mouse movement by the height.
    width_ = std::max(1, width);
    height_ = std::max(1, height);
}

void Input::ReleaseAll() {
    // The releases go through the queue, so a later frame reports them like any others. Queueing
    // leaves keys_ and pointers_ untouched while these loops walk them.
    for (auto& [k, down] : keys_)
        if (down) QueueKey(k, false);
    for (auto& p : pointers_)
        if (p.down) QueuePointer(p.id, p.position, false);
}

void Input::Apply(const Event& e) {
    switch (e.kind) {
        case Event::Kind::Key: {
            bool down = e.id != 0;
            // Read before the map is overwritten: a repeated down for a held key must not count as
            // a second press.
            bool was = GetKey(e.name);
            keys_[e.name] = down;
            if (down && !was) {
                keysDown_.push_back(e.name);
                std::erase(taken_, e.name);  // A new press, free to do its one thing.
            }
            if (!down && was) keysUp_.push_back(e.name);
            break;
        }
        case Event::Kind::Text:
            text_ += e.name;
            break;
        case Event::Kind::Scroll:
            scroll_ += e.amount;
            break;
        case Event::Kind::PointerDown:
        case Event::Kind::PointerUp:
        case Event::Kind::PointerMove: {
            auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == e.id; });
            // A pointer first seen starts at the event's own position, so its first delta is zero,
            // not a jump from the corner.
            if (it == pointers_.end()) {
                pointers_.push_back({e.id, e.position});
                it = pointers_.end() - 1;
            }
            // Several moves in a frame add up: x from 10 to 15 to 12 gives 5 - 3 = 2.
            it->delta += e.position - it->position;
            it->position = e.position;
            if (e.kind == Event::Kind::PointerDown && !it->down) {
                it->down = true;
                it->pressedThisFrame = true;
            }
            if (e.kind == Event::Kind::PointerUp && it->down) {
                it->down = false;
                it->releasedThisFrame = true;
            }
            break;
        }
    }
}

void Input::FrameStart() {
    // Must be empty before the queue is read, because a key found here holds back its own release.
    keysDown_.clear();
    keysUp_.clear();
    text_.clear();
    scroll_ = 0;
    // Touches that ended last frame are gone; the mouse stays.
    std::erase_if(pointers_, [](const Pointer& p) { return p.id != 0 && !p.down && !p.pressedThisFrame; });
    // Positions stay, as the next event measures its delta from them. The flags are reset after
    // the removal above, which reads pressedThisFrame.
    for (auto& p : pointers_) {
        p.delta = Vec2(0);
        p.pressedThisFrame = p.releasedThisFrame = false;
    }
    // A press and a release in one frame both count: the release waits for the next frame.
    while (!queue_.empty()) {
        // Stopping leaves the release and everything behind it queued in order. Down, up, down in
        // one frame gives a press now, then a release and a new press next frame.
        const Event& e = queue_.front();
        if (e.kind == Event::Kind::PointerUp) {
            const Pointer* p = FindPointer(e.id);
            if (p && p->pressedThisFrame) break;
        }
        if (e.kind == Event::Kind::Key && e.id == 0 && Holds(keysDown_, e.name)) break;
        Apply(e);
        queue_.pop_front();
    }
    float dt = Engine::Current().GetClock().UnscaledDeltaTime();
    for (const auto& a : kAxes) {
        float raw = RawAxis(a.axis);
        float& v = smoothed_[a.axis];
        if (raw == 0)
            v = MoveTowards(v, 0, kAxisGravity * dt);
        else {
            // With v at 0.8 and raw at -1 the product is negative, so v restarts from 0 and heads
            // the other way at once.
            if (raw * v < 0) v = 0;  // Reversing snaps through the middle.
            v = MoveTowards(v, raw, kAxisSensitivity * dt);
        }
    }
    // Null until the first event for pointer 0. Both directions divide by the height, so equal
    // pixel movements give equal values.
    const Pointer* mouse = FindPointer(0);
    float height = static_cast<float>(std::max(1, height_));
    smoothed_["Mouse X"] = mouse ? mouse->delta.x / height * kMouseScale : 0.0f;
    smoothed_["Mouse Y"] = mouse ? mouse->delta.y / height * kMouseScale : 0.0f;
    smoothed_["Mouse ScrollWheel"] = scroll_;
    // Comes after the axis loop because it reads the new Horizontal value; a full 1 gives 0.6.
    // Without tilt, 0.8 and 0.6 make a vector of length 1.
    float tiltX = tilt_ ? *tilt_ : GetAxis("Horizontal") * kKeyTilt;
    acceleration_ = {std::clamp(tiltX, -1.0f, 1.0f), -0.8f, -0.6f};
}

}  // namespace engine
