#include <memory>
#include <set>

#include "arena/LevelConfig.h"
#include "scenarios/arena/ArenaScene.h"

namespace Brackenholt::Testing {
namespace {

class WaveScenario : public ArenaScene {
protected:
    EnemyWave Wave(const char* name, float every, int seconds, float hpScale = 1, float speedScale = 1) {
        EnemyWave w;
        w.Name = name;
        w.GenerateDuration = every;
        w.Seconds = seconds;
        w.HPScale = hpScale;
        w.SpeedScale = speedScale;
        w.EnemyPrefab = FindTemplate(GetEngine(), "Slime")->Handle();
        return w;
    }
    /// Replaces the scene's scripts before the spawner starts.
    void Play(std::vector<EnemyWave> waves) {
        auto config = std::make_shared<LevelConfig>();
        config->EnemyWaveGroups.push_back(EnemyWaveGroup{"test", "", std::move(waves)});
        Generator().Configs.clear();
        Generator().Config = config;
    }
    /// Enemies made in each frame, counted by the frames' end times in seconds.
    struct FrameLog {
        float Seconds;
        int Made;
        int WaveCount;
        std::string Wave;
        bool LastWave;
    };
    std::vector<FrameLog> Run(int frames, float dt) {
        std::vector<FrameLog> log;
        std::set<Enemy*> known;
        for (int i = 0; i < frames; ++i) {
            Step();
            int made = 0;
            for (Enemy* e : Enemies()) made += known.insert(e).second;
            const EnemyWave* wave = Generator().CurrentWave();
            log.push_back(FrameLog{static_cast<float>(i + 1) * dt, made, Generator().WaveCount, wave ? wave->Name : "",
                                   Generator().LastWave()});
        }
        return log;
    }
};

TEST_F(WaveScenario, WavesPlayOneAfterAnotherWithTheirOwnTimingInQuarterSecondFrames) {
    GameHostOptions options;
    options.FixedDeltaTime = 0.25f;
    Launch(options);
    Global::HP = 1000;
    EnemyWave c = Wave("C", 0.5f, 2);
    c.Active = false;  // an authoring flag: played all the same
    Play({Wave("A", 1, 10, 2, 1.5f), Wave("B", 1, 0), c});
    std::vector<FrameLog> log = Run(60, 0.25f);

    std::vector<float> madeAt;
    for (const FrameLog& f : log)
        for (int i = 0; i < f.Made; ++i) madeAt.push_back(f.Seconds);
    // A's enemies at t = 1..10; C, begun at 10.5, makes one every 0.5 s counted from there.
    EXPECT_EQ(madeAt, (std::vector<float>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10.75f, 11.25f, 11.75f, 12.25f}));

    // A ends in the frame of its tenth enemy; B (0 s) begins and ends in the next; C follows.
    EXPECT_EQ(log[38].Wave, "A");  // t = 9.75
    EXPECT_EQ(log[39].Wave, "");   // t = 10
    EXPECT_EQ(log[40].WaveCount, 2);
    EXPECT_EQ(log[40].Wave, "");  // t = 10.25: B lasted one frame
    EXPECT_EQ(log[41].WaveCount, 3);
    EXPECT_EQ(log[41].Wave, "C");  // t = 10.5
    EXPECT_EQ(log[47].Wave, "C");
    EXPECT_EQ(log[48].Wave, "");  // t = 12.25: C's two seconds are over
    EXPECT_FALSE(log[40].LastWave);
    EXPECT_TRUE(log[41].LastWave) << "the last wave has begun";
    EXPECT_TRUE(Generator().LastWave());
    EXPECT_EQ(Generator().CurrentWave(), nullptr);

    // The first wave's scales: the slime template has 3 HP and speed 2.3.
    Enemy* first = Enemies().front();
    EXPECT_FLOAT_EQ(first->HP, 6);
    EXPECT_FLOAT_EQ(first->MovementSpeed, 2.3f * 1.5f);
}

TEST_F(WaveScenario, TheScriptFollowsTheDifficultyAndFallsBackToTheAuthoredConfig) {
    struct Case {
        int Difficulty;
        const char* Expected;
    };
    for (Case c : {Case{0, "LevelEasy"}, Case{1, "LevelNormal"}, Case{2, "LevelHard"}, Case{3, "LevelDefault"}}) {
        Launch();
        Global::Difficulty = c.Difficulty;
        Step();
        EXPECT_EQ(Generator().Config, GetEngine().Assets().Get<LevelConfig>(c.Expected)) << c.Difficulty;
        EXPECT_EQ(Generator().WaveCount, 1);
        EXPECT_FALSE(Generator().LastWave());
    }
}

TEST_F(WaveScenario, AScriptWithoutWavesIsOnItsLastWaveFromTheStart) {
    Launch();
    Play({});
    Step();
    EXPECT_TRUE(Generator().LastWave());
    EXPECT_EQ(Generator().CurrentWave(), nullptr);
    Step(120);
    EXPECT_EQ(Enemies().size(), 0u);
}

TEST_F(WaveScenario, WithoutAHeroNoEnemyIsMadeButTheWavesRunOn) {
    Launch();
    Play({Wave("A", 0.5f, 2), Wave("B", 0.5f, 2)});
    Step(70);
    std::size_t before = Enemies().size();
    ASSERT_GT(before, 0u);
    Hero().Object().Destroy();
    Step(240);
    EXPECT_EQ(Enemies().size(), before);
    EXPECT_EQ(Generator().WaveCount, 2);
    EXPECT_TRUE(Generator().LastWave());
    EXPECT_EQ(Generator().CurrentWave(), nullptr);
}

// One enemy a second: made on the frame that completes each second, at every frame rate.
TEST_F(WaveScenario, AWaveMakesItsEnemiesOnTheFrameEachIntervalIsReached) {
    for (int fps : {30, 60, 120}) {
        SCOPED_TRACE(testing::Message() << fps << " fps");
        GameHostOptions options;
        options.FixedDeltaTime = 1.0f / static_cast<float>(fps);
        Launch(options);
        Global::HP = 1000;
        Play({Wave("A", 1, 3)});
        std::vector<FrameLog> log = Run(3 * fps + 2, options.FixedDeltaTime);
        std::vector<int> madeOn;
        for (std::size_t i = 0; i < log.size(); ++i)
            for (int k = 0; k < log[i].Made; ++k) madeOn.push_back(static_cast<int>(i) + 1);
        // The wave begins in the first frame, which counts toward its first second.
        EXPECT_EQ(madeOn, (std::vector<int>{fps, 2 * fps, 3 * fps}));
    }
}

// The last wave makes its one enemy in its final frame: from that frame on the enemy is
// counted, so the three conditions of a pass never hold together while it lives.
TEST_F(WaveScenario, AnEnemyMadeInTheLastWavesFinalFrameIsCountedInThatFrame) {
    Launch();
    Global::HP = 1000;
    Play({Wave("only", 1, 1)});
    ASSERT_TRUE(Host().StepUntil([&] { return !Enemies().empty(); }, 70));
    EXPECT_TRUE(Generator().LastWave());
    EXPECT_EQ(Generator().CurrentWave(), nullptr) << "the wave ended in the frame it made its enemy";
    EXPECT_EQ(EnemyGenerator::EnemyCount.Value(), 1) << "not yet counted: the run would pass at once";
}

}  // namespace
}  // namespace Brackenholt::Testing
