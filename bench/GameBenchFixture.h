#pragma once
// The "Game" scene set up for the frame benchmarks: headless, the spawner and HUD left out
// (so nothing pauses and nobody else adds enemies), the hero unkillable, with helpers to
// fill it with enemies and pickups and to arm the hero fully.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace Brackenholt {

class Engine;
class Random;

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

/// A point at a random angle and distance between `inner` and `outer` from the origin.
Vec3 InRing(Random& rng, float inner, float outer);

struct EnemyOptions {
    float Inner = 2.0f, Outer = 30.0f;
    /// So that every strike hits and nobody dies; off keeps the templates' HP.
    bool Immortal = true;
};
/// `count` enemies in a ring round the hero, the kinds in turn; false with `error` when a
/// template is missing.
bool AddEnemies(Engine& engine, int count, const EnemyOptions& options, std::string& error);
/// `count` pickups in a ring, every `coinEvery`-th a coin and the rest experience.
bool AddPickups(Engine& engine, int count, int coinEvery, float inner, float outer, std::string& error);
/// One copy of a template placed and switched on; false when there is no such template.
bool Place(Engine& engine, const char* templateName, Vec3 at);

/// Every upgrade to its last level (the four weapons unlock on the way), every pairing, the
/// axe switched on; false when the upgrades or the axe object are missing.
bool ArmFully(Engine& engine);

/// Runs `frames` frames of kFrame.
void Run(Engine& engine, int frames);
/// The value below which `fraction` of the values lie (nearest rank).
double Percentile(std::vector<double> values, double fraction);

}  // namespace GameBench
}  // namespace Brackenholt
