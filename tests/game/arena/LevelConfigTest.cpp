/*
 * Writes a tiny content folder into a temporary directory, loads it with the real content loader,
 * and checks either the error text or the config that comes out. In the fixture tests the wave
 * under test goes into the script second, behind a sound one, so a fault must be reported at that
 * place and a good wave can be compared with one left at its defaults. The last test needs no
 * folder of its own: it reads the game's own scripts through a game host and holds their length
 * and number of chests within bounds.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "arena/Enemy.h"
#include "arena/EnemyMiniBoss.h"
#include "arena/LevelConfig.h"
#include "game/support/GameHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/store/TempFolder.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;

// A small content folder: an enemy template, a template that is no enemy, one wave script.
class LevelConfigTest : public ::testing::Test {
protected:
    // Everything a script may refer to is written here once; the script itself comes with each
    // Load, so a test must call Load before it asks for the config.
    LevelConfigTest() {
        fs::create_directories(mDir.Path() / "templates");
        fs::create_directories(mDir.Path() / "data" / "LevelConfig");
        WriteBytes(mDir.Path() / "layers.json", R"({"layers": ["Default"], "meets": []})");
        WriteBytes(mDir.Path() / "templates" / "Foe.json",
                   R"({"name": "Foe", "tag": "Enemy", "components": [{"type": "Enemy", "HP": 4}]})");
        WriteBytes(mDir.Path() / "templates" / "Rock.json", R"({"name": "Rock"})");
        mEngine.SetContentDir(mDir.Path().string());
    }
    /// Loads a script whose second wave is `wave` (the first one is sound).
    ContentLoadResult Load(const std::string& wave) {
        // The same file is overwritten on each call. The pasted text follows the sound wave in the
        // array, so it is the element at index 1.
        WriteBytes(mDir.Path() / "data" / "LevelConfig" / "Script.json",
                   R"({"EnemyWaveGroups": [{"Name": "g", "Waves": [{"EnemyPrefab": "Foe"}, )" + wave + "]}]}");
        return ContentLoader().LoadAll(mEngine);
    }

    // Declared before the engine so that it is destroyed after it: members go in reverse order,
    // and the folder outlasts the engine reading from it.
    TempFolder mDir;
    Engine mEngine;
};

TEST_F(LevelConfigTest, AMalformedWaveStopsLoadingWithTheFileThePlaceAndTheField) {
    struct Case {
        const char* Wave;
        const char* Field;
        const char* Mentions;
    };
    // One fault per wave: a missing template, a name nobody has, a template without the Enemy
    // component, text for a number, a fraction for a whole number, a boolean for a number, and a
    // key that does not exist.
    const Case cases[] = {
        {R"({})", "EnemyPrefab", "needs an enemy template"},
        {R"({"EnemyPrefab": "Nobody"})", "EnemyPrefab", "Nobody"},
        {R"({"EnemyPrefab": "Rock"})", "EnemyPrefab", "Rock"},
        {R"({"EnemyPrefab": "Foe", "Seconds": "ten"})", "Seconds", "ten"},
        {R"({"EnemyPrefab": "Foe", "Seconds": 2.5})", "Seconds", "2.5"},
        {R"({"EnemyPrefab": "Foe", "HPScale": true})", "HPScale", "true"},
        {R"({"EnemyPrefab": "Foe", "Secs": 3})", "Secs", "unknown"},
    };
    // All cases share one engine, so a failed load must also leave it able to load again.
    for (const Case& c : cases) {
        ContentLoadResult result = Load(c.Wave);
        ASSERT_FALSE(result.Ok()) << c.Wave;
        EXPECT_NE(result.Error.find("Script.json"), std::string::npos) << result.Error;
        EXPECT_NE(result.Error.find("Waves[1]"), std::string::npos) << result.Error;
        EXPECT_NE(result.Error.find(c.Field), std::string::npos) << result.Error;
        EXPECT_NE(result.Error.find(c.Mentions), std::string::npos) << result.Error;
        EXPECT_EQ(result.Error.find('\n'), std::string::npos) << "one line";
    }
}

TEST_F(LevelConfigTest, AWaveReadsItsFieldsWithTheirDefaults) {
    // The template is written "foe" while its file says "Foe"; as an unknown name stops loading,
    // success here shows that letter case is ignored.
    ASSERT_TRUE(Load(R"({"Name": "fast", "Active": false, "GenerateDuration": 0.25, "EnemyPrefab": "foe",
                         "Seconds": 30, "HPScale": 2, "SpeedScale": 1.5})")
                    .Ok());
    auto config = mEngine.Assets().Get<LevelConfig>("Script");
    ASSERT_TRUE(config);
    ASSERT_EQ(config->EnemyWaveGroups.size(), 1u);
    const std::vector<EnemyWave>& waves = config->EnemyWaveGroups[0].Waves;
    ASSERT_EQ(waves.size(), 2u);
    // The first wave names only its template, so every other value read from it is a default.
    const EnemyWave& plain = waves[0];
    EXPECT_EQ(plain.Name, "");
    EXPECT_TRUE(plain.Active);
    EXPECT_EQ(plain.GenerateDuration, 1);
    EXPECT_EQ(plain.Seconds, 10);
    EXPECT_EQ(plain.HPScale, 1);
    EXPECT_EQ(plain.SpeedScale, 1);
    EXPECT_EQ(plain.EnemyPrefab.Get(), FindTemplate(mEngine, "Foe"));
    const EnemyWave& fast = waves[1];
    EXPECT_EQ(fast.Name, "fast");
    EXPECT_FALSE(fast.Active);
    EXPECT_EQ(fast.GenerateDuration, 0.25f);
    EXPECT_EQ(fast.Seconds, 30);
    EXPECT_EQ(fast.HPScale, 2);
    EXPECT_EQ(fast.SpeedScale, 1.5f);
    // 10 by default plus 30: an inactive wave still counts towards the length.
    EXPECT_EQ(config->TotalSeconds(), 40);
}

// The authored scripts: the easy one a little over five minutes, normal over ten, hard over
// fifteen (so the fifteen-minute achievement comes before the pass), each with chest carriers
// (the mini-boss drops one too) spread through the run.
TEST(AuthoredWaveScripts, LastAsLongAsTheirDifficultyAsksAndCarryChests) {
    GameHost host;
    struct Case {
        const char* Name;
        int AtLeast, AtMost;
    };
    // The lower bounds are one second past five, ten and fifteen minutes, so a script of exactly
    // that length fails.
    for (Case c : {Case{"LevelEasy", 301, 360}, Case{"LevelNormal", 601, 900}, Case{"LevelHard", 901, 1200},
                   Case{"LevelDefault", 60, 900}}) {
        auto config = host.GetEngine().Assets().Get<LevelConfig>(c.Name);
        ASSERT_TRUE(config) << c.Name;
        EXPECT_GE(config->TotalSeconds(), c.AtLeast) << c.Name;
        EXPECT_LE(config->TotalSeconds(), c.AtMost) << c.Name;
        int chests = 0;
        // Estimates the carriers from the wave's length over its spawn interval, cut to a whole
        // number per wave: 10 seconds at one every 4 give 2. Inactive waves are counted too.
        for (const EnemyWaveGroup& group : config->EnemyWaveGroups)
            for (const EnemyWave& wave : group.Waves)
                if (const auto* enemy = wave.EnemyPrefab.Get()->GetComponent<Enemy>();
                    wave.EnemyPrefab.Get()->GetComponent<EnemyMiniBoss>() || (enemy && enemy->TreasureChestEnemy))
                    chests += static_cast<int>(static_cast<float>(wave.Seconds) / wave.GenerateDuration);
        EXPECT_GE(chests, 1) << c.Name;
        // Whole-number division: a script of 301 seconds may carry 3.
        EXPECT_LE(chests, config->TotalSeconds() / 90) << c.Name << ": one every minute and a half at most";
    }
}

}  // namespace
}  // namespace Brackenholt
