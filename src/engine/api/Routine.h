#pragma once
// Resumable routines as C++20 coroutines.
//
// A component starts a routine with StartRoutine; its first step runs inside that call. A routine
// suspends with one of the waits below and is resumed by the engine's loop:
//   co_await NextFrame();        after the EveryFrame pass of a later frame
//   co_await NextPhysicsStep();  after a later physics step; a routine that starts waiting inside
//                                a physics step resumes after that same step's pass
//   co_await GameSeconds(s);     once s seconds of game time have passed (frozen at time scale 0)
//   co_await OtherRoutine();     runs the other routine (first step at once) and resumes when it ends
// A routine is owned by the engine's scheduler once started; hiding its component's object or
// StopRoutines removes its frame, so never keep references to a routine's locals elsewhere.
#include <coroutine>
#include <exception>
#include <utility>

namespace tw {

class RoutineState;  // the scheduler's record of one started routine (engine/core)

namespace detail {
// Out of line on purpose: clang turns a resume right before a suspension into a tail call, which
// WebAssembly runs only with an extension that older phone browsers lack.
[[gnu::noinline]] inline void Resume(std::coroutine_handle<> h) { h.resume(); }
}  // namespace detail

class Routine {
public:
    struct promise_type {
        // A user-declared constructor: g++ 12 would otherwise aggregate-initialise the promise from
        // the coroutine's own arguments.
        promise_type() noexcept {}
        Routine get_return_object() noexcept {
            return Routine{std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Hands back to the awaiting routine by resuming it rather than by returning its handle
        // (that form needs wasm tail calls). A routine that ends inside its first step leaves the
        // awaiter alone: the awaiter's await_suspend sees it done and goes on without suspending.
        // Nothing here touches the frame after the resume: the awaiter may destroy it meanwhile.
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                promise_type& p = h.promise();
                if (p.continuation && !p.starting) detail::Resume(p.continuation);
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() { std::terminate(); }

        RoutineState* state = nullptr;          ///< set by the scheduler (and passed on to children)
        std::coroutine_handle<> continuation;   ///< the routine awaiting this one, if any
        bool starting = false;                  ///< its first step runs inside the awaiter's co_await
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    bool done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }

    // Awaiting a routine from another routine: starts it at once, resumes the awaiter when it ends.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    template <class P>
    bool await_suspend(std::coroutine_handle<P> awaiter) noexcept {
        promise_type& p = handle_.promise();
        p.continuation = awaiter;
        p.state = awaiter.promise().state;
        p.starting = true;
        detail::Resume(handle_);
        p.starting = false;
        return !handle_.done();  // ended at once: the awaiter goes on without suspending
    }
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

namespace detail {
enum class WaitKind { None, Frame, PhysicsStep, Seconds };
/// Records the wait on the routine's scheduler state; defined in engine/core.
void RegisterWait(RoutineState* state, std::coroutine_handle<> h, WaitKind kind, float seconds);

struct WaitAwaiter {
    WaitKind kind;
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h) const {
        RegisterWait(h.promise().state, h, kind, seconds);
    }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Resume after the EveryFrame pass of the next frame.
inline detail::WaitAwaiter NextFrame() { return {detail::WaitKind::Frame, 0.0f}; }
/// Resume after the next physics step.
inline detail::WaitAwaiter NextPhysicsStep() { return {detail::WaitKind::PhysicsStep, 0.0f}; }
/// Resume once `s` seconds of game time have passed; game time stops while the time scale is 0.
inline detail::WaitAwaiter GameSeconds(float s) { return {detail::WaitKind::Seconds, s}; }

}  // namespace tw
