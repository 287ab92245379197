#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace services {

/// What a subscriber's handler receives: who posted it, its name and any data.
struct Notification {
    engine::Ref<engine::Component> sender;
    std::string name;
    engine::Value data;
};

/// The publish-and-subscribe bus: a posted name reaches every subscribed component by a call
/// of its method of the same name. Subscribers that are gone or have no such method are passed
/// over, and the lists may change while a message is being delivered.
class NotificationCenter {
public:
    /// The bus of the engine now running.
    static NotificationCenter& DefaultCenter();

    void AddObserver(engine::Component& observer, std::string_view name);
    void RemoveObserver(engine::Component& observer, std::string_view name);
    void RemoveObserver(engine::Component& observer);
    /// Delivers at once; returns how many handlers ran.
    int PostNotification(engine::Component* sender, std::string_view name, engine::Value data = {});
    size_t ObserverCount(std::string_view name) const;
    bool IsObserving(const engine::Component& observer, std::string_view name) const;

private:
    struct Entry {
        std::string name;
        std::vector<engine::Ref<engine::Component>> observers;
    };
    Entry* Find(std::string_view name);
    const Entry* Find(std::string_view name) const;
    std::vector<Entry> entries_;
};

}  // namespace services

template <>
struct engine::ValueTraits<services::Notification> {
    static Value Save(const services::Notification& n, SaveContext& ctx);
    static void Load(services::Notification& out, const Value& v, LoadContext& ctx);
};
