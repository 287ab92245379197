#pragma once

#include <functional>
#include <span>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "engine/scene/ref.h"
#include "engine/scene/type.h"

namespace engine {

/// A list of calls made when something happens: a button's click, a slider's change. The
/// bindings come from content ({"target": "./Arm:UITween", "method": "Show"}); code may add
/// listeners of its own, which are not saved. A binding may instead name a type
/// ({"live": "SDKManager", "method": "..."}): it calls the live component of that type found
/// when the event fires, which reaches a service that outlives the scenes holding the binding.
class Event {
public:
    struct Binding {
        Ref<Entity> target;  ///< A scene object or a component.
        /// When set, the target is the live component of this type at the moment of the call.
        const TypeInfo* live = nullptr;
        std::string method;
        /// Arguments of the call; when none are bound, the event's own arguments are passed.
        std::vector<Value> args;
        bool operator==(const Binding& o) const {
            return target == o.target && live == o.live && method == o.method && args == o.args;
        }
    };
    using Listener = std::function<void(std::span<const Value>)>;

    void Invoke(std::span<const Value> args = {}) const;
    template <class... A>
    void Invoke(A&&... args) const {
        Value values[] = {Value(std::forward<A>(args))...};
        Invoke(std::span<const Value>(values, sizeof...(A)));
    }

    int AddListener(Listener listener);
    int AddListener(std::function<void()> listener);
    void RemoveListener(int id);
    void RemoveAllListeners() { listeners_.clear(); }

    void AddBinding(Binding b) { bindings_.push_back(std::move(b)); }
    const std::vector<Binding>& Bindings() const { return bindings_; }
    std::vector<Binding>& Bindings() { return bindings_; }
    size_t ListenerCount() const { return listeners_.size(); }

private:
    std::vector<Binding> bindings_;
    std::vector<std::pair<int, Listener>> listeners_;
    int nextId_ = 1;
};

/// Calls `method` on an entity: a component's described method, or for a scene object its
/// own `SetActive` or the first of its components that describes the method.
/// Throws ContentError when nothing answers.
Value CallByName(Entity& target, std::string_view method, std::span<const Value> args);

template <>
struct ValueTraits<Event::Binding> {
    static Value Save(const Event::Binding& b, SaveContext& ctx);
    static void Load(Event::Binding& out, const Value& v, LoadContext& ctx);
};

template <>
struct ValueTraits<Event> {
    static Value Save(const Event& e, SaveContext& ctx) {
        return ValueTraits<std::vector<Event::Binding>>::Save(e.Bindings(), ctx);
    }
    static void Load(Event& out, const Value& v, LoadContext& ctx) {
        ValueTraits<std::vector<Event::Binding>>::Load(out.Bindings(), v, ctx);
    }
};

}  // namespace engine
