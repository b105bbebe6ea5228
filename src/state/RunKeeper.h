#pragma once
#include <functional>

#include "platform/core/EngineService.h"
#include "platform/core/ServiceOrder.h"

namespace Brackenholt {

class Engine;

/// Keeps the run in progress in the store, so that a run cut short by a killed page or
/// process can be continued: every few seconds of play, soon after the coins changed (the
/// store holds those at once, and a continued run owes what it earned after its save), when the
/// player leaves the game and when the game shuts down. Not while a level-up choice or a chest is open: the run goes on from the
/// frame before it. A run that ends with an outcome, or that the player leaves for the start
/// screen, is no longer kept.
class RunKeeper : public EngineService {
public:
    static constexpr int Order = ServiceOrder::RunKeeper;
    /// Seconds of play between two saves when nothing else calls for one.
    static constexpr double PeriodSeconds = 5;
    /// After a change of the coins, the next save comes at most this long after the last: a
    /// crowded field takes milliseconds to save, too many to spend on every coin's frame.
    static constexpr double CoinSaveSeconds = 0.5;

    explicit RunKeeper(Engine& engine);
    ~RunKeeper() override;
    void LateFrame(Engine& engine) override;
    void Shutdown(Engine& engine) override;
    /// The player chose to leave the run: it is not offered again.
    static void Discard();
    /// Called after each save (test builds report the saved run's values through it).
    std::function<void()> OnSaved;
    /// Saves made so far by this keeper.
    int Saves() const { return mSaves; }

private:
    bool InRun(Engine& engine) const;
    bool MaySave(Engine& engine) const;
    void Save(Engine& engine);

    Engine& mEngine;
    double mLastSave = 0;
    int mLastCoin = 0;
    int mSaves = 0;
    bool mKept = false;
};

}  // namespace Brackenholt
