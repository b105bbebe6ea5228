#include "devtools/UpgradePreference.h"

#include "progression/ExpUpgradeSystem.h"

namespace Brackenholt {

namespace {

// A chest pairs a weapon from this level on, when its partner is owned.
constexpr int kPairingLevel = 7;

int LevelOf(const ExpUpgradeSystem& system, const char* key) {
    const ExpUpgradeItem* item = system.Find(key);
    return item ? item->CurrentLevel.Value() : 0;
}

// An owned weapon is wanted the more the nearer it is to the level at which a chest pairs it,
// so that one weapon gets there rather than several halfway; past it the chest brings it to
// its last level anyway.
int WeaponRank(int level, int first, int afterPairing) {
    if (level == 0) return first;
    return level < kPairingLevel ? 90 + 2 * level : afterPairing;
}

bool OwnsAWeapon(const ExpUpgradeSystem& system) {
    for (const auto& item : system.Items())
        if (item->IsWeapon && item->CurrentLevel.Value() > 0) return true;
    return false;
}

}  // namespace

int UpgradePreference::Rank(const ExpUpgradeSystem& system, const std::string& key) {
    const ExpUpgradeItem* item = system.Find(key);
    if (!item || item->UpgradeFinish()) return 0;
    const int level = item->CurrentLevel.Value();
    const bool partnerOwned = [&] {
        auto pair = system.Pairs.find(key);
        return pair != system.Pairs.end() && LevelOf(system, pair->second.c_str()) > 0;
    }();
    // The knife clears the opening waves best; the ball, the one weapon that hurts the
    // mini-boss, comes next.
    if (key == "simple_knife" && level == 0 && !OwnsAWeapon(system)) return 110;
    if (key == "basket_ball") return WeaponRank(level, 100, 40) + 1;  // before an equal other weapon
    if (key == "simple_knife") return WeaponRank(level, 95, 35);
    if (key == "rotate_sword") return WeaponRank(level, 89, 30);
    if (key == "simple_sword") return level == 0 ? 45 : 25;
    if (key == "simple_bomb") return 30;
    if (key == "simple_fly_count") return 92;
    // A partner is worth most while its weapon waits for it to pair.
    if (key == "movement_speed_rate") return level == 0 ? (partnerOwned ? 98 : 70) : 50;
    if (key == "damage_rate") return level == 0 && partnerOwned ? 97 : 62;
    if (key == "simple_exp") return level == 0 && partnerOwned ? 90 : 52;
    if (key == "simple_collectable_area") return level == 0 ? 72 : 48;
    if (key == "simple_critical") return 42;
    return 1;
}

std::string UpgradePreference::KeyOfIcon(const ExpUpgradeSystem& system, const std::string& iconName) {
    for (const auto& item : system.Items())
        if (item->IconName() == iconName) return item->Key();
    return {};
}

}  // namespace Brackenholt
