#pragma once

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/entity.h"
#include "engine/core/errors.h"

namespace engine {

[[noreturn]] void ThrowMissingReference(const char* typeName);

/// A weak handle to a scene object or component. It reads as empty once its target has been
/// destroyed; going through an empty one throws MissingReference, which the engine catches at
/// the callback and counts as a fault.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) control_ = target->Control();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The target, or null when there is none or it is gone.
    T* Get() const { return IsAlive() ? ptr_ : nullptr; }
    T* operator->() const {
        if (!IsAlive()) ThrowMissingReference(typeid(T).name());
        return ptr_;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return IsAlive(); }
    bool IsAlive() const { return control_ && control_->alive; }
    /// True when it was set to something that has since been destroyed.
    bool IsGone() const { return control_ && !control_->alive; }
    void Reset() {
        control_.reset();
        ptr_ = nullptr;
    }

    template <class U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

private:
    std::shared_ptr<EntityControl> control_;
    T* ptr_ = nullptr;
};

/// Drops every empty or destroyed entry, keeping the order of the rest.
template <class List>
void RemoveGone(List& list) {
    std::erase_if(list, [](const auto& r) { return !r; });
}

}  // namespace engine
