#include "platform/core/Engine.h"

#include <chrono>

#include "platform/core/Assert.h"

namespace Brackenholt {

namespace {
Engine* gCurrent = nullptr;
// Past this many steps in one frame the simulation falls behind rather than stalling.
constexpr int kMaxPhysicsStepsPerFrame = 8;

double NowMs() {
    using Ms = std::chrono::duration<double, std::milli>;
    return Ms(std::chrono::steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(std::uint64_t seed) : mRandom(seed), mWorld(this), mPrevious(gCurrent) { gCurrent = this; }

Engine::~Engine() {
    for (auto& e : mServices) e.Service->Shutdown(*this);
    mRoutines.Clear();
    mScheduler.Clear();
    mWorld.Clear();
    // Services go in reverse order of their slots: later ones may use earlier ones.
    while (!mServices.empty()) mServices.pop_back();
    gCurrent = mPrevious;
}

Engine& Engine::Current() {
    BH_ASSERT(gCurrent, "no engine is running");
    return *gCurrent;
}

bool Engine::HasCurrent() { return gCurrent != nullptr; }

void Engine::Boot(const std::string& firstScene) {
    mWorld.LoadScene(firstScene);
    mWorld.ApplyPendingSceneLoad();
    if (mStartupHook) mStartupHook();
}

void Engine::RunFrame(float unscaledDeltaTime) {
    mTime.BeginFrame(unscaledDeltaTime, mFramesRun == 0);
    ++mFramesRun;
    const double frameStart = NowMs();

    // 1. input
    for (auto& e : mServices) e.Service->BeginFrame(*this);
    const double physicsStart = NowMs();

    // 2. physics: fixed steps of scaled time; contacts are delivered inside each step's
    //    hook, then the per-physics-step calls run. A frozen scene takes no steps, and
    //    time does not pile up for it.
    int steps = 0;
    if (mTime.TimeScale() > 0 && !mWorld.SceneFrozen()) {
        mPhysicsAccumulator += static_cast<double>(mTime.DeltaTime());
        while (mPhysicsAccumulator >= Time::FixedDeltaTime - 1e-7) {
            mPhysicsAccumulator -= Time::FixedDeltaTime;
            if (mPhysicsAccumulator < 0) mPhysicsAccumulator = 0;
            for (auto& e : mServices) e.Service->PhysicsStep(*this, Time::FixedDeltaTime);
            mWorld.RunFixedUpdates();
            if (++steps == kMaxPhysicsStepsPerFrame) {
                mPhysicsAccumulator = 0;
                break;
            }
        }
    }
    mTime.SetPhysicsInterpolation(static_cast<float>(mPhysicsAccumulator / Time::FixedDeltaTime));
    const double physicsEnd = NowMs();

    // 3. start calls, then per-frame calls
    mWorld.RunStarts();
    mWorld.RunUpdates();

    // 4. scheduled actions, per-frame hooks, routines
    const World* frozen = mWorld.SceneFrozen() ? &mWorld : nullptr;
    mScheduler.Tick(mTime.DeltaTime(), frozen);
    mRoutines.ResumeAll(mFramesRun, frozen);

    // 5. visibility notices, then destruction, then a scene asked for this frame
    for (auto& e : mServices) e.Service->LateFrame(*this);
    mWorld.FlushDestroyed();
    mWorld.ApplyPendingSceneLoad();

    // 6. draw
    const double drawStart = NowMs();
    for (auto& e : mServices) e.Service->Render(*this);
    const double frameEnd = NowMs();
    mLastSplit.PhysicsMs = physicsEnd - physicsStart;
    mLastSplit.DrawMs = frameEnd - drawStart;
    mLastSplit.UpdateMs = (physicsStart - frameStart) + (drawStart - physicsEnd);
    mLastSplit.PhysicsSteps = steps;
}

std::vector<int> Engine::StageOrder(EngineStage stage) const {
    std::vector<int> out;
    for (const Entry& e : mServices)
        if (e.Stages & StageBit(stage)) out.push_back(e.Order);
    return out;
}

void StartRoutine(GameObject& host, Routine routine) {
    Engine& engine = host.GetWorld().GetEngine();
    engine.Routines().Start(std::move(routine), host.Handle(), engine.FramesRun());
}

}  // namespace Brackenholt
