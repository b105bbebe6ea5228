#include "pickups/DropTable.h"

#include "pickups/Bomb.h"
#include "pickups/GetAllExp.h"
#include "pickups/HP.h"
#include "pickups/PowerUpManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "state/Global.h"

namespace Brackenholt {

void DropTable::Drop(GameObject& enemy, bool treasureChest) {
    // Each step that drops stops the table; the draws of the heart and the magnet are made
    // before looking for one already lying, so they are spent either way.
    PowerUpManager* manager = PowerUpManager::Default;
    World& world = enemy.GetWorld();
    Random& random = world.GetEngine().Rng();
    Vec3 at = enemy.Position();
    auto spawn = [manager, at](auto PowerUpManager::*kind) {
        if (manager) PowerUpManager::Spawn(manager->*kind, at);
    };
    if (treasureChest) return spawn(&PowerUpManager::TreasureChest);
    if (random.Value() < Global::ExpPercent.Value() + Global::AdditionalExpPercent.Value())
        return spawn(&PowerUpManager::Exp);
    if (random.Value() < Global::CoinPercent.Value()) return spawn(&PowerUpManager::Coin);
    if (random.Value() < HeartPercent && !world.FindFirst<HP>()) return spawn(&PowerUpManager::HP);
    if (Global::BombUnlocked.Value() && !world.FindFirst<Bomb>() && random.Value() < Global::BombPercent.Value())
        return spawn(&PowerUpManager::Bomb);
    if (random.Value() < MagnetPercent && !world.FindFirst<GetAllExp>()) return spawn(&PowerUpManager::GetAllExp);
}

}  // namespace Brackenholt
