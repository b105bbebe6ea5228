#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/ActionScheduler.h"
#include "platform/core/AssetLibrary.h"
#include "platform/core/EngineService.h"
#include "platform/core/FrameSplit.h"
#include "platform/core/LayerTable.h"
#include "platform/core/Random.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeId.h"
#include "platform/core/World.h"

namespace Brackenholt {

/// One running game: its world, time, random source, scheduler, routines and backend
/// services, and the frame that ties them together. Nothing blocks and there are no
/// threads; the platform's loop calls RunFrame.
class Engine {
public:
    explicit Engine(std::uint64_t seed = 1);
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    /// The engine that runs now (the newest one alive).
    static Engine& Current();
    static bool HasCurrent();

    World& GetWorld() { return mWorld; }
    Time& GetTime() { return mTime; }
    Random& Rng() { return mRandom; }
    ActionScheduler& Scheduler() { return mScheduler; }
    RoutineRunner& Routines() { return mRoutines; }
    AssetLibrary& Assets() { return mAssets; }
    LayerTable& Layers() { return mLayers; }
    /// The folder content is read from (scenes, templates, sheets, sounds, ...).
    const std::string& ContentDir() const { return mContentDir; }
    void SetContentDir(std::string dir) { mContentDir = std::move(dir); }

    /// Adds a backend at its class's slot (T::Order, see ServiceOrder): its stage hooks run
    /// after those of lower slots and of equal slots added before it.
    template <class T>
    T* AddService(std::unique_ptr<T> service) {
        static_assert(std::is_base_of_v<EngineService, T>, "a service derives from EngineService");
        const int order = T::Order;
        T* raw = service.get();
        auto at = mServices.begin();
        while (at != mServices.end() && at->Order <= order) ++at;
        mServices.insert(at, Entry{TypeIdOf<T>(), order, StagesOf<T>(), std::move(service)});
        return raw;
    }
    /// Registers an already added service under another type too (an interface it serves).
    template <class Interface, class T>
    void ExposeService(T* service) {
        mAliases.push_back(Alias{TypeIdOf<Interface>(), static_cast<Interface*>(service)});
    }
    template <class T>
    T* Service() const {
        for (auto& e : mServices)
            if (e.Id == TypeIdOf<T>()) return static_cast<T*>(e.Service.get());
        for (auto& a : mAliases)
            if (a.Id == TypeIdOf<T>()) return static_cast<T*>(a.Pointer);
        return nullptr;
    }

    /// The slots of the services with a hook for the stage, in the order they run (read from
    /// the class each was added as).
    std::vector<int> StageOrder(EngineStage stage) const;

    /// Runs once, right after the first scene was built and before any of its start calls.
    void SetStartupHook(std::function<void()> hook) { mStartupHook = std::move(hook); }
    /// Builds the first scene now and runs the start-up hook.
    void Boot(const std::string& firstScene);

    /// One frame of the given unscaled length (measured, or fixed in headless runs).
    void RunFrame(float unscaledDeltaTime);
    void RequestQuit() { mQuit = true; }
    bool QuitRequested() const { return mQuit; }
    /// Frames run so far by RunFrame.
    std::uint64_t FramesRun() const { return mFramesRun; }
    /// The last frame's time by stage; it only measures and never changes what runs.
    const FrameSplit& LastFrameSplit() const { return mLastSplit; }
    /// Scaled time not yet taken by a physics step; saved with a run so that its steps fall
    /// on the same frames after a restore.
    double PhysicsAccumulator() const { return mPhysicsAccumulator; }
    void SetPhysicsAccumulator(double seconds) { mPhysicsAccumulator = seconds; }

private:
    struct Entry {
        TypeId Id;
        int Order;
        unsigned Stages;  // a bit per EngineStage that the added class overrides
        std::unique_ptr<EngineService> Service;
    };
    static constexpr unsigned StageBit(EngineStage stage) { return 1u << static_cast<unsigned>(stage); }
    // A hook the class does not override has the base's member type.
    template <class T>
    static constexpr unsigned StagesOf() {
        using Hook = void (EngineService::*)(Engine&);
        unsigned stages = 0;
        if (!std::is_same_v<decltype(&T::BeginFrame), Hook>) stages |= StageBit(EngineStage::BeginFrame);
        if (!std::is_same_v<decltype(&T::PhysicsStep), void (EngineService::*)(Engine&, float)>)
            stages |= StageBit(EngineStage::PhysicsStep);
        if (!std::is_same_v<decltype(&T::LateFrame), Hook>) stages |= StageBit(EngineStage::LateFrame);
        if (!std::is_same_v<decltype(&T::Render), Hook>) stages |= StageBit(EngineStage::Render);
        if (!std::is_same_v<decltype(&T::Shutdown), Hook>) stages |= StageBit(EngineStage::Shutdown);
        return stages;
    }
    struct Alias {
        TypeId Id;
        void* Pointer;
    };
    Time mTime;
    Random mRandom;
    ActionScheduler mScheduler;
    RoutineRunner mRoutines;
    AssetLibrary mAssets;
    LayerTable mLayers;
    std::string mContentDir = "content";
    World mWorld;
    std::vector<Entry> mServices;
    std::vector<Alias> mAliases;
    std::function<void()> mStartupHook;
    double mPhysicsAccumulator = 0;
    std::uint64_t mFramesRun = 0;
    FrameSplit mLastSplit;
    bool mQuit = false;
    Engine* mPrevious = nullptr;
};

/// Starts a routine hosted by the object: it runs to its first wait at once and ends with the object.
void StartRoutine(GameObject& host, Routine routine);

}  // namespace Brackenholt
