/*
 * Turns a content node into groups of waves, failing on a wave without a usable enemy template,
 * and registers that parser for the data kind.
 */
#include "arena/LevelConfig.h"

#include "arena/IEnemy.h"
#include "platform/content/ContentNode.h"
#include "platform/content/DataKindRegistry.h"
#include "platform/core/GameObject.h"

namespace Brackenholt {

namespace {

EnemyWave ParseWave(const ContentNode& node) {
    EnemyWave wave;
    wave.Name = node.GetString("Name");
    wave.Active = node.GetBool("Active", true);
    // The lower bound keeps the interval above zero, at which the spawner would make an enemy
    // every frame.
    wave.GenerateDuration = node.GetFloat("GenerateDuration", 1, {0.01, 1e6});
    wave.EnemyPrefab = node.GetTemplate("EnemyPrefab");
    wave.Seconds = node.GetInt("Seconds", 10, {0, 1e7});
    wave.HPScale = node.GetFloat("HPScale", 1, {0, 1e6});
    wave.SpeedScale = node.GetFloat("SpeedScale", 1, {0, 100});
    GameObject* prefab = wave.EnemyPrefab.Get();
    // The next check dereferences prefab, so this one has to come first and relies on Fail not
    // returning.
    if (!prefab) node.Fail("EnemyPrefab", "a wave needs an enemy template");
    if (!prefab->GetComponent<IEnemy>()) node.Fail("EnemyPrefab", "template \"" + prefab->Name() + "\" is no enemy");
    return wave;
}

}  // namespace

LevelConfig LevelConfig::Parse(const ContentNode& root) {
    LevelConfig config;
    for (const ContentNode& groupNode : root.GetList("EnemyWaveGroups")) {
        EnemyWaveGroup group;
        group.Name = groupNode.GetString("Name");
        group.Description = groupNode.GetString("Description");
        for (const ContentNode& waveNode : groupNode.GetList("Waves")) group.Waves.push_back(ParseWave(waveNode));
        config.EnemyWaveGroups.push_back(std::move(group));
    }
    return config;
}

// Waves with Active false are included because the spawner plays them as well: Seconds 10, 20 and
// 5 give 35 whatever their flags.
int LevelConfig::TotalSeconds() const {
    int seconds = 0;
    for (const EnemyWaveGroup& group : EnemyWaveGroups)
        for (const EnemyWave& wave : group.Waves) seconds += wave.Seconds;
    return seconds;
}

BH_REGISTER_DATA_KIND(LevelConfig, LevelConfig::Parse);

}  // namespace Brackenholt
