#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/entity.h"
#include "engine/core/value.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {

class Component;
class Engine;
class Scene;
class Transform;
class TypeInfo;

/// A named thing in a scene: tag, layer, transform, active flag, ordered children and
/// components. Made by the engine from content or with Engine::CreateObject.
class SceneObject : public Entity {
public:
    ~SceneObject() override;

    const std::string& Name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    int Layer() const { return layer_; }
    void SetLayer(int layer);
    std::string DebugName() const override { return Path(); }

    /// This object's own flag.
    bool IsActiveSelf() const { return activeSelf_; }
    /// Active with all its ancestors.
    bool IsActive() const;
    void SetActive(bool active);

    Transform& GetTransform() const { return *transform_; }
    SceneObject* Parent() const { return parent_; }
    const std::vector<SceneObject*>& Children() const { return children_; }
    Scene* GetScene() const { return scene_; }
    /// "Root/Child/Leaf" within its scene.
    std::string Path() const;
    /// A descendant by path "A/B/C", active or not.
    SceneObject* FindChild(std::string_view path) const;
    SceneObject* Root();

    /// The template this object is an instance of, "" when it is none.
    const std::string& TemplatePath() const { return templatePath_; }
    void SetTemplatePath(std::string path) { templatePath_ = std::move(path); }

    const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
    template <class T>
    T* GetComponent() const;
    template <class T>
    std::vector<T*> GetComponents() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    /// The first component whose type is named `typeName` or derives from such a type.
    Component* GetComponent(std::string_view typeName) const;
    Component* GetComponent(const TypeInfo& type) const;

    template <class T>
    T& AddComponent();
    Component& AddComponent(const TypeInfo& type);
    template <class T>
    T& GetOrAddComponent();

    /// Calls the method `name` on every component that describes it; the count of receivers.
    int SendMessage(std::string_view name, std::span<const Value> args = {}, bool requireReceiver = true);
    int BroadcastMessage(std::string_view name, std::span<const Value> args = {});

    Engine& GetEngine() const { return *engine_; }
    bool IsDestroying() const { return destroying_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Builder;
    friend class Component;
    friend class SceneManager;
    SceneObject(Engine& engine, std::string name);

    Component& Attach(std::unique_ptr<Component> component, const TypeInfo& type);
    void CollectComponentsInChildren(const TypeInfo* type, bool includeInactive, std::vector<Component*>& out,
                                     bool firstOnly) const;

    Engine* engine_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::string templatePath_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool destroying_ = false;
    bool detached_ = false;
    Scene* scene_ = nullptr;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform* transform_ = nullptr;
};

/// The registry place of a type, without the type's header.
size_t TypeIndex(const TypeInfo& type);

/// The type description of T, registered with the engine's type registry.
template <class T>
const TypeInfo& TypeOf();

/// `c` as a T, or null (also for null). Whether a component's exact type is a T is worked out once
/// per exact type and kept, as the scripts ask it of components every frame (main thread only).
template <class T>
T* ComponentAs(Component* c) {
    if (!c) return nullptr;
    if constexpr (std::is_base_of_v<Component, T>) {
        const TypeInfo* exact = c->KnownType();
        if (!exact) return dynamic_cast<T*>(c);
        static std::vector<signed char> answers;  // By exact type: -1 not yet known, 0 no, 1 yes.
        size_t i = TypeIndex(*exact);
        if (i >= answers.size()) answers.resize(i + 1, -1);
        if (answers[i] < 0) answers[i] = dynamic_cast<T*>(c) ? 1 : 0;
        return answers[i] ? static_cast<T*>(c) : nullptr;
    } else {
        return dynamic_cast<T*>(c);
    }
}

template <class T>
const T* ComponentAs(const Component* c) {
    return ComponentAs<T>(const_cast<Component*>(c));
}

template <class T>
T* SceneObject::GetComponent() const {
    for (const auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get()); t && c->IsAlive()) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (auto* t = ComponentAs<T>(c.get()); t && c->IsAlive()) out.push_back(t);
    return out;
}

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !IsActive()) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto* child : children_)
        if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> SceneObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !IsActive()) return out;
    for (auto* t : GetComponents<T>()) out.push_back(t);
    for (auto* child : children_) {
        auto sub = child->GetComponentsInChildren<T>(includeInactive);
        out.insert(out.end(), sub.begin(), sub.end());
    }
    return out;
}

template <class T>
T* SceneObject::GetComponentInParent() const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
}

template <class T>
T& SceneObject::AddComponent() {
    return static_cast<T&>(AddComponent(TypeOf<T>()));
}

template <class T>
T& SceneObject::GetOrAddComponent() {
    if (auto* t = GetComponent<T>()) return *t;
    return AddComponent<T>();
}

template <class T>
T* Component::GetComponent() const {
    return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
    return object_->GetComponentInParent<T>();
}

}  // namespace engine
