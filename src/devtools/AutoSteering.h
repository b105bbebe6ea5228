#pragma once
#include <vector>

#include "platform/core/Math.h"

namespace Brackenholt {

class World;
class Player;

/// How the built-in player picks its way across the field: it tries a ring of directions
/// and scores each by how near it brings the hero to an enemy over the next second (linear
/// motion on both sides, so a dashing mini-boss counts by its dash), how crowded the place
/// ahead is, which pickups it gains on, and whether a standing mini-boss stays in view for
/// the balls. It reads the field as a player's eyes would and never touches it.
class AutoSteering {
public:
    /// Something that hurts on contact: a circle moving at a constant velocity.
    struct Threat {
        Vec2 Centre;
        Vec2 Velocity;
        float Radius = 0;
        /// A mini-boss about to dash at where the hero is.
        bool DashSoon = false;
    };
    /// Something worth walking to.
    struct Lure {
        Vec2 At;
        float Worth = 0;
    };
    /// Everything a decision is made from.
    struct Field {
        Vec2 Hero;  // the hero's hurt-box centre
        float HeroRadius = 0.4f;
        Vec2 HeroVelocity;
        float Speed = 5;
        std::vector<Threat> Threats;
        std::vector<Lure> Lures;
        /// Where to keep a standing mini-boss in view from, if anywhere.
        bool HasBossSpot = false;
        Vec2 BossSpot;
    };

    /// The field as the hero sees it now.
    static Field Look(World& world, const Player& hero);
    /// Makes the nearest enemy within reach a lure worth an exp: before its first level-up the
    /// one weapon levels only by what it reaches.
    static void SeekNearestThreat(Field& field);
    /// The unit direction to steer in; `previous` is last frame's (zero at first).
    static Vec2 Choose(const Field& field, Vec2 previous);
    /// The score of one direction (higher is better), for tests and tuning.
    static float Score(const Field& field, Vec2 direction, Vec2 previous);
};

}  // namespace Brackenholt
