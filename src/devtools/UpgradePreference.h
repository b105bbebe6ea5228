#pragma once
#include <string>

namespace Brackenholt {

class ExpUpgradeSystem;

/// Which offered level-up upgrade the built-in player takes: the ball first (the one weapon
/// that hurts the mini-boss) and up to the level at which a chest pairs it, the partners that
/// let weapons pair, a second and third weapon that clear the crowd, then whatever makes the
/// owned ones stronger.
class UpgradePreference {
public:
    /// How much the player wants the next level of the item with this key, given the levels
    /// owned now; higher is better, unknown keys rank lowest.
    static int Rank(const ExpUpgradeSystem& system, const std::string& key);
    /// The key of the item whose icon this is, or empty.
    static std::string KeyOfIcon(const ExpUpgradeSystem& system, const std::string& iconName);
};

}  // namespace Brackenholt
