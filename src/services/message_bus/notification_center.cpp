/*
 * Keeps a list of component references under each message name and delivers a post by calling the
 * method of that same name on each subscriber. Subscribing makes the entry on first use; posting
 * looks it up, copies its list and checks each copied reference against the live list just before
 * the call. Entries stay once made, even when their list runs empty. The value traits at the end
 * store a notification under the same three keys that a post builds.
 */
#include "services/message_bus/notification_center.h"

#include <algorithm>

#include "engine/core/run_local.h"
#include "engine/scene/engine.h"
#include "engine/scene/event.h"

namespace services {

namespace {
engine::RunLocal<NotificationCenter> center;
}

NotificationCenter& NotificationCenter::DefaultCenter() { return *center; }

// A linear search by exact name. The pointer leads into entries_, so it must not be kept across an
// AddObserver, which may grow the vector and move its entries.
NotificationCenter::Entry* NotificationCenter::Find(std::string_view name) {
    for (auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

const NotificationCenter::Entry* NotificationCenter::Find(std::string_view name) const {
    for (const auto& e : entries_)
        if (e.name == name) return &e;
    return nullptr;
}

void NotificationCenter::AddObserver(engine::Component& observer, std::string_view name) {
    Entry* e = Find(name);
    if (!e) {
        entries_.push_back({std::string(name), {}});
        e = &entries_.back();
    }
    // References to gone components are dropped here, which bounds the list. The search that
    // follows makes a second subscription a no-op, so a component is called once per post.
    engine::RemoveGone(e->observers);
    if (std::find(e->observers.begin(), e->observers.end(), &observer) == e->observers.end())
        e->observers.emplace_back(&observer);
}

void NotificationCenter::RemoveObserver(engine::Component& observer, std::string_view name) {
    // Sweeps out gone references along with the observer; an unknown name changes nothing.
    if (Entry* e = Find(name)) std::erase_if(e->observers, [&](const auto& r) { return !r || r.Get() == &observer; });
}

void NotificationCenter::RemoveObserver(engine::Component& observer) {
    for (auto& e : entries_) std::erase_if(e.observers, [&](const auto& r) { return !r || r.Get() == &observer; });
}

int NotificationCenter::PostNotification(engine::Component* sender, std::string_view name, engine::Value data) {
    const Entry* e = Find(name);
    if (!e) return 0;
    // A copy: handlers may subscribe and unsubscribe. One that joins now hears the next
    // message; one that leaves now hears no more.
    auto observers = e->observers;
    engine::Value note = engine::Value::MakeObject();
    note.Set("sender", engine::Value::Handle(sender));
    note.Set("name", std::string(name));
    note.Set("data", std::move(data));
    engine::Value args[] = {note};
    int delivered = 0;
    for (auto& r : observers) {
        engine::Component* c = r.Get();
        // IsObserving looks the name up afresh instead of using e, since a handler that subscribes
        // to a new name may have moved the entries.
        if (!c || !c->GetType().HasMethod(name) || !IsObserving(*c, name)) continue;
        ++delivered;
        c->GetEngine().Guard(c, name, [&] { engine::CallByName(*c, name, args); });
    }
    return delivered;
}

bool NotificationCenter::IsObserving(const engine::Component& observer, std::string_view name) const {
    const Entry* e = Find(name);
    return e &&
           std::any_of(e->observers.begin(), e->observers.end(), [&](const auto& r) { return r.Get() == &observer; });
}

// Gone references can linger until the next add or remove, so they are left out of the count.
size_t NotificationCenter::ObserverCount(std::string_view name) const {
    const Entry* e = Find(name);
    return e ? static_cast<size_t>(std::count_if(e->observers.begin(), e->observers.end(),
                                                 [](const auto& r) { return static_cast<bool>(r); }))
             : 0;
}

}  // namespace services

engine::Value engine::ValueTraits<services::Notification>::Save(const services::Notification& n, SaveContext&) {
    Value v = Value::MakeObject();
    v.Set("sender", Value::Handle(n.sender.Get()));
    v.Set("name", n.name);
    v.Set("data", n.data);
    return v;
}

void engine::ValueTraits<services::Notification>::Load(services::Notification& out, const Value& v, LoadContext& ctx) {
    if (!v.IsObject()) ctx.Fail("expected a notification");
    out.name = v["name"].IsString() ? v["name"].AsString() : "";
    out.data = v["data"];
    out.sender.Reset();
    // A handle to something other than a Component casts to null, which leaves the sender empty.
    if (v["sender"].IsHandle()) out.sender = engine::Ref<Component>(dynamic_cast<Component*>(v["sender"].AsEntity()));
}
