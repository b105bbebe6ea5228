#pragma once
// Private to the engine layer: the calls World keeps from the game.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/core/WorldAccess.h is private to the engine layer (src/platform)"
#endif
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/World.h"

namespace Brackenholt {

/// The engine's way to World's own calls: the frame stages (the engine runs them in its order),
/// content loading's deferred creation, and what objects, components and handles tell the world.
/// Game code has none of these, so it cannot run a stage out of order or attach behind an object.
class WorldAccess {
public:
    using DeferCreateHooks = World::DeferCreateHooks;

    static void RunStarts(World& w) { w.RunStarts(); }
    static void RunUpdates(World& w) { w.RunUpdates(); }
    static void RunFixedUpdates(World& w) { w.RunFixedUpdates(); }
    /// Removes everything destroyed this frame; returns whether anything was removed.
    static bool FlushDestroyed(World& w) { return w.FlushDestroyed(); }
    /// Builds a scene asked for this frame; returns whether one was loaded.
    static bool ApplyPendingSceneLoad(World& w) { return w.ApplyPendingSceneLoad(); }
    /// Destroys and removes everything, persistent objects included.
    static void Clear(World& w) { w.Clear(); }
    static void RunCreateHooks(World& w, GameObject& root) { w.RunCreateHooks(root); }

    static void AttachComponent(World& w, GameObject& object, std::unique_ptr<Component> component, TypeId type,
                                unsigned callbacks) {
        w.AttachComponent(object, std::move(component), type, callbacks);
    }
    static GameObject* Resolve(const World& w, std::uint32_t slot, std::uint32_t generation) {
        return w.Resolve(slot, generation);
    }
    static void OnActivated(World& w, GameObject& object) { w.OnActivated(object); }
    static void OnTagChanged(World& w, GameObject& object, const std::string& oldTag) {
        w.OnTagChanged(object, oldTag);
    }
    static void SetUpdating(World& w, Component& component, bool updating) { w.SetUpdating(component, updating); }
};

}  // namespace Brackenholt
