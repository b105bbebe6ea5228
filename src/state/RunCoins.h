#pragma once

namespace Brackenholt {

/// The coins a run earns from its field (coin pickups, chest rewards). The store takes each
/// at once; while the run is kept for continuing, each is also counted under SinceSaveKey, so
/// a run continued from its last save knows how many of the coins in the store its lost
/// seconds earned. Those coins lie again in the restored field: the continued run owes them
/// (its credit) and earns the next ones without adding them a second time.
class RunCoins {
public:
    /// Coins stored since the kept run was last saved, reset with every save.
    static constexpr const char* SinceSaveKey = "RunSnapshotCoins";

    /// Adds `amount` to the coins, paying off the credit first.
    static void Earn(int amount);
    /// Coins the run still owes from an earlier life.
    static int Credit();
    /// A run starts: no credit, and the stored run (if any) is not this run's.
    static void Reset();
    /// The run was saved in the store, or continued from there: its coins are counted.
    static void Kept(int credit);
    /// The stored run is gone: coins are no longer counted for it.
    static void Dropped();

private:
    static int sCredit;
    static bool sKept;
};

}  // namespace Brackenholt
