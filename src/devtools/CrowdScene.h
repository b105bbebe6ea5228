#pragma once
#include <string>

#include "platform/core/Math.h"

namespace Brackenholt {

class Engine;
class Random;

/// Fills the running "Game" scene for frame measurements: enemies that neither die nor come
/// from the spawner, pickups left lying, the hero armed fully. Shared by the native frame
/// benchmarks and the `--bench-crowd` mode that the browser benchmark plays.
namespace CrowdScene {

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

/// Stops the scene's spawner and makes the hero unkillable, so the crowd stays as placed.
void HoldCrowd(Engine& engine);

/// The browser benchmark's crowd in a "Game" scene just booted: a fresh run, 300 immortal
/// enemies within the view, 2000 pickups lying round it, every weapon at its highest level.
bool SetUpBenchCrowd(Engine& engine, std::string& error);
/// Hides the weapon choice that a run opens with (and pauses for), so the crowd keeps moving;
/// call it after every frame of the crowd.
void DismissChoice(Engine& engine);

}  // namespace CrowdScene
}  // namespace Brackenholt
