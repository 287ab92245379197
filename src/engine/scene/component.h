#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/value.h"
#include "engine/scene/ref.h"
#include "engine/scene/routine.h"

namespace engine {

class Collider;
class Collision;
class Engine;
class SceneObject;
class Transform;
class TypeInfo;
template <class T>
class Type;

/// A piece of behaviour on a scene object. The engine creates components from content,
/// fills their described fields and calls them as the frame runs (engine.md, The frame).
class Component : public Entity {
public:
    Component() = default;
    ~Component() override;

    SceneObject& Object() const { return *object_; }
    Transform& GetTransform() const;
    const TypeInfo& GetType() const { return *type_; }
    /// The exact type it was made as, or null before it is attached to an object.
    const TypeInfo* KnownType() const { return type_; }
    const std::string& Name() const;
    std::string DebugName() const override;

    bool IsEnabled() const { return enabled_; }
    /// A component another one adds as it wakes (a collider built from a model) is made again
    /// by it: saving and cloning pass over it.
    bool IsMadeAtRunTime() const { return madeAtRunTime_; }
    void MarkMadeAtRunTime() { madeAtRunTime_ = true; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object that is active in its hierarchy.
    bool IsActiveAndEnabled() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    /// Calls this component's described method `method` after `delay` seconds of game time.
    void Invoke(std::string_view method, float delay);
    /// The same, then again every `rate` seconds.
    void InvokeRepeating(std::string_view method, float delay, float rate);
    /// Cancels this component's timed calls of `method`, or all of them when it is empty.
    void CancelInvoke(std::string_view method = {});
    bool IsInvoking(std::string_view method = {}) const;

    /// Starts a routine owned by this component; it runs up to its first wait at once.
    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    /// Calls the method `name` on every component of this object that describes one.
    int SendMessage(std::string_view name, std::span<const Value> args = {}, bool requireReceiver = true) const;

    Engine& GetEngine() const;

    static void Describe(engine::Type<Component>& type);

    // Engine callbacks. Each is caught by the engine: a throw is logged and counted as a fault.
    /// Once, when the object first becomes active, after the whole new tree has its values.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Before the first update of any kind.
    virtual void Start() {}
    virtual void Update() {}
    /// Each physics step of 0.02 s of game time.
    virtual void PhysicsUpdate() {}
    /// After every component's Update, timed calls, routines, tweens and animation.
    virtual void AfterUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}
    /// The immediate-mode overlay pass, after the scene is drawn.
    virtual void OnOverlay() {}

private:
    friend class SceneObject;
    friend class Engine;
    friend class Builder;

    SceneObject* object_ = nullptr;
    const TypeInfo* type_ = nullptr;
    bool enabled_ = true;
    bool madeAtRunTime_ = false;
    bool created_ = false;
    bool enabledCalled_ = false;
    bool started_ = false;
    bool destroying_ = false;
};

}  // namespace engine

#include "engine/scene/scene_object.h"
