#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/ActionScheduler.h"
#include "platform/core/AssetLibrary.h"
#include "platform/core/EngineService.h"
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

    /// Adds a backend; stage hooks run in the order of adding.
    template <class T>
    T* AddService(std::unique_ptr<T> service) {
        T* raw = service.get();
        mServices.push_back(Entry{TypeIdOf<T>(), std::move(service)});
        return raw;
    }
    /// Adds a backend whose stage hooks run right after those of the `Anchor` service.
    template <class Anchor, class T>
    T* AddServiceAfter(std::unique_ptr<T> service) {
        T* raw = service.get();
        auto at = mServices.begin();
        for (; at != mServices.end(); ++at)
            if (at->Id == TypeIdOf<Anchor>()) break;
        if (at != mServices.end()) ++at;
        mServices.insert(at, Entry{TypeIdOf<T>(), std::move(service)});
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

private:
    struct Entry {
        TypeId Id;
        std::unique_ptr<EngineService> Service;
    };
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
    bool mQuit = false;
    Engine* mPrevious = nullptr;
};

/// Starts a routine hosted by the object: it runs to its first wait at once and ends with the object.
void StartRoutine(GameObject& host, Routine routine);

}  // namespace Brackenholt
