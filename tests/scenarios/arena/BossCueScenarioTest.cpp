// What the boss's cues read from a real run: when the script brings a mini-boss, and how much
// of its HP is left.
#include <memory>
#include <optional>

#include "arena/EnemyMiniBoss.h"
#include "arena/LevelConfig.h"
#include "effects/BossAlert.h"
#include "scenarios/arena/ArenaScene.h"

namespace Brackenholt::Testing {
namespace {

bool IsBoss(const GameObject& prefab) { return prefab.GetComponent<EnemyMiniBoss>() != nullptr; }

class BossCueScenario : public ArenaScene {
protected:
    EnemyWave Wave(const char* prefab, float every, int seconds, float hpScale = 1) {
        EnemyWave w;
        w.Name = prefab;
        w.GenerateDuration = every;
        w.Seconds = seconds;
        w.HPScale = hpScale;
        w.EnemyPrefab = FindTemplate(GetEngine(), prefab)->Handle();
        return w;
    }
    void Play(std::vector<EnemyWave> waves) {
        auto config = std::make_shared<LevelConfig>();
        config->EnemyWaveGroups.push_back(EnemyWaveGroup{"test", "", std::move(waves)});
        Generator().Configs.clear();
        Generator().Config = config;
    }
    std::vector<EnemyMiniBoss*> Bosses() { return GetWorld().FindAll<EnemyMiniBoss>(); }
};

TEST_F(BossCueScenario, TheSpawnerTellsAheadWhenTheBossComesWithoutChangingIt) {
    Launch();
    Global::HP = 1000;
    // Slimes for 2 s, a wave that is not the boss's; then the boss 3 s into its own wave,
    // and a later one beyond a short horizon.
    Play({Wave("Slime", 1, 2), Wave("Bat", 5, 2), Wave("MiniBoss", 3, 3, 2), Wave("Slime", 1, 20),
          Wave("MiniBoss", 1, 1)});
    Step();
    int frame = 1;
    std::optional<float> predictedAt;  // run seconds, as first foretold
    float cameAt = -1;
    for (; frame < 60 * 8 && cameAt < 0; ++frame) {
        float now = static_cast<float>(frame) * kFrame;
        std::optional<float> left = Generator().SecondsUntilSpawn(IsBoss, 30);
        ASSERT_TRUE(left) << "at " << now;
        if (!predictedAt) predictedAt = now + *left;
        EXPECT_NEAR(now + *left, *predictedAt, kFrame * 1.5f) << "the forecast holds at " << now;
        EXPECT_FALSE(Generator().SecondsUntilSpawn(IsBoss, *left - 0.1f)) << "beyond the horizon";
        Step();
        if (!Bosses().empty()) cameAt = static_cast<float>(frame + 1) * kFrame;
    }
    ASSERT_GT(cameAt, 0);
    EXPECT_NEAR(*predictedAt, 2 + 2 + 3, kFrame * 1.5f);
    EXPECT_NEAR(cameAt, *predictedAt, kFrame * 1.5f) << "it came when foretold";
    // The next one: 20 s of slimes, then one at once into its wave.
    std::optional<float> next = Generator().SecondsUntilSpawn(IsBoss, 30);
    ASSERT_TRUE(next);
    EXPECT_NEAR(*next, 20 + 1, kFrame * 2);
}

TEST_F(BossCueScenario, TheHealthBarFollowsTheBossesHp) {
    LaunchWithoutWaves();
    Global::HP = 1000;
    EXPECT_FALSE(BossAlert::BossHealth(GetWorld())) << "no boss, no bar";
    auto& first = *Host().SpawnTemplate("MiniBoss", {40, 0}).GetComponent<EnemyMiniBoss>();
    first.SetHPScale(2);  // as its wave scales it, before it starts
    Step();
    ASSERT_EQ(first.StartHP(), 100);
    EXPECT_FLOAT_EQ(*BossAlert::BossHealth(GetWorld()), 1);
    first.HP = 25;
    EXPECT_FLOAT_EQ(*BossAlert::BossHealth(GetWorld()), 0.25f);

    auto& second = *Host().SpawnTemplate("MiniBoss", {-40, 0}).GetComponent<EnemyMiniBoss>();
    Step();
    EXPECT_FLOAT_EQ(*BossAlert::BossHealth(GetWorld()), (25.0f + 50) / (100 + 50)) << "one bar for both";
    first.HP = 0;  // fallen, gone at its next update
    EXPECT_FLOAT_EQ(*BossAlert::BossHealth(GetWorld()), 1) << "the fallen one no longer counts";
    second.HP = -5;
    EXPECT_FALSE(BossAlert::BossHealth(GetWorld()));
}

}  // namespace
}  // namespace Brackenholt::Testing
