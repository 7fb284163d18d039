#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning
// Routine that co_awaits WaitFrame, WaitSeconds (game time) or WaitRealSeconds
// (unscaled time). Start it with Component::StartRoutine; it runs at once up to
// its first wait and is resumed after the frame's tweens (engine frame order).
#include <cstdint>
#include <exception>

#include "platform/core/Compat.h"

namespace eng {

enum class WaitKind { None, Frame, GameSeconds, RealSeconds };

class Routine {
  public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double remaining = 0.0;
        long frame = 0;  // frame in which the wait began; it never ends in that frame
        Routine get_return_object() {
            return Routine{coro::coroutine_handle<promise_type>::from_promise(*this)};
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }
    Handle Release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

  private:
    Handle h_;
};

namespace detail {
long CurrentFrame();
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = kind;
        h.promise().remaining = seconds;
        h.promise().frame = CurrentFrame();
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resume on the next frame.
inline detail::WaitAwaiter WaitFrame() {
    return {WaitKind::Frame, 0.0};
}
// Resume once this many seconds of game time (scaled) have passed.
inline detail::WaitAwaiter WaitSeconds(double s) {
    return {WaitKind::GameSeconds, s};
}
// Resume once this many seconds of real time (unscaled) have passed.
inline detail::WaitAwaiter WaitRealSeconds(double s) {
    return {WaitKind::RealSeconds, s};
}

// Identifies a started routine; 0 means none. Stopping a finished routine does nothing.
struct RoutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

}  // namespace eng
