#pragma once
#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace sky {

class Component;

// What a routine waits for at a `co_await`.
struct Wait {
    enum class Kind { NextFrame, Seconds, Realtime, EndOfFrame, Until, Routine };
    Kind kind = Kind::NextFrame;
    double amount = 0;             // seconds for Seconds / Realtime
    std::function<bool()> until;   // for Until
    std::uint64_t routineId = 0;   // for Routine

    // One frame, whatever the time scale.
    static Wait NextFrame() { return {}; }
    // Game-time seconds (scaled); 0 or less resumes at the next frame.
    static Wait Seconds(double s) { return {Kind::Seconds, s, {}, 0}; }
    // Real seconds, unaffected by the time scale; 0 or less resumes at the next frame.
    static Wait Realtime(double s) { return {Kind::Realtime, s, {}, 0}; }
    // After this frame's render.
    static Wait EndOfFrame() { return {Kind::EndOfFrame, 0, {}, 0}; }
    // Checked each frame (after Update) until it returns true.
    static Wait Until(std::function<bool()> condition) { return {Kind::Until, 0, std::move(condition), 0}; }

    bool await_ready() const noexcept { return false; }
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept { h.promise().wait = std::move(*this); }
    void await_resume() const noexcept {}
};

// The return type of a routine: `Routine Fly() { co_await Wait::Seconds(1); }`.
// A routine does nothing until it is handed to Component::StartCoroutine,
// which runs it at once up to its first wait.
class Routine {
public:
    struct promise_type {
        Wait wait;
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    Handle Release() { return std::exchange(handle_, {}); }
    explicit operator bool() const { return bool(handle_); }

private:
    Handle handle_;
};

// Identifies a started routine, for StopCoroutine and for waiting on it:
// `co_await StartCoroutine(Child());` resumes once Child has finished.
struct Coroutine {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }

    bool await_ready() const noexcept;
    template <class P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        h.promise().wait = Wait{Wait::Kind::Routine, 0, {}, id};
    }
    void await_resume() const noexcept {}
};

}  // namespace sky
