#pragma once
// Resumable routines: C++20 coroutines that a component starts and the engine
// resumes once per frame, after the frame calls. A routine waits with
//   co_await WaitForSeconds{1};         // scaled time
//   co_await WaitForSecondsRealtime{1}; // unscaled time
//   co_await NextFrame{};
//   co_await WaitUntil{[&] { return done; }};
//   co_await OtherRoutine();            // runs a nested routine to its end
#include <coroutine>
#include <exception>
#include <functional>
#include <utility>

#include "platform/core/Time.h"

namespace core {

// What the innermost running routine of a chain is waiting for.
struct RoutineWait {
    enum class Kind { None, Frame, Scaled, Unscaled, Until };
    Kind kind = Kind::None;
    float remaining = 0;
    std::function<bool()> until;
};

struct RoutineChain {
    std::coroutine_handle<> current;
    RoutineWait wait;
    int waitFrame = 0;  // a wait set in this frame starts counting in the next
    bool done = false;
};

class Routine {
public:
    struct promise_type {
        RoutineChain* chain = nullptr;
        std::coroutine_handle<> continuation;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto& p = h.promise();
                if (p.continuation) return p.continuation;
                if (p.chain) p.chain->done = true;
                return std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Awaiting a routine from another runs it inside the same chain.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> parent) noexcept {
        handle_.promise().chain = parent.promise().chain;
        handle_.promise().continuation = parent;
        handle_.promise().chain->current = handle_;
        return handle_;
    }
    void await_resume() const noexcept {}

    std::coroutine_handle<promise_type> Handle() const { return handle_; }

private:
    std::coroutine_handle<promise_type> handle_;
};

namespace detail {
template <class Derived>
struct WaitAwaiter {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
        RoutineChain* chain = h.promise().chain;
        chain->current = h;
        chain->waitFrame = Time::frameCount;
        static_cast<Derived*>(this)->Fill(chain->wait);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

struct WaitForSeconds : detail::WaitAwaiter<WaitForSeconds> {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void Fill(RoutineWait& w) { w = {RoutineWait::Kind::Scaled, seconds, {}}; }
};
struct WaitForSecondsRealtime : detail::WaitAwaiter<WaitForSecondsRealtime> {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void Fill(RoutineWait& w) { w = {RoutineWait::Kind::Unscaled, seconds, {}}; }
};
struct NextFrame : detail::WaitAwaiter<NextFrame> {
    void Fill(RoutineWait& w) { w = {RoutineWait::Kind::Frame, 0, {}}; }
};
struct WaitUntil : detail::WaitAwaiter<WaitUntil> {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void Fill(RoutineWait& w) { w = {RoutineWait::Kind::Until, 0, std::move(condition)}; }
};

}  // namespace core
