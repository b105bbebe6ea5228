#pragma once
#include <functional>
#include <map>

namespace Brackenholt {

/// States with enter, per-frame, per-physics-step and exit callbacks, and a frame counter
/// for the current state: 0 after Start, 1 after a change, raised by 1 after each
/// per-frame update (so a change made inside an update reads 2 at the next update).
template <class S>
class StateMachine {
public:
    struct State {
        std::function<void()> OnEnter, OnUpdate, OnFixedUpdate, OnExit;
    };

    State& AddState(S id) { return mStates[id]; }
    void StartState(S id) {
        mCurrent = id;
        mHasCurrent = true;
        mFrameCount = 0;
        Call(mStates[id].OnEnter);
    }
    void ChangeState(S id) {
        if (mHasCurrent && id == mCurrent) return;
        if (mHasCurrent) Call(mStates[mCurrent].OnExit);
        mCurrent = id;
        mHasCurrent = true;
        mFrameCount = 1;
        Call(mStates[id].OnEnter);
    }
    void Update() {
        if (!mHasCurrent) return;
        Call(mStates[mCurrent].OnUpdate);
        ++mFrameCount;
    }
    void FixedUpdate() {
        if (mHasCurrent) Call(mStates[mCurrent].OnFixedUpdate);
    }
    /// For a restored run: the state and its frame count as saved, without enter or exit calls.
    void RestoreState(S id, int frameCount) {
        mCurrent = id;
        mHasCurrent = true;
        mFrameCount = frameCount;
    }
    S CurrentStateId() const { return mCurrent; }
    bool HasState() const { return mHasCurrent; }
    int FrameCountOfCurrentState() const { return mFrameCount; }

private:
    static void Call(const std::function<void()>& fn) {
        if (fn) fn();
    }
    std::map<S, State> mStates;
    S mCurrent{};
    bool mHasCurrent = false;
    int mFrameCount = 0;
};

}  // namespace Brackenholt
