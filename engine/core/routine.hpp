#pragma once
// Routines: resumable functions on C++20 coroutines, owned by a component and run on
// the main thread. A started routine runs at once up to its first wait:
//
//   engine::Routine Blink() {
//       co_await engine::WaitForSeconds(0.5f);
//       co_await engine::NextFrame();
//       co_await engine::WaitUntil([this] { return ready; });
//       co_await OtherRoutine();          // runs it and waits for its end
//   }
//   StartRoutine(Blink());
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class Component;

// Something that finishes later on the main thread (a file read, a request, an asset load).
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    bool isDone() const { return done_; }
    float progress() const { return done_ ? 1.0f : progress_; }
    void setProgress(float p) { progress_ = p; }
    // Marks the operation finished and calls the completion listeners (main thread).
    void complete();
    void onCompleted(std::function<void()> fn);

private:
    bool done_ = false;
    float progress_ = 0.0f;
    std::vector<std::function<void()>> completed_;
};

enum class WaitKind { None, NextFrame, GameSeconds, RealSeconds, Until, Routine, Async, EndOfFrame, FixedStep };

struct WaitState {
    WaitKind kind = WaitKind::None;
    double until = 0.0;                    // target time for the timed waits
    std::function<bool()> condition;       // Until (WaitWhile negates)
    std::uint64_t routine = 0;             // Routine
    std::shared_ptr<AsyncOperation> op;    // Async
};

class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    Handle release() { return std::exchange(h_, {}); }
    bool valid() const { return static_cast<bool>(h_); }

    // `co_await SubRoutine()` inside a routine starts the sub-routine under the same
    // owner and waits for its end.
    struct Awaiter {
        Routine* self;
        std::uint64_t child = 0;
        bool await_ready() const noexcept { return false; }
        bool await_suspend(Handle parent);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && { return Awaiter{this}; }

private:
    Handle h_;
};

// A handle to a started routine; reads as not running once it has ended or been stopped.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::uint64_t id) : id_(id) {}
    std::uint64_t id() const { return id_; }
    bool running() const;
    explicit operator bool() const { return running(); }
    void reset() { id_ = 0; }

    struct Awaiter {
        std::uint64_t id;
        bool await_ready() const noexcept;
        void await_suspend(Routine::Handle h) const noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{id_}; }

private:
    std::uint64_t id_ = 0;
};

namespace detail {
double routineGameTime();
double routineRealTime();
}  // namespace detail

// Wait until the next frame (resumed after every per-frame step, before the late step).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitState{WaitKind::NextFrame}; }
    void await_resume() const noexcept {}
};

// Wait for the end of the frame (after drawing, before destruction and scene loads).
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitState{WaitKind::EndOfFrame}; }
    void await_resume() const noexcept {}
};

// Wait for the next fixed (physics) step.
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = WaitState{WaitKind::FixedStep}; }
    void await_resume() const noexcept {}
};

// Wait for seconds of scaled game time.
struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        WaitState w{WaitKind::GameSeconds};
        w.until = detail::routineGameTime() + seconds;
        h.promise().wait = std::move(w);
    }
    void await_resume() const noexcept {}
};

// Wait for seconds of unscaled real time.
struct WaitForSecondsRealtime {
    double seconds;
    explicit WaitForSecondsRealtime(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        WaitState w{WaitKind::RealSeconds};
        w.until = detail::routineRealTime() + seconds;
        h.promise().wait = std::move(w);
    }
    void await_resume() const noexcept {}
};

// Wait until a condition holds (checked once a frame, first on the next frame).
struct WaitUntil {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        WaitState w{WaitKind::Until};
        w.condition = std::move(condition);
        h.promise().wait = std::move(w);
    }
    void await_resume() const noexcept {}
};

// Wait while a condition holds.
struct WaitWhile {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept {
        WaitState w{WaitKind::Until};
        w.condition = [c = std::move(condition)] { return !c(); };
        h.promise().wait = std::move(w);
    }
    void await_resume() const noexcept {}
};

// Wait for an asynchronous operation to complete.
struct WaitForOperation {
    std::shared_ptr<AsyncOperation> op;
    explicit WaitForOperation(std::shared_ptr<AsyncOperation> o) : op(std::move(o)) {}
    bool await_ready() const noexcept { return !op || op->isDone(); }
    void await_suspend(Routine::Handle h) noexcept {
        WaitState w{WaitKind::Async};
        w.op = op;
        h.promise().wait = std::move(w);
    }
    void await_resume() const noexcept {}
};
template <class Op, class = std::enable_if_t<std::is_base_of_v<AsyncOperation, Op>>>
WaitForOperation operator co_await(const std::shared_ptr<Op>& op) {
    return WaitForOperation(op);
}

}  // namespace engine
