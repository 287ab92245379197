#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace engine {

/// One pointer's press as the widgets see it.
struct PointerEvent {
    int pointerId = 0;
    Vec2 position{0};  ///< Screen pixels from the bottom left.
    Vec2 pressPosition{0};
    Vec2 delta{0};     ///< Screen pixels since the last event.
    float scroll = 0;  ///< Wheel steps, for OnScroll.
    bool dragging = false;
    /// Still a click if released now; a drag taken elsewhere clears it.
    bool eligibleForClick = true;
    /// Canvas units per screen pixel where the press began.
    float unitsPerPixel = 1;
};

/// A component that answers pointer events. An event goes to the topmost graphic under the
/// pointer and climbs to the first object with a handler of that kind; every handler of
/// that kind on the object receives it.
class PointerHandler : public Component {
public:
    enum Kind : unsigned {
        kEnter = 1,
        kExit = 2,
        kDown = 4,
        kUp = 8,
        kClick = 16,
        kBeginDrag = 32,
        kDrag = 64,
        kEndDrag = 128,
        kScroll = 256
    };
    /// The kinds of event this handler takes.
    virtual unsigned Handles() const = 0;

    virtual void OnPointerEnter(PointerEvent&) {}
    virtual void OnPointerExit(PointerEvent&) {}
    virtual void OnPointerDown(PointerEvent&) {}
    virtual void OnPointerUp(PointerEvent&) {}
    virtual void OnPointerClick(PointerEvent&) {}
    virtual void OnBeginDrag(PointerEvent&) {}
    virtual void OnDrag(PointerEvent&) {}
    virtual void OnEndDrag(PointerEvent&) {}
    virtual void OnScroll(PointerEvent&) {}

    static void Describe(Type<PointerHandler>& type) { (void)type; }
};

/// Passes the pointer events of its object to callbacks that code registers, so a component
/// can listen to a button it does not sit on.
class PointerListener : public PointerHandler {
public:
    using Callback = std::function<void(SceneObject&, PointerEvent&)>;
    /// The listener on `object`, added when there is none.
    static PointerListener& On(SceneObject& object);
    void Add(Kind kind, Callback callback) { callbacks_.push_back({kind, std::move(callback)}); }

    unsigned Handles() const override;
    void OnPointerEnter(PointerEvent& e) override { Raise(kEnter, e); }
    void OnPointerExit(PointerEvent& e) override { Raise(kExit, e); }
    void OnPointerDown(PointerEvent& e) override { Raise(kDown, e); }
    void OnPointerUp(PointerEvent& e) override { Raise(kUp, e); }
    void OnPointerClick(PointerEvent& e) override { Raise(kClick, e); }
    static void Describe(Type<PointerListener>& type);

private:
    void Raise(Kind kind, PointerEvent& e);
    std::vector<std::pair<Kind, Callback>> callbacks_;
};

/// Calls what the scene binds when the widget is pressed and when it is let go, for controls
/// that act while held. A press cut short by the widget's deactivation ends as a release.
class PressEvents : public PointerHandler {
public:
    Event onDown;
    Event onUp;

    bool IsHeld() const { return held_; }
    unsigned Handles() const override { return kDown | kUp; }
    void OnPointerDown(PointerEvent&) override;
    void OnPointerUp(PointerEvent&) override;
    void OnDisable() override;
    static void Describe(Type<PressEvents>& type);

private:
    bool held_ = false;
};

/// Keys that press the widget on this object, as a finger on its centre would: down on the
/// key's press, up and click on its release. "Escape" is the back key.
class KeyShortcut : public Component {
public:
    std::vector<std::string> keys;
    static void Describe(Type<KeyShortcut>& type);
};

/// The object that would take an event of `kind` starting at `object`, or null.
SceneObject* HandlerFor(SceneObject* object, unsigned kind);
/// Sends an event of one kind to the handlers of `object`.
void SendPointer(SceneObject& object, unsigned kind, PointerEvent& e);

}  // namespace engine
