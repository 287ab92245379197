#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace engine {

class AsyncOperation;
using RoutineId = uint64_t;

/// What a suspended routine waits for.
struct Wait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds, EndOfFrame, Condition, Operation, Child };
    Kind kind = Kind::NextFrame;
    double seconds = 0;          ///< For the two timed kinds: how long.
    std::function<bool()> done;  ///< For Condition: resume once it answers true.
    std::shared_ptr<AsyncOperation> operation;
};

/// A resumable routine written as a C++20 coroutine: `co_await Seconds(0.5f);`. A component
/// starts it with StartRoutine; the engine resumes it each frame once its wait is over. It ends
/// with its component, or when its object is deactivated.
class Routine {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        /// A routine that this one awaits; the engine runs it and then resumes this one.
        std::coroutine_handle<promise_type> child;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Destroy();
            handle_ = o.handle_;
            o.handle_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Destroy(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }

    /// Awaiting a routine runs it as a part of the awaiting one, to its end.
    struct Awaiter {
        Routine& child;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<promise_type> h) {
            h.promise().child = child.Release();
            h.promise().wait = Wait{Wait::Kind::Child};
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & { return Awaiter{*this}; }
    Awaiter operator co_await() && { return Awaiter{*this}; }

private:
    friend struct Awaiter;
    void Destroy() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

/// Awaitable that stores its wait in the routine's promise.
struct WaitAwaiter {
    Wait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

/// Waits until the next frame.
inline WaitAwaiter NextFrame() { return {Wait{Wait::Kind::NextFrame}}; }
/// Waits seconds of game time (stretched by the time scale, stopped at 0).
inline WaitAwaiter Seconds(double s) { return {Wait{Wait::Kind::GameSeconds, s}}; }
/// Waits seconds of unscaled time.
inline WaitAwaiter RealSeconds(double s) { return {Wait{Wait::Kind::RealSeconds, s}}; }
/// Waits until this frame has been drawn.
inline WaitAwaiter EndOfFrame() { return {Wait{Wait::Kind::EndOfFrame}}; }
/// Waits until the condition holds, checking once a frame.
inline WaitAwaiter Until(std::function<bool()> condition) {
    return {Wait{Wait::Kind::Condition, 0, std::move(condition)}};
}
/// Waits while the condition holds, checking once a frame.
inline WaitAwaiter While(std::function<bool()> condition) {
    return {Wait{Wait::Kind::Condition, 0, [c = std::move(condition)] { return !c(); }}};
}
/// Waits until an asynchronous operation is done.
WaitAwaiter Await(std::shared_ptr<AsyncOperation> operation);

}  // namespace engine
