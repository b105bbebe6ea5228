#include "devtools/AutoSteering.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "arena/EnemyGenerator.h"
#include "arena/EnemyMiniBoss.h"
#include "arena/HitHurtBox.h"
#include "arena/Player.h"
#include "pickups/Bomb.h"
#include "pickups/Exp.h"
#include "pickups/GetAllExp.h"
#include "pickups/HP.h"
#include "pickups/TreasureChest.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "state/Global.h"

namespace Brackenholt {

namespace {

constexpr int kDirections = 24;
// How far ahead a direction is judged, and how finely: a dashing boss covers 0.75 units a step.
constexpr float kHorizon = 1.2f;
constexpr float kStep = 0.1f;
constexpr float kFastStep = 0.05f;
// Faster than this an enemy is sampled at the finer step (the boss's dash).
constexpr float kFastSpeed = 6;
// The lane looked down for a way out, and how far down it.
constexpr float kLaneWidth = 0.8f;
constexpr float kOpenRunCap = 8;
// With this few enemies left the player hunts them, each worth this much of a pickup.
constexpr std::size_t kHuntBelow = 3;
constexpr float kHuntWorth = 3;
// Until the first level-up, the nearest enemy this near pulls the hero, worth this much of a pickup.
constexpr float kFirstLevelReach = 9;
constexpr float kFirstLevelWorth = 1;
// Pickups farther than this are out of mind.
constexpr float kLureRange = 14;
// The hero's velocity eases toward the steered one at this rate (as the hero's own code does).
constexpr float kEaseRate = 5;
// Room kept between the hero's hurt box and an enemy's.
constexpr float kMargin = 0.2f;
// A standing mini-boss is watched from this far: near enough to be on screen for the balls,
// far enough to step out of its dash line in time.
constexpr float kBossWatchDistance = 6.5f;
// Frames of the boss's warning after which its dash is near enough to dodge.
constexpr int kDashSoonFrames = EnemyMiniBoss::WarningFrames - 45;

float WorthOf(const GameObject& pickup, bool hurt) {
    if (pickup.GetComponent<TreasureChest>()) return 8;
    if (pickup.GetComponent<GetAllExp>()) return 5;
    if (pickup.GetComponent<HP>()) return hurt ? 6 : 0;
    if (pickup.GetComponent<Bomb>()) return 2;
    return 1;
}

template <class T>
void AddLures(World& world, Vec2 hero, bool hurt, std::vector<AutoSteering::Lure>& lures) {
    for (T* pickup : world.FindAll<T>()) {
        Vec2 at = pickup->Object().Position().XY();
        if ((at - hero).SqrLength() > kLureRange * kLureRange) continue;
        if constexpr (std::is_base_of_v<PowerUp, T>) {
            if (pickup->FlyingToPlayer()) continue;
        }
        float worth = WorthOf(pickup->Object(), hurt);
        if (worth > 0) lures.push_back(AutoSteering::Lure{at, worth});
    }
}

// Where the hero's hurt box is `t` seconds on when steered at `velocity` from `start`, with the
// easing from the velocity it has now.
Vec2 HeroAt(const AutoSteering::Field& field, Vec2 velocity, float t) {
    float eased = (1.0f - std::exp(-kEaseRate * t)) / kEaseRate;
    return field.Hero + velocity * t + (field.HeroVelocity - velocity) * eased;
}

// The worst moment of one threat against one path: nearer and sooner is worse; a touch is far
// worse than a near miss.
float DangerOf(const AutoSteering::Field& field, const AutoSteering::Threat& threat, Vec2 velocity) {
    float reach = threat.Radius + field.HeroRadius + kMargin;
    float worst = 0;
    float step = threat.Velocity.SqrLength() > kFastSpeed * kFastSpeed ? kFastStep : kStep;
    for (float t = 0; t <= kHorizon + 1e-4f; t += step) {
        Vec2 hero = HeroAt(field, velocity, t);
        Vec2 enemy = threat.Centre + threat.Velocity * t;
        float gap = (hero - enemy).Length() - reach;
        float harm = gap < 0 ? 40.0f - gap * 40.0f : std::exp(-gap / 0.5f);
        worst = std::max(worst, harm / (1.0f + 2.0f * t));
    }
    return worst;
}

// A boss about to dash aims at where the hero is when it starts: going toward or away from it
// keeps the hero on that line, going across takes the hero out of it.
float DashLineDanger(const AutoSteering::Field& field, const AutoSteering::Threat& threat, Vec2 direction) {
    Vec2 axis = (field.Hero - threat.Centre).Normalized();
    float along = axis.Dot(direction);
    return 3.0f * along * along;
}

// How far the hero can go this way before meeting an enemy in its lane: a way out of a
// closing ring shows here before any one enemy is near.
float OpenRun(const AutoSteering::Field& field, Vec2 direction) {
    float open = kOpenRunCap;
    for (const AutoSteering::Threat& threat : field.Threats) {
        Vec2 d = threat.Centre - field.Hero;
        float along = d.Dot(direction);
        if (along <= 0 || along >= open) continue;
        float across = std::abs(d.x * direction.y - d.y * direction.x);
        if (across < threat.Radius + field.HeroRadius + kLaneWidth) open = along;
    }
    return open;
}

}  // namespace

AutoSteering::Field AutoSteering::Look(World& world, const Player& hero) {
    Field field;
    Vec2 root = hero.Object().Position().XY();
    field.Hero = root;
    if (const CircleCollider2D* hurt = hero.HurtBox.Get()) {
        field.Hero = hurt->Object().Position().XY() + hurt->Offset();
        field.HeroRadius = hurt->Radius();
    }
    if (const Rigidbody2D* body = hero.SelfRigidbody2D.Get()) field.HeroVelocity = body->Velocity();
    field.Speed = hero.MovementSpeed * Global::MovementSpeedRate.Value();

    for (HitHurtBox* box : world.FindAll<HitHurtBox>()) {
        GameObject* owner = box->Owner.Get();
        const auto* circle = box->Object().GetComponent<CircleCollider2D>();
        if (!owner || !owner->CompareTag("Enemy") || !circle) continue;
        Threat threat;
        threat.Centre = box->Object().Position().XY() + circle->Offset();
        threat.Radius = circle->Radius();
        if (const auto* body = owner->GetComponent<Rigidbody2D>()) threat.Velocity = body->Velocity();
        if (const auto* boss = owner->GetComponent<EnemyMiniBoss>()) {
            using S = EnemyMiniBoss::States;
            S state = boss->FSM.CurrentStateId();
            threat.DashSoon = state == S::Warning && boss->FSM.FrameCountOfCurrentState() >= kDashSoonFrames;
            bool standing = state == S::Warning || state == S::Wait;
            if (standing && Global::BasketBallUnlocked.Value()) {
                Vec2 toHero = (field.Hero - threat.Centre).Normalized();
                field.HasBossSpot = true;
                field.BossSpot = threat.Centre + toHero * kBossWatchDistance;
            }
        }
        field.Threats.push_back(threat);
    }

    // The last few enemies keep a run from passing: go and find them for the weapons. Once
    // no wave is left, every one of them does, however many (slow ones fall far behind).
    const EnemyGenerator* waves = world.FindFirst<EnemyGenerator>();
    bool wavesOver = waves && waves->LastWave() && !waves->CurrentWave();
    if (wavesOver || field.Threats.size() <= kHuntBelow)
        for (const Threat& threat : field.Threats) {
            // Worth more the farther it is, so that a distant one still pulls.
            float distance = (threat.Centre - field.Hero).Length();
            field.Lures.push_back(Lure{threat.Centre, kHuntWorth * (2.0f + distance)});
        }
    // Before the first level-up the one weapon levels only by what it reaches: enemies near
    // enough to see draw the hero, the nearest as an exp would, so they are met rather than left behind.
    if (Global::Level.Value() <= 1) SeekNearestThreat(field);
    bool hurt = Global::HP.Value() < Global::MaxHP.Value();
    AddLures<Exp>(world, field.Hero, hurt, field.Lures);
    AddLures<HP>(world, field.Hero, hurt, field.Lures);
    AddLures<TreasureChest>(world, field.Hero, hurt, field.Lures);
    AddLures<GetAllExp>(world, field.Hero, hurt, field.Lures);
    AddLures<Bomb>(world, field.Hero, hurt, field.Lures);
    return field;
}

void AutoSteering::SeekNearestThreat(Field& field) {
    const Threat* nearest = nullptr;
    float best = kFirstLevelReach * kFirstLevelReach;
    for (const Threat& threat : field.Threats) {
        float d2 = (threat.Centre - field.Hero).SqrLength();
        if (d2 < best) {
            best = d2;
            nearest = &threat;
        }
    }
    if (nearest) field.Lures.push_back(Lure{nearest->Centre, kFirstLevelWorth});
}

float AutoSteering::Score(const Field& field, Vec2 direction, Vec2 previous) {
    Vec2 velocity = direction * field.Speed;
    float reachable = field.Speed * kHorizon;
    float danger = 0;
    float crowd = 0;
    Vec2 ahead = HeroAt(field, velocity, 0.8f);
    for (const Threat& threat : field.Threats) {
        float far = (threat.Velocity.Length() + field.Speed) * kHorizon + threat.Radius + field.HeroRadius + 1.0f;
        if ((threat.Centre - field.Hero).SqrLength() < far * far) danger += DangerOf(field, threat, velocity);
        if (threat.DashSoon) danger += DashLineDanger(field, threat, direction);
        float d2 = (threat.Centre - ahead).SqrLength();
        if (d2 < 64.0f) crowd += 1.0f / (1.0f + d2 / 9.0f);
    }
    Vec2 soon = HeroAt(field, velocity, 0.6f);
    float gain = 0;
    for (const Lure& lure : field.Lures) {
        float now = (lure.At - field.Hero).Length();
        float then = (lure.At - soon).Length();
        gain += lure.Worth * (now - then) / (2.0f + now);
    }
    float watch = 0;
    if (field.HasBossSpot) {
        float now = (field.BossSpot - field.Hero).Length();
        if (now > 1.5f) watch = ((now - (field.BossSpot - soon).Length()) / reachable);
    }
    // Many pickups together pull no harder than a few: none is worth a touch.
    gain = 2.0f * std::tanh(gain / 2.0f);
    return -danger - 0.03f * crowd + 0.12f * OpenRun(field, direction) + 1.0f * gain + 0.8f * watch + 0.15f * direction.Dot(previous);
}

Vec2 AutoSteering::Choose(const Field& field, Vec2 previous) {
    Vec2 best = previous.SqrLength() > 0 ? previous : Vec2{1, 0};
    float bestScore = -1e30f;
    for (int i = 0; i < kDirections; ++i) {
        float angle = 6.2831853f * static_cast<float>(i) / kDirections;
        Vec2 direction{std::cos(angle), std::sin(angle)};
        float score = Score(field, direction, previous);
        if (score > bestScore) {
            bestScore = score;
            best = direction;
        }
    }
    return best;
}

}  // namespace Brackenholt
