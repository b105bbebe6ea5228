#pragma once
#include <cstdint>
#include <exception>
#include <vector>

#include "platform/core/Coroutine.h"
#include "platform/core/Handle.h"

namespace Brackenholt {

/// A resumable routine: a coroutine that runs until its first wait when started, and
/// then on each frame it waits for. Hosted by a scene object; ends with it.
class Routine {
public:
    struct promise_type {
        bool WaitingForFrame = false;
        Routine get_return_object() { return Routine(Co::coroutine_handle<promise_type>::from_promise(*this)); }
        Co::suspend_always initial_suspend() noexcept { return {}; }
        Co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };

    Routine() = default;
    explicit Routine(Co::coroutine_handle<promise_type> h) : mHandle(h) {}
    Routine(Routine&& o) noexcept : mHandle(o.mHandle) { o.mHandle = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            mHandle = o.mHandle;
            o.mHandle = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Done() const { return !mHandle || mHandle.done(); }
    /// Runs until the next wait or the end.
    void Resume() {
        if (!Done()) mHandle.resume();
    }

private:
    void Reset() {
        if (mHandle) mHandle.destroy();
        mHandle = {};
    }
    Co::coroutine_handle<promise_type> mHandle;
};

/// `co_await WaitForEndOfFrame{}`: the routine goes on after this frame was drawn, in the
/// next frame's routine pass.
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Co::coroutine_handle<>) const noexcept {}
    void await_resume() const noexcept {}
};

/// Runs the routines of one engine, once per frame, in start order.
class RoutineRunner {
public:
    /// Runs the routine to its first wait at once, then once per frame while the host lives;
    /// `frame` is the frame it starts in, which it does not run in again.
    void Start(Routine routine, ObjectHandle host, std::uint64_t frame);
    /// Routines whose host `frozen` holds (World::IsHeld) wait without running.
    void ResumeAll(std::uint64_t frame, const World* frozen = nullptr);
    std::size_t Count() const { return mRoutines.size(); }
    void Clear() { mRoutines.clear(); }

private:
    struct Entry {
        Routine Body;
        ObjectHandle Host;
        std::uint64_t LastFrame = 0;
    };
    std::vector<Entry> mRoutines;
};

}  // namespace Brackenholt
