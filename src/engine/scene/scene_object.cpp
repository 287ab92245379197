/*
 * Gives a scene object its active state, its path lookups, its components and its messages by
 * name. Whether an object is active is worked out from its ancestors on demand, and SetActive and
 * Attach use the answer to decide if the engine must run callbacks. While detached_ is set, both
 * just record the change. Components are owned here; parent and children are plain pointers.
 */
#include "engine/scene/scene_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/event.h"
#include "engine/scene/scene_manager.h"
#include "engine/scene/transform.h"

namespace engine {

SceneObject::SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}

SceneObject::~SceneObject() { MarkDead(); }

void SceneObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) throw BadData("layer " + std::to_string(layer) + " outside 0..31");
    layer_ = layer;
}

bool SceneObject::IsActive() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (!o->activeSelf_) return false;
    return true;
}

// The effective state is compared before and after, so switching an object under an inactive
// parent changes its flag and runs nothing.
void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    bool wasActive = IsActive();
    activeSelf_ = active;
    if (detached_) return;
    bool nowActive = IsActive();
    if (!wasActive && nowActive) engine_->ActivateTree(*this);
    if (wasActive && !nowActive) engine_->DeactivateTree(*this);
}

std::string SceneObject::Path() const {
    std::vector<const std::string*> names;
    for (const SceneObject* o = this; o; o = o->parent_) names.push_back(&o->name_);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (it != names.rbegin()) path += '/';
        path += **it;
    }
    return path;
}

// Empty parts and "." stay in place and ".." climbs, so "" gives this object, "A/" equals "A", and
// ".." on a root gives null.
SceneObject* SceneObject::FindChild(std::string_view path) const {
    const SceneObject* cur = this;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part =
            path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!part.empty() && part != ".") {
            if (part == "..") {
                cur = cur->parent_;
                if (!cur) return nullptr;
            } else {
                const SceneObject* next = nullptr;
                for (auto* c : cur->children_) {
                    // Children being destroyed are passed over, so a replacement of the same name
                    // is found at once. Among equal names the first child wins.
                    if (c->name_ == part && !c->destroying_) {
                        next = c;
                        break;
                    }
                }
                if (!next) return nullptr;
                cur = next;
            }
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return const_cast<SceneObject*>(cur);
}

SceneObject* SceneObject::Root() {
    SceneObject* o = this;
    while (o->parent_) o = o->parent_;
    return o;
}

// An unregistered type name gives null, the same as a missing component.
Component* SceneObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* type = TypeRegistry::Global().Find(typeName);
    return type ? GetComponent(*type) : nullptr;
}

size_t TypeIndex(const TypeInfo& type) { return type.Index(); }

Component* SceneObject::GetComponent(const TypeInfo& type) const {
    for (const auto& c : components_)
        if (c->IsAlive() && !c->destroying_ && type.IsInstance(c.get())) return c.get();
    return nullptr;
}

Component& SceneObject::AddComponent(const TypeInfo& type) { return Attach(type.Create(), type); }

// Owner and type are set first, so registration and OnCreate can rely on them. OnCreate runs here
// just for an attached, active object.
Component& SceneObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    component->object_ = this;
    component->type_ = &type;
    Component& c = *component;
    if (auto* t = dynamic_cast<Transform*>(component.get())) {
        // A kind of transform takes the place of the plain one, keeping the pose.
        if (transform_) {
            t->localPosition_ = transform_->localPosition_;
            t->localRotation_ = transform_->localRotation_;
            t->localScale_ = transform_->localScale_;
            // The old transform is marked dead and forgotten by the engine before the assignment
            // below frees it.
            transform_->MarkDead();
            engine_->ForgetComponent(*transform_);
            components_[0] = std::move(component);
        } else {
            // The transform keeps slot 0, which the replacement above relies on.
            components_.insert(components_.begin(), std::move(component));
        }
        transform_ = t;
    } else {
        components_.push_back(std::move(component));
    }
    engine_->RegisterComponent(c);
    if (!detached_ && IsActive()) {
        engine_->Guard(&c, "OnCreate", [&] {
            // Set before the call, so it stands even when OnCreate throws.
            c.created_ = true;
            c.OnCreate();
        });
        // Checked after OnCreate, which may have disabled or destroyed the component.
        if (c.enabled_ && c.IsAlive()) engine_->EnableComponent(c);
    }
    return c;
}

// Inactive objects and disabled components receive messages too. A receiver counts even if its
// call fails.
int SceneObject::SendMessage(std::string_view name, std::span<const Value> args, bool requireReceiver) {
    int count = 0;
    // By index: a receiver may add components.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The component stays at its address when the vector grows, so this pointer outlasts an
        // addition made during the call.
        Component* c = components_[i].get();
        if (!c->IsAlive() || !c->GetType().HasMethod(name)) continue;
        ++count;
        engine_->Guard(c, name, [&] { CallByName(*c, name, args); });
    }
    if (count == 0 && requireReceiver) LogError("SendMessage " + std::string(name) + " has no receiver on " + Path());
    return count;
}

int SceneObject::BroadcastMessage(std::string_view name, std::span<const Value> args) {
    // Passes false so that an object without a receiver is not logged as an error; the sum tells
    // the caller.
    int count = SendMessage(name, args, false);
    // A copy, since a receiver may add or move children during the walk.
    auto children = children_;
    for (auto* c : children) count += c->BroadcastMessage(name, args);
    return count;
}

}  // namespace engine
