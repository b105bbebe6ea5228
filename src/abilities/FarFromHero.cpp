/*
 * Ties a distance check to the engine's update event and binds it to the projectile. The callback
 * holds a handle and resolves it each time, so a projectile already gone is skipped.
 */
#include "abilities/FarFromHero.h"

#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace Brackenholt {

void DespawnFarFromHero(GameObject& projectile, FarFromHeroTest tooFar) {
    ObjectHandle handle = projectile.Handle();
    projectile.GetWorld()
        .GetEngine()
        .Scheduler()
        .OnUpdate()
        .Subscribe([handle, tooFar] {
            GameObject* self = handle.Get();
            if (!self || !Player::Default) return;
            if (tooFar(self->Position(), Player::Default->Object().Position())) self->Destroy();
        })
        .BindTo(projectile);
}

}  // namespace Brackenholt
