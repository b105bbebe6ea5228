/*
 * Plays a wave script against two clocks and creates its enemies on the border between the
 * camera's two corner markers. Start flattens the config's groups into one queue; Update takes a
 * wave off it, advances the clocks, creates an enemy when one is due and then looks ahead.
 * NextSpawn predicts from the same clocks, so a change to the spawn timing in Update has to be
 * made there too. WaveCount plus the queue's length stays equal to mTotalCount, which LastWave and
 * ReadState depend on.
 */
#include "arena/EnemyGenerator.h"

#include <algorithm>

#include "arena/CameraController.h"
#include "arena/EnemyMiniBoss.h"
#include "arena/IEnemy.h"
#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(EnemyGenerator);

// Call it once per enemy, since a second call would count it twice; EnemyMiniBoss guards this with
// mCounted.
void EnemyGenerator::CountWhileAlive(GameObject& enemy) {
    EnemyCount = EnemyCount.Value() + 1;
    enemy.OnDestroyCalled([] { EnemyCount = EnemyCount.Value() - 1; });  // called once: the list is moved out
}

ObservableValue<int> EnemyGenerator::EnemyCount{0};

void EnemyGenerator::DeclareFields(FieldList<EnemyGenerator>& f) {
    f.Add("Configs", &EnemyGenerator::Configs).Add("Config", &EnemyGenerator::Config);
}

void EnemyGenerator::Start() {
    int difficulty = Global::Difficulty.Value();
    // Both bounds are tested before the cast to an index, which would turn -1 into a huge number.
    // Outside them, or at an empty entry, Config stays as authored.
    if (difficulty >= 0 && difficulty < static_cast<int>(Configs.size()) &&
        Configs[static_cast<std::size_t>(difficulty)])
        Config = Configs[static_cast<std::size_t>(difficulty)];
    if (!Config) return;
    for (const EnemyWaveGroup& group : Config->EnemyWaveGroups) {
        for (const EnemyWave& wave : group.Waves) {
            mEnemyWavesQueue.push_back(wave);
            ++mTotalCount;
        }
    }
}

namespace {

std::optional<BorderPoint> ReadForetold(SnapshotReader& in) {
    if (!in.Bool()) return std::nullopt;
    std::uint8_t edge = in.U8();
    float along = in.F32();
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (edge > static_cast<std::uint8_t>(BorderPoint::Side::Top) || !(along >= 0 && along <= 1)) {
        in.Fail("a foretold place off the spawn border");
        return std::nullopt;
    }
    return BorderPoint{static_cast<BorderPoint::Side>(edge), along};
}

}  // namespace

// ReadState must read these in the same order. The wave itself isn't stored, only that one is
// playing, because the script and the count of waves begun identify it.
void EnemyGenerator::WriteState(SnapshotWriter& out) const {
    out.I32(WaveCount);
    out.Bool(mCurrentWave.has_value());
    out.F64(mCurrentGenerateSeconds.Seconds());
    out.F64(mCurrentWaveSeconds.Seconds());
    out.Bool(mForetold.has_value());
    if (!mForetold) return;
    out.U8(static_cast<std::uint8_t>(mForetold->Edge));
    out.F32(mForetold->Along);
}

// Over a fresh Start: the script is queued again, so the waves already begun are taken off it.
void EnemyGenerator::ReadState(SnapshotReader& in) {
    // The limit of mTotalCount keeps the loop below from popping an empty queue.
    int begun = in.IntIn(0, mTotalCount);
    bool playing = in.Bool();
    double generate = in.F64(), wave = in.F64();
    std::optional<BorderPoint> foretold = ReadForetold(in);
    if (!in.Ok()) return;
    if (playing && begun == 0) return in.Fail("a wave is playing before any began");
    for (; WaveCount < begun; ++WaveCount) {
        // The last wave begun is the one in play and is copied before it's popped: with begun = 3,
        // the passes at 0 and 1 only pop, and the pass at 2 fills mCurrentWave.
        if (playing && WaveCount + 1 == begun) mCurrentWave = mEnemyWavesQueue.front();
        mEnemyWavesQueue.pop_front();
    }
    mCurrentGenerateSeconds.Set(generate);
    mCurrentWaveSeconds.Set(wave);
    mForetold = foretold;
}

void EnemyGenerator::Update() {
    if (!mCurrentWave) {
        if (mEnemyWavesQueue.empty()) return;
        ++WaveCount;
        mCurrentWave = mEnemyWavesQueue.front();
        mEnemyWavesQueue.pop_front();
        mCurrentGenerateSeconds.Reset();
        mCurrentWaveSeconds.Reset();
    }
    float dt = GetEngine().GetTime().DeltaTime();
    mCurrentGenerateSeconds.Add(dt);
    mCurrentWaveSeconds.Add(dt);
    // Tested before the wave's end, so an enemy due at that very moment is still made:
    // GenerateDuration 5 and Seconds 10 give enemies at 5 and 10. Without a player the beat passes
    // unused, as the clock has already been reset.
    if (mCurrentGenerateSeconds.Reached(mCurrentWave->GenerateDuration)) {
        mCurrentGenerateSeconds.Reset();
        if (Player::Default) Generate(*mCurrentWave);
    }
    if (mCurrentWaveSeconds.Reached(mCurrentWave->Seconds)) mCurrentWave.reset();
    Foretell();
}

bool EnemyGenerator::IsAnnounced(const GameObject& prefab) { return prefab.GetComponent<EnemyMiniBoss>() != nullptr; }

// After this frame's enemy, so that a mini-boss following another one soon is foretold as
// soon as the first is made.
void EnemyGenerator::Foretell() {
    // Tests whether there is a result, not its value, so an enemy due in 0 seconds counts.
    if (mForetold || !SecondsUntilSpawn(IsAnnounced, AnnounceSeconds)) return;
    mForetold = BorderPoint::Draw(GetEngine().Rng());
}

std::optional<Vec2> EnemyGenerator::ForetoldBossPoint() const {
    GameObject* lb = CameraController::LBTrans();
    GameObject* rt = CameraController::RTTrans();
    if (!mForetold || !lb || !rt) return std::nullopt;
    return mForetold->On(lb->Position().XY(), rt->Position().XY());
}

std::optional<float> EnemyGenerator::SecondsUntilSpawn(const std::function<bool(const GameObject&)>& matches,
                                                      float horizon) const {
    std::optional<Upcoming> next = NextSpawn(matches, horizon);
    return next ? std::optional<float>(next->Seconds) : std::nullopt;
}

const GameObject* EnemyGenerator::ForetoldBossTemplate() const {
    std::optional<Upcoming> next = mForetold ? NextSpawn(IsAnnounced, AnnounceSeconds) : std::nullopt;
    return next ? next->Prefab : nullptr;
}

std::optional<EnemyGenerator::Upcoming> EnemyGenerator::NextSpawn(const std::function<bool(const GameObject&)>& matches,
                                                                  float horizon) const {
    // A queued wave whose first enemy would fall after its end makes none: GenerateDuration 12
    // with Seconds 10 is passed over.
    auto spawns = [&matches](const EnemyWave& wave) {
        const GameObject* prefab = wave.EnemyPrefab.Get();
        return prefab && matches(*prefab) && wave.GenerateDuration <= static_cast<float>(wave.Seconds);
    };
    double ahead = 0;
    if (mCurrentWave) {
        const EnemyWave& wave = *mCurrentWave;
        double left = wave.Seconds - mCurrentWaveSeconds.Seconds();
        double next = std::max(0.0, static_cast<double>(wave.GenerateDuration) - mCurrentGenerateSeconds.Seconds());
        // The tolerance keeps an enemy due right at the wave's end from being lost to rounding. A
        // match beyond the horizon ends the search, as the queued waves come later still.
        if (wave.EnemyPrefab.Get() && matches(*wave.EnemyPrefab.Get()) && next <= left + Stopwatch::Tolerance)
            return next <= horizon ? std::optional<Upcoming>(Upcoming{static_cast<float>(next), wave.EnemyPrefab.Get()})
                                   : std::nullopt;
        ahead = std::max(0.0, left);
    }
    for (const EnemyWave& wave : mEnemyWavesQueue) {
        if (ahead > horizon) break;
        if (spawns(wave)) {
            // Say 1.5 seconds are left of the current wave and the horizon is 3.5: a matching next
            // wave with GenerateDuration 1.5 gives 3.0, while 2.5 gives 4.0 and so nothing.
            double at = ahead + std::max(0.0f, wave.GenerateDuration);
            return at <= horizon ? std::optional<Upcoming>(Upcoming{static_cast<float>(at), wave.EnemyPrefab.Get()})
                                 : std::nullopt;
        }
        ahead += wave.Seconds;
    }
    return std::nullopt;
}

void EnemyGenerator::Generate(const EnemyWave& wave) {
    GameObject* lb = CameraController::LBTrans();
    GameObject* rt = CameraController::RTTrans();
    GameObject* prefab = wave.EnemyPrefab.Get();
    if (!lb || !rt || !prefab) return;
    bool announced = IsAnnounced(*prefab);
    // Only an announced prefab uses up the foretold place; ordinary enemies made meanwhile draw
    // their own.
    BorderPoint place = announced && mForetold ? *mForetold : BorderPoint::Draw(GetEngine().Rng());
    if (announced) mForetold.reset();
    // Relative to the rectangle as it stands now: on its border, never inside it.
    Vec2 at = place.On(lb->Position().XY(), rt->Position().XY());
    GameObject* enemy = GetWorld().Instantiate(*prefab);
    enemy->SetPosition(Vec3{at.x, at.y, 0});
    // Set before activation because EnemyMiniBoss::Start records HP as its full value: HP 50 at
    // HPScale 2 has to read 100 by then.
    if (auto* scaled = enemy->GetComponent<IEnemy>()) {
        scaled->SetSpeedScale(wave.SpeedScale);
        scaled->SetHPScale(wave.HPScale);
    }
    enemy->SetActive(true);
}

}  // namespace Brackenholt
