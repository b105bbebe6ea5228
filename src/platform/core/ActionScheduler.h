#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Signal.h"

namespace Brackenholt {

class GameObject;
class World;

/// What an action sees each tick: the scaled frame time, and whether the action has been
/// stopped meanwhile (cancelled, or its owner destroyed by one of its own callbacks).
struct ActionTick {
    float DeltaTime = 0;
    ObjectHandle Owner;
    bool Bound = false;
    const bool* Cancelled = nullptr;

    /// Groups and lerps ask this after each callback: a stopped action calls nothing more.
    bool Stopped() const { return (Cancelled && *Cancelled) || (Bound && !Owner.IsAlive()); }
};

/// A small process ticked once per frame until it says it has finished.
class Action {
public:
    virtual ~Action() = default;
    /// Advances by one frame; returns true when finished.
    virtual bool Tick(const ActionTick& tick) = 0;
};

using ActionPtr = std::unique_ptr<Action>;

/// Builders for the scheduler's actions.
namespace Actions {
/// Finishes once the scaled seconds have passed (stands still at time scale 0), then calls `then`.
ActionPtr Delay(float seconds, std::function<void()> then = {});
/// Finishes after the number of frames, whatever the time scale, then calls `then`.
ActionPtr DelayFrames(int frames, std::function<void()> then = {});
ActionPtr Call(std::function<void()> fn);
/// From `from` to `to` over scaled seconds: `step` each frame with the current value,
/// `end` once at the end (after the last step, which gets `to`).
ActionPtr Lerp(float from, float to, float seconds, std::function<void(float)> step,
               std::function<void()> end = {});
/// Steps one after another; a step that finishes lets the next begin in the same frame.
ActionPtr Sequence(std::vector<ActionPtr> steps);
/// Runs all members each frame; finishes when every member has.
ActionPtr Parallel(std::vector<ActionPtr> members);
}  // namespace Actions

/// Lets its action be stopped before the end.
class ActionHandle {
public:
    ActionHandle() = default;
    explicit ActionHandle(std::shared_ptr<bool> cancelled) : mCancelled(std::move(cancelled)) {}
    void Cancel() {
        if (mCancelled) *mCancelled = true;
    }

private:
    std::shared_ptr<bool> mCancelled;
};

/// Ticks actions with the scaled frame time, once per frame. Also offers a per-frame hook
/// and an immediate-mode GUI hook that any code can subscribe to.
class ActionScheduler {
public:
    /// Unbound: runs to its end.
    ActionHandle Start(ActionPtr action);
    /// Bound: ends at the moment the owner is destroyed.
    ActionHandle Start(ActionPtr action, GameObject& owner);

    /// Ticks every action started before this call; called by the engine once per frame.
    /// Actions whose owner `frozen` holds (World::IsHeld) wait without a tick.
    void Tick(float scaledDeltaTime, const World* frozen = nullptr);
    std::size_t Count() const { return mActions.size(); }
    /// Drops every action; never from inside one, which would free the action that runs.
    void Clear();

    /// Called once per frame after the actions, whatever the time scale.
    Signal<>& OnUpdate() { return mOnUpdate; }
    /// Called on every GUI pass, inside the debug GUI's frame.
    Signal<>& OnGui() { return mOnGui; }

private:
    struct Running {
        ActionPtr Action;
        ObjectHandle Owner;
        bool Bound = false;
        std::shared_ptr<bool> Cancelled;
    };
    std::vector<Running> mActions;
    bool mTicking = false;
    Signal<> mOnUpdate;
    Signal<> mOnGui;
};

}  // namespace Brackenholt
