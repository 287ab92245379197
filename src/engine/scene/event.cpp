/*
 * Fires an event's calls and converts its bindings to and from content. `Invoke` runs the bindings
 * first, in list order, through `CallByName`, then the listeners added by code. Loading checks a
 * `live` binding's type and method at once, but its component is looked up on each firing.
 * References among call arguments, and `live` lookups, go through `Engine::Current()`.
 */
#include "engine/scene/event.h"

#include "engine/core/log.h"
#include "engine/scene/component.h"
#include "engine/scene/engine.h"

namespace engine {

namespace {
/// Arguments of a call by name are values; references among them are handles or paths.
struct CallLoad : LoadContext {
    void ResolveRef(const Value& v, const TypeInfo* want, std::function<void(Entity*)> assign) override {
        assign(Engine::Current().ResolveReference(v, want));
    }
    [[noreturn]] void Fail(std::string_view cause) override {
        throw ContentError(std::string("argument ") + Place() + ": " + std::string(cause));
    }
};
}  // namespace

Value CallByName(Entity& target, std::string_view method, std::span<const Value> args) {
    CallLoad ctx;
    if (auto* c = dynamic_cast<Component*>(&target)) return c->GetType().Call(c, method, args, ctx);
    auto& object = dynamic_cast<SceneObject&>(target);
    // Taken only with exactly one argument; with another count the name is looked for among the
    // components like any other.
    if (method == "SetActive" && args.size() == 1) {
        object.SetActive(args[0].AsBool());
        return Value();
    }
    // The first match in component order takes the call, and later components with the same method
    // are not reached.
    for (const auto& c : object.Components())
        if (c->IsAlive() && c->GetType().HasMethod(method)) return c->GetType().Call(c.get(), method, args, ctx);
    throw ContentError(object.Path() + " has no component with a method \"" + std::string(method) + "\"");
}

void Event::Invoke(std::span<const Value> args) const {
    // Copies: a call may change this event.
    auto bindings = bindings_;
    // A listener added during the calls first runs at the next firing, and one removed during them
    // still runs in this one.
    auto listeners = listeners_;
    for (const auto& b : bindings) {
        Entity* target = b.target.Get();
        if (b.live) {
            // `true` includes inactive components. A missing service is logged and skipped, while
            // an empty or destroyed `target` is skipped silently.
            target = Engine::Current().FindObjectOfType(*b.live, true);
            if (!target) {
                LogWarning("no live " + b.live->Name() + " to call " + b.method + " on");
                continue;
            }
        }
        if (!target) continue;
        // Bound arguments replace the event's own rather than adding to them: fired with 0.5, a
        // binding that holds [1] passes just 1.
        if (b.args.empty())
            CallByName(*target, b.method, args);
        else
            CallByName(*target, b.method, b.args);
    }
    for (const auto& [id, listener] : listeners) listener(args);
}

int Event::AddListener(Listener listener) {
    // Ids count up from 1 and are not reused, so removing a listener twice does nothing the second
    // time.
    listeners_.emplace_back(nextId_, std::move(listener));
    return nextId_++;
}

int Event::AddListener(std::function<void()> listener) {
    return AddListener([l = std::move(listener)](std::span<const Value>) { l(); });
}

void Event::RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& p) { return p.first == id; });
}

Value ValueTraits<Event::Binding>::Save(const Event::Binding& b, SaveContext& ctx) {
    Value v = Value::MakeObject();
    // Writes either `live` or `target`, since loading rejects a binding that has both.
    if (b.live)
        v.Set("live", b.live->Name());
    else
        v.Set("target", b.target ? ctx.RefToValue(b.target.Get(), nullptr) : Value());
    v.Set("method", b.method);
    if (!b.args.empty()) v.Set("args", Value(Value::Array(b.args.begin(), b.args.end())));
    return v;
}

void ValueTraits<Event::Binding>::Load(Event::Binding& out, const Value& v, LoadContext& ctx) {
    if (!v.IsObject() || !v["method"].IsString()) ctx.Fail("expected a binding {\"target\": ..., \"method\": ...}");
    out.method = v["method"].AsString();
    out.args.clear();
    if (v["args"].IsArray())
        for (const auto& a : v["args"].AsArray()) out.args.push_back(a);
    // `out` may hold an earlier binding, so whichever of `live` and `target` is not used has to be
    // cleared.
    out.live = nullptr;
    if (v.Has("live")) {
        // A service found when the event fires: only its type and method can be checked now.
        if (v.Has("target")) ctx.Fail("a binding has either a \"target\" or a \"live\" type, not both");
        if (!v["live"].IsString()) ctx.Fail("expected a type name in \"live\"");
        const TypeInfo* type = TypeRegistry::Global().Find(v["live"].AsString());
        if (!type || !type->IsComponent()) ctx.Fail("no component type \"" + v["live"].AsString() + "\"");
        if (!type->HasMethod(out.method)) ctx.Fail(type->Name() + " has no method \"" + out.method + "\"");
        out.live = type;
        out.target.Reset();
        return;
    }
    // The target may be an object or one of its components: "./Arm" or "./Arm:UITween".
    ctx.ResolveRef(v["target"], nullptr, [&out](Entity* e) { out.target = Ref<Entity>(e); });
}

}  // namespace engine
