/*
 * Runs small processes frame by frame. The builders in Actions wrap callbacks in Action objects,
 * Start lists each one beside a shared cancel flag, and Tick walks the list in start order,
 * handing every action that may run the frame time, its owner and its flag. Sequence and Parallel
 * pass this on to their members, so one cancel or one destroyed owner stops a whole tree. The flag
 * is also the single mark for removal: cancelling, finishing and losing the owner all set it, and
 * Tick sweeps the marked entries out at its end.
 */
#include "platform/core/ActionScheduler.h"

#include <algorithm>

#include "platform/core/Assert.h"
#include "platform/core/GameObject.h"
#include "platform/core/Stopwatch.h"

namespace Brackenholt {

namespace {

class DelayAction final : public Action {
public:
    DelayAction(float seconds, std::function<void()> then) : mSeconds(seconds), mThen(std::move(then)) {}
    bool Tick(const ActionTick& tick) override {
        mElapsed.Add(tick.DeltaTime);
        if (!mElapsed.Reached(mSeconds)) return false;
        if (mThen) mThen();
        return true;
    }

private:
    float mSeconds;
    Stopwatch mElapsed;
    std::function<void()> mThen;
};

class FrameDelayAction final : public Action {
public:
    FrameDelayAction(int frames, std::function<void()> then) : mFrames(frames), mThen(std::move(then)) {}
    bool Tick(const ActionTick&) override {
        // Counts this tick before comparing: with 3 frames, ticks one and two return false and the
        // third finishes. A count of 0 or 1 finishes on the first tick.
        if (++mTicked < mFrames) return false;
        if (mThen) mThen();
        return true;
    }

private:
    int mFrames;
    int mTicked = 0;
    std::function<void()> mThen;
};

class CallAction final : public Action {
public:
    explicit CallAction(std::function<void()> fn) : mFn(std::move(fn)) {}
    bool Tick(const ActionTick&) override {
        if (mFn) mFn();
        return true;
    }

private:
    std::function<void()> mFn;
};

class LerpAction final : public Action {
public:
    LerpAction(float from, float to, float seconds, std::function<void(float)> step, std::function<void()> end)
        : mFrom(from), mTo(to), mSeconds(seconds), mStep(std::move(step)), mEnd(std::move(end)) {}
    bool Tick(const ActionTick& tick) override {
        mElapsed.Add(tick.DeltaTime);
        float t = mElapsed.Fraction(mSeconds);
        // The last value is mTo itself, not the sum, so rounding cannot leave it slightly off.
        // Before that, going from 2 to 6 at t = 0.25 gives 3.
        float value = t >= 1.0f ? mTo : mFrom + (mTo - mFrom) * t;
        if (mStep) mStep(value);
        if (t < 1.0f) return false;
        // The step just called may have cancelled the action or destroyed its owner; it still
        // finishes then, but without calling the end.
        if (mEnd && !tick.Stopped()) mEnd();
        return true;
    }

private:
    float mFrom, mTo, mSeconds;
    Stopwatch mElapsed;
    std::function<void(float)> mStep;
    std::function<void()> mEnd;
};

class SequenceAction final : public Action {
public:
    explicit SequenceAction(std::vector<ActionPtr> steps) : mSteps(std::move(steps)) {}
    bool Tick(const ActionTick& tick) override {
        ActionTick current = tick;
        // Goes on through steps until one needs another frame. Two delays of 0.1 s at 0.06 s a
        // frame: the first ends in frame 2, the second starts there from 0 and ends in frame 4. An
        // empty sequence finishes on its first tick.
        while (mIndex < mSteps.size()) {
            if (current.Stopped()) return true;
            if (!mSteps[mIndex]->Tick(current)) return false;
            ++mIndex;
            current.DeltaTime = 0;  // the next step begins now; this frame's time is spent
        }
        return true;
    }

private:
    std::vector<ActionPtr> mSteps;
    std::size_t mIndex = 0;
};

class ParallelAction final : public Action {
public:
    explicit ParallelAction(std::vector<ActionPtr> members) : mMembers(std::move(members)) {}
    bool Tick(const ActionTick& tick) override {
        bool all = true;
        // A finished member is freed at once and its empty place skipped from then on, so it is
        // not ticked again while slower members go on.
        for (auto& m : mMembers) {
            if (tick.Stopped()) return true;
            if (!m) continue;
            if (m->Tick(tick)) m.reset();
            else all = false;
        }
        return all;
    }

private:
    std::vector<ActionPtr> mMembers;
};

}  // namespace

namespace Actions {
ActionPtr Delay(float seconds, std::function<void()> then) { return std::make_unique<DelayAction>(seconds, std::move(then)); }
ActionPtr DelayFrames(int frames, std::function<void()> then) {
    return std::make_unique<FrameDelayAction>(frames, std::move(then));
}
ActionPtr Call(std::function<void()> fn) { return std::make_unique<CallAction>(std::move(fn)); }
ActionPtr Lerp(float from, float to, float seconds, std::function<void(float)> step, std::function<void()> end) {
    return std::make_unique<LerpAction>(from, to, seconds, std::move(step), std::move(end));
}
ActionPtr Sequence(std::vector<ActionPtr> steps) { return std::make_unique<SequenceAction>(std::move(steps)); }
ActionPtr Parallel(std::vector<ActionPtr> members) { return std::make_unique<ParallelAction>(std::move(members)); }
}  // namespace Actions

ActionHandle ActionScheduler::Start(ActionPtr action) {
    BH_ASSERT(action, "a null action cannot be started");
    // The entry and the handle share the flag, so a handle may outlive its action; cancelling then
    // only sets a bool that nobody reads.
    auto cancelled = std::make_shared<bool>(false);
    mActions.push_back(Running{std::move(action), {}, false, cancelled});
    return ActionHandle(cancelled);
}

ActionHandle ActionScheduler::Start(ActionPtr action, GameObject& owner) {
    BH_ASSERT(action, "a null action cannot be started");
    // An owner already destroyed makes the action start out cancelled: the next Tick drops it
    // without running it.
    auto cancelled = std::make_shared<bool>(owner.IsDestroyed());
    mActions.push_back(Running{std::move(action), owner.Handle(), true, cancelled});
    return ActionHandle(cancelled);
}

void ActionScheduler::Clear() {
    BH_ASSERT(!mTicking, "the scheduler was cleared by one of its own actions");
    mActions.clear();
}

void ActionScheduler::Tick(float scaledDeltaTime, const World* frozen) {
    BH_ASSERT(!mTicking, "the scheduler was ticked by one of its own actions");
    // A tick may start new actions (and move the vector): index, re-fetch after each tick,
    // and leave the newcomers for the next frame.
    mTicking = true;
    // The sweep waits until after the loop, so the first `count` indices keep meaning the same
    // entries even when callbacks append more.
    std::size_t count = mActions.size();
    for (std::size_t i = 0; i < count; ++i) {
        Running& r = mActions[i];
        ActionTick tick{scaledDeltaTime, r.Owner, r.Bound, r.Cancelled.get()};
        if (tick.Stopped()) {
            *r.Cancelled = true;
            continue;
        }
        // Asked only after Stopped has ruled out a destroyed owner, because the owner is
        // dereferenced here. A held action stays in the list and loses no time.
        if (frozen && r.Bound && frozen->IsHeld(*r.Owner.Get())) continue;
        Action* action = r.Action.get();  // `r` may move while the action runs
        bool finished = action->Tick(tick);
        if (finished) *mActions[i].Cancelled = true;
    }
    // Swap-and-pop would reorder; keep start order so that fixed-seed runs repeat.
    std::erase_if(mActions, [](const Running& r) { return *r.Cancelled; });
    // Cleared before the hook is triggered, so a subscriber may call Clear without failing its
    // assert.
    mTicking = false;
    mOnUpdate.Trigger();
}

}  // namespace Brackenholt
