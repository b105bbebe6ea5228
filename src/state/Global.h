#pragma once
#include <functional>

#include "platform/core/ObservableValue.h"
#include "platform/core/SystemRegistry.h"

namespace Brackenholt {

class KeyValueStore;
class SnapshotWriter;
class SnapshotReader;

/// The game's state, shared by everything as statics, and the one registry of the game
/// systems. The statics live for the whole application run; scene loads never touch them.
class Global final : public SystemRegistry {
public:
    static ObservableValue<int> HP;
    static ObservableValue<int> MaxHP;
    static ObservableValue<int> Exp;
    static ObservableValue<int> Coin;
    static ObservableValue<int> Level;
    static ObservableValue<int> Difficulty;
    static ObservableValue<float> CurrentSeconds;

    static ObservableValue<bool> SimpleSwordUnlocked;
    static ObservableValue<float> SimpleAbilityDamage;
    static ObservableValue<float> SimpleAbilityDuration;
    static ObservableValue<int> SimpleSwordCount;
    static ObservableValue<float> SimpleSwordRange;

    static ObservableValue<bool> BombUnlocked;
    static ObservableValue<float> BombDamage;
    static ObservableValue<float> BombPercent;

    static ObservableValue<bool> SimpleKnifeUnlocked;
    static ObservableValue<float> SimpleKnifeDamage;
    static ObservableValue<float> SimpleKnifeDuration;
    static ObservableValue<int> SimpleKnifeCount;
    static ObservableValue<int> SimpleKnifeAttackCount;

    static ObservableValue<bool> RotateSwordUnlocked;
    static ObservableValue<float> RotateSwordDamage;
    static ObservableValue<int> RotateSwordCount;
    static ObservableValue<float> RotateSwordSpeed;
    static ObservableValue<float> RotateSwordRange;

    static ObservableValue<bool> BasketBallUnlocked;
    static ObservableValue<float> BasketBallDamage;
    static ObservableValue<float> BasketBallSpeed;
    static ObservableValue<int> BasketBallCount;

    static ObservableValue<float> CriticalRate;
    static ObservableValue<float> DamageRate;
    static ObservableValue<int> AdditionalFlyThingCount;
    static ObservableValue<float> MovementSpeedRate;
    static ObservableValue<float> CollectableArea;
    static ObservableValue<float> AdditionalExpPercent;

    static ObservableValue<bool> SuperKnife;
    static ObservableValue<bool> SuperSword;
    static ObservableValue<bool> SuperRotateSword;
    static ObservableValue<bool> SuperBomb;
    static ObservableValue<bool> SuperBasketBall;

    static ObservableValue<float> ExpPercent;
    static ObservableValue<float> CoinPercent;

    static int DesignWidth;
    static int DesignHeight;

    /// Once per application run, right after the first scene was loaded.
    static void AutoInit();
    /// Gives the UI root the design resolution, matched on width; skipped without a panel manager.
    static void ConfigureUi();
    /// Returns the run values to their start; the five persisted values are kept.
    static void ResetData();
    /// The run values (not the five persisted ones), for a saved run.
    static void WriteRunValues(SnapshotWriter& out);
    /// Sets them without notifying, all or none: a fault leaves every value as it was.
    static void ReadRunValues(SnapshotReader& in);
    /// Experience needed to leave the current level.
    static int ExpToNextLevel();

    /// The registry; created (and its systems initialised) on first access.
    static Global& Instance();
    /// A system of the registry by type, or null.
    template <class T>
    static T* System() {
        return Instance().GetSystem<T>();
    }
    /// The engine's persistent store, or null when there is none.
    static KeyValueStore* Store();
    /// Adds to one of the five persisted values as a read-modify-write of the store, so that
    /// what another game saved meanwhile is added to, never overwritten; the value then shows
    /// the stored sum. Saturates at the ends of its type's range.
    static void AddStored(ObservableValue<int>& value, const char* key, int delta);
    static void AddStored(ObservableValue<float>& value, const char* key, float delta);

    /// Tests only: every static back to its initial value without notifying, every
    /// subscriber of the statics and of the systems' static signals dropped, the registry
    /// destroyed (the next access builds a fresh one).
    static void ResetForTests();

protected:
    void Init() override;

private:
    Global() = default;
};

}  // namespace Brackenholt
