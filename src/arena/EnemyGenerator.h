#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "arena/BorderPoint.h"
#include "arena/LevelConfig.h"
#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/ISnapshotState.h"
#include "platform/core/ObservableValue.h"
#include "platform/core/Stopwatch.h"

namespace Brackenholt {

/// The wave spawner: plays the script of the chosen difficulty one wave after another and
/// creates each enemy on the border of the camera's LB-RT rectangle.
class EnemyGenerator : public GameComponent, public ISnapshotState {
public:
    /// One script per difficulty, indexed by Global::Difficulty.
    std::vector<AssetRef<LevelConfig>> Configs;
    /// The script in use; the authored fallback when Configs does not cover the difficulty.
    AssetRef<LevelConfig> Config;

    /// Enemies alive in the current run.
    static ObservableValue<int> EnemyCount;
    /// Counts the enemy in now and out the moment it is destroyed, so that the count always
    /// equals the enemies alive.
    static void CountWhileAlive(GameObject& enemy);

    /// Waves begun so far.
    int WaveCount = 0;

    static void DeclareFields(FieldList<EnemyGenerator>& f);

    /// The last queued wave has begun (or none was queued).
    bool LastWave() const { return WaveCount == mTotalCount; }
    /// The wave being played, or null between waves.
    const EnemyWave* CurrentWave() const { return mCurrentWave ? &*mCurrentWave : nullptr; }

    /// Where the script stands: waves begun, the wave being played and its two clocks.
    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    /// Scaled seconds until the script next creates an enemy from a template that `matches`,
    /// looking no further ahead than `horizon`; empty when none comes within it. It only reads:
    /// announcing what comes must not change when or where it comes.
    std::optional<float> SecondsUntilSpawn(const std::function<bool(const GameObject&)>& matches,
                                           float horizon) const;

    /// How long before a mini-boss comes it is announced: its place on the border is drawn
    /// then, so that the announcement can point where it will appear.
    static constexpr float AnnounceSeconds = 3.5f;
    /// Where the next mini-boss will come, on the border as it stands now; empty until it is
    /// announced.
    std::optional<Vec2> ForetoldBossPoint() const;
    /// The template the foretold mini-boss will be made from; null when none is foretold or no
    /// mini-boss is due within the announcement any more.
    const GameObject* ForetoldBossTemplate() const;
    /// Whether the template is one the spawner announces.
    static bool IsAnnounced(const GameObject& prefab);

    void Start() override;
    void Update() override;

private:
    struct Upcoming {
        float Seconds;
        const GameObject* Prefab;
    };
    std::optional<Upcoming> NextSpawn(const std::function<bool(const GameObject&)>& matches, float horizon) const;
    void Generate(const EnemyWave& wave);
    void Foretell();

    /// Drawn when the next mini-boss is announced and spent when it is made; the same draws as
    /// for any enemy, made earlier.
    std::optional<BorderPoint> mForetold;

    Stopwatch mCurrentGenerateSeconds;
    Stopwatch mCurrentWaveSeconds;
    std::deque<EnemyWave> mEnemyWavesQueue;
    int mTotalCount = 0;
    std::optional<EnemyWave> mCurrentWave;
};

}  // namespace Brackenholt
