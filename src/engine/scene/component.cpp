/*
 * Passes a component's requests on to its object and, through that object, to the engine, which
 * holds the timed calls and routines. What stays here is the enabled flag, and a change to it
 * reaches the engine only when the object is live. Nearly everything needs an attached object, as
 * object_ is followed without a check; DebugName and IsActiveAndEnabled also work without one.
 */
#include "engine/scene/component.h"

#include "engine/scene/engine.h"
#include "engine/scene/event.h"
#include "engine/scene/transform.h"

namespace engine {

Component::~Component() { MarkDead(); }

Transform& Component::GetTransform() const { return object_->GetTransform(); }
const std::string& Component::Name() const { return object_->Name(); }

std::string Component::DebugName() const {
    return (object_ ? object_->Path() : std::string("<none>")) + ":" + (type_ ? type_->Name() : "?");
}

Engine& Component::GetEngine() const { return object_->GetEngine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is stored even when no callback may run yet. ActivateTree reads it later, so a
    // component disabled before it wakes still gets OnCreate but no OnEnable.
    if (!object_ || object_->detached_ || !object_->IsActive() || !created_) return;
    if (enabled)
        GetEngine().EnableComponent(*this);
    else
        GetEngine().DisableComponent(*this);
}

bool Component::IsActiveAndEnabled() const { return enabled_ && object_ && !object_->detached_ && object_->IsActive(); }

void Component::Invoke(std::string_view method, float delay) {
    // Rate 0 marks a single call: RunTimedCalls drops the entry once it has come due.
    GetEngine().AddTimedCall(*this, std::string(method), delay, 0);
}
void Component::InvokeRepeating(std::string_view method, float delay, float rate) {
    GetEngine().AddTimedCall(*this, std::string(method), delay, rate);
}
void Component::CancelInvoke(std::string_view method) { GetEngine().CancelTimedCalls(*this, method); }
bool Component::IsInvoking(std::string_view method) const { return GetEngine().HasTimedCall(*this, method); }

RoutineId Component::StartRoutine(Routine routine) { return GetEngine().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineId id) { GetEngine().StopRoutine(id); }
void Component::StopAllRoutines() { GetEngine().StopRoutines(*this); }

int Component::SendMessage(std::string_view name, std::span<const Value> args, bool requireReceiver) const {
    return object_->SendMessage(name, args, requireReceiver);
}

void Component::Describe(engine::Type<Component>& type) {
    type.Property("enabled", &Component::IsEnabled, &Component::SetEnabled)
        .Method("SetEnabled", &Component::SetEnabled);
}

}  // namespace engine
