#pragma once
// The "Game" scene set up for the frame benchmarks: headless, the spawner and HUD left out
// (so nothing pauses and nobody else adds enemies), the hero unkillable, with helpers to
// fill it with enemies and pickups and to arm the hero fully.
#include <memory>
#include <string>
#include <vector>

#include "devtools/CrowdScene.h"
#include "platform/core/Math.h"

namespace Brackenholt {

class Engine;

namespace GameBench {

inline constexpr float kFrame = 1.0f / 60.0f;

struct SceneOptions {
    /// Starts a fresh run (Global::ResetData) as the start button does; off keeps the values
    /// the scene booted with.
    bool ResetRun = true;
};

/// The scene booted and ready, or null with `error` set.
std::unique_ptr<Engine> MakeRunScene(std::string& error, const SceneOptions& options = {});
/// Destroys the engine and clears the game's static values for the next benchmark.
void Finish(std::unique_ptr<Engine>& engine);

// The crowd's helpers are the game's own, shared with the browser benchmark's crowd mode.
using CrowdScene::AddEnemies;
using CrowdScene::AddPickups;
using CrowdScene::ArmFully;
using CrowdScene::EnemyOptions;
using CrowdScene::InRing;
using CrowdScene::Place;

/// Runs `frames` frames of kFrame.
void Run(Engine& engine, int frames);
/// The value below which `fraction` of the values lie (nearest rank).
double Percentile(std::vector<double> values, double fraction);

}  // namespace GameBench
}  // namespace Brackenholt
