#pragma once

#include <functional>
#include <memory>
#include <unordered_map>

namespace engine {

/// The run-local values of one engine run. Singletons and other static state live here, so
/// that every new engine starts them afresh.
class RunLocalStore {
public:
    struct SlotBase {
        virtual ~SlotBase() = default;
    };
    template <class T>
    struct Slot : SlotBase {
        explicit Slot(T v) : value(std::move(v)) {}
        T value;
    };

    template <class T>
    T& Get(const void* key, const std::function<T()>& init) {
        auto it = slots_.find(key);
        if (it == slots_.end()) it = slots_.emplace(key, std::make_unique<Slot<T>>(init())).first;
        return static_cast<Slot<T>*>(it->second.get())->value;
    }
    void Clear() { slots_.clear(); }

private:
    std::unordered_map<const void*, std::unique_ptr<SlotBase>> slots_;
};

/// The store of the engine now running; a process-wide one when none is.
RunLocalStore& CurrentRunLocals();
void SetCurrentRunLocals(RunLocalStore* store);

/// A static that lives for one run: `static inline RunLocal<Ref<Main>> single;`.
template <class T>
class RunLocal {
public:
    RunLocal() : init_([] { return T{}; }) {}
    explicit RunLocal(T initial) : init_([initial] { return initial; }) {}

    T& Get() const { return CurrentRunLocals().Get<T>(this, init_); }
    T& operator*() const { return Get(); }
    T* operator->() const { return &Get(); }
    RunLocal& operator=(T v) {
        Get() = std::move(v);
        return *this;
    }
    operator T&() const { return Get(); }

private:
    std::function<T()> init_;
};

}  // namespace engine
