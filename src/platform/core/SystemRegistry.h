#pragma once
#include <memory>
#include <vector>

#include "platform/core/TypeId.h"

namespace Brackenholt {

/// A long-lived game system, looked up in its registry by type.
class GameSystem {
public:
    virtual ~GameSystem() = default;
    /// Once, after every system of the registry was registered, in registration order.
    virtual void OnInit() {}
};

/// Holds the game systems. Initialise runs the registration hook, then each system's OnInit
/// once in registration order.
class SystemRegistry {
public:
    virtual ~SystemRegistry() = default;

    template <class T>
    T* GetSystem() const {
        for (auto& e : mSystems)
            if (e.Id == TypeIdOf<T>()) return static_cast<T*>(e.System.get());
        return nullptr;
    }
    void Initialise();

    /// The registry that game components reach; made on first access by its provider.
    static SystemRegistry* Main();
    using Provider = SystemRegistry* (*)();
    static void SetMainProvider(Provider provider);

protected:
    /// Registers the systems, in order.
    virtual void Init() = 0;
    template <class T>
    T* RegisterSystem(std::unique_ptr<T> system) {
        T* raw = system.get();
        mSystems.push_back(Entry{TypeIdOf<T>(), std::move(system)});
        return raw;
    }

private:
    struct Entry {
        TypeId Id;
        std::unique_ptr<GameSystem> System;
    };
    std::vector<Entry> mSystems;
    bool mInitialised = false;
};

}  // namespace Brackenholt
