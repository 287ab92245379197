/*
 * Finds which object takes a pointer event and hands the event to its handlers. HandlerFor climbs
 * from an object to the nearest one that takes the kind, and SendPointer then calls the matching
 * handlers on that single object without climbing further. Both go by the same two tests, an
 * enabled component and a bit in its Handles() mask. PointerListener builds that mask from its
 * registered callbacks, while PressEvents uses held_ to pair a release with an earlier press.
 */
#include "engine/widgets/pointer.h"

#include "engine/scene/type.h"

#include "engine/scene/engine.h"

namespace engine {

void KeyShortcut::Describe(Type<KeyShortcut>& type) { type.Field("keys", &KeyShortcut::keys); }

namespace {
bool Takes(const SceneObject& o, unsigned kind) {
    for (auto* h : o.GetComponents<PointerHandler>())
        if (h->IsEnabled() && (h->Handles() & kind)) return true;
    return false;
}
}  // namespace

// The starting object is tested first. A disabled handler does not stop the climb, so the event
// can pass to a parent.
SceneObject* HandlerFor(SceneObject* object, unsigned kind) {
    for (SceneObject* o = object; o; o = o->Parent())
        if (Takes(*o, kind)) return o;
    return nullptr;
}

void SendPointer(SceneObject& object, unsigned kind, PointerEvent& e) {
    Engine& engine = object.GetEngine();
    for (auto* h : object.GetComponents<PointerHandler>()) {
        if (!h->IsEnabled() || !(h->Handles() & kind)) continue;
        // The call may destroy the handler. The list was fetched before the calls, so once the
        // handler is gone the rest of it is left untouched.
        Ref<Component> alive(h);
        engine.Guard(h, "pointer event", [&] {
            // The kind must be a single bit: kDown | kUp (12) would pass the mask test above but
            // match no case.
            switch (kind) {
                case PointerHandler::kEnter:
                    h->OnPointerEnter(e);
                    break;
                case PointerHandler::kExit:
                    h->OnPointerExit(e);
                    break;
                case PointerHandler::kDown:
                    h->OnPointerDown(e);
                    break;
                case PointerHandler::kUp:
                    h->OnPointerUp(e);
                    break;
                case PointerHandler::kClick:
                    h->OnPointerClick(e);
                    break;
                case PointerHandler::kBeginDrag:
                    h->OnBeginDrag(e);
                    break;
                case PointerHandler::kDrag:
                    h->OnDrag(e);
                    break;
                case PointerHandler::kEndDrag:
                    h->OnEndDrag(e);
                    break;
                case PointerHandler::kScroll:
                    h->OnScroll(e);
                    break;
                default:
                    break;
            }
        });
        if (!alive) break;
    }
}

PointerListener& PointerListener::On(SceneObject& object) { return object.GetOrAddComponent<PointerListener>(); }

unsigned PointerListener::Handles() const {
    unsigned kinds = 0;
    // Callbacks for kDown and kClick give 4 | 16 = 20. With no callbacks the mask is 0 and events
    // climb past this object.
    for (const auto& [kind, fn] : callbacks_) kinds |= kind;
    return kinds;
}

void PointerListener::Raise(Kind kind, PointerEvent& e) {
    auto callbacks = callbacks_;  // A callback may add another.
    for (auto& [k, fn] : callbacks)
        if (k == kind) fn(Object(), e);
}

}  // namespace engine

void engine::PointerListener::Describe(Type<PointerListener>& type) { type.Base<PointerHandler>(); }

void engine::PressEvents::OnPointerDown(PointerEvent&) {
    held_ = true;
    onDown.Invoke();
}

void engine::PressEvents::OnPointerUp(PointerEvent&) {
    // A release with no press before it, or one already ended by OnDisable, raises nothing.
    if (!held_) return;
    held_ = false;
    onUp.Invoke();
}

void engine::PressEvents::OnDisable() {
    if (!held_) return;
    // Cleared before the call, so a listener that re-enters here finds nothing held and onUp is
    // not raised twice.
    held_ = false;
    onUp.Invoke();
}

void engine::PressEvents::Describe(Type<PressEvents>& type) {
    type.Base<PointerHandler>().Field("onDown", &PressEvents::onDown).Field("onUp", &PressEvents::onUp);
}
