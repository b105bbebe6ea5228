/*
 * Turns live play into one FeelSeries per run and writes them all as JSON. BeginRun opens a
 * series, Frame fills it and EndRun closes it; what is recorded goes to the last entry of mRuns,
 * so a run must have begun first. Touches come in between frames by two signals: the hurt box
 * reports ordinary ones, and the hero's death stands for the last. Both paths measure against the
 * map of first sightings that Frame keeps, which gives the time from view to touch.
 */
#include "devtools/FeelRecorder.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>

#include "arena/Enemy.h"
#include "arena/EnemyGenerator.h"
#include "arena/EnemyMiniBoss.h"
#include "arena/HitHurtBox.h"
#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/Camera.h"
#include "state/Global.h"

namespace Brackenholt {

namespace {

using JsonValue = nlohmann::ordered_json;

Rect ViewOf(const World& world) {
    const Camera* camera = Camera::Main(world);
    return camera ? camera->ViewRect() : Rect{};
}

// Only the object's position is tested, so an enemy whose edge shows while its centre is off
// screen does not count yet.
bool InView(const Rect& view, const GameObject& o) {
    Vec3 p = o.Position();
    return view.Contains(Vec2{p.x, p.y});
}

// A destroyed or inactive object cuts off its whole subtree. One that is merely on another layer
// or out of view does not, since its children may still match.
int CountInView(const GameObject& o, int layer, const Rect& view) {
    if (o.IsDestroyed() || !o.ActiveInHierarchy()) return 0;
    int n = (o.Layer() == layer && InView(view, o)) ? 1 : 0;
    for (const GameObject* child : o.Children()) n += CountInView(*child, layer, view);
    return n;
}

// The rounding is done in double, so 12.34567 is written as 12.346 without the stray digits of a
// widened float.
double Rounded(float seconds) { return std::round(static_cast<double>(seconds) * 1000.0) / 1000.0; }

}  // namespace

// Made before any scene: the fall is heard before the end screen that it opens ends the run.
FeelRecorder::FeelRecorder() : mHeroFalls(Player::Died.Subscribe([this] { OnHeroFell(); })) {}

void FeelRecorder::BeginRun() {
    mRuns.emplace_back();
    mInRun = true;
    // Starting from the present level keeps levels held before the run from being listed as
    // level-ups.
    mLastLevel = Global::Level.Value();
    mKillsCounted = 0;
    mNextSample = 0;
    mFirstInView.clear();
    // Forgetting the hero makes the next Frame subscribe afresh, even if the new hero has the old
    // one's address.
    mWatchedHero = nullptr;
    mHeroTouches = {};
    mFell = false;
}

void FeelRecorder::EndRun(const char* outcome, float seconds) {
    // Only the first end counts; a later call cannot overwrite the outcome.
    if (!mInRun) return;
    mInRun = false;
    mRuns.back().Outcome = outcome;
    mRuns.back().EndSecond = seconds;
    mHeroTouches = {};
    mWatchedHero = nullptr;
}

void FeelRecorder::Frame(Engine& engine, int kills) {
    if (!mInRun) return;
    const float now = Global::CurrentSeconds.Value();
    WatchHero();
    int inView = 0;
    // This must come before the sample, which stores the `inView` count made here.
    NoteEnemiesInView(engine, now, inView);
    CountKills(kills, now);
    CountLevelUps(now);
    // The sample for second 3 is taken on the first frame at or past 3.0. At most one is taken per
    // frame: if the clock jumps from 3.0 to 6.5, samples 4, 5 and 6 follow on successive frames,
    // each with the field as it is then.
    if (now >= static_cast<float>(mNextSample)) {
        TakeSample(engine, mNextSample, inView);
        ++mNextSample;
    }
}

// The hero is made with the run's scene; its hurt box is watched beside the hero's own rule.
void FeelRecorder::WatchHero() {
    Player* hero = Player::Default;
    if (hero) {
        // The position is copied every frame and kept when the hero is gone, because OnHeroFell
        // measures from it.
        Vec3 p = hero->Object().Position();
        mHeroAt = {p.x, p.y};
    }
    // One subscription per hero: without this check the listener would be renewed on every frame.
    if (hero == mWatchedHero) return;
    mWatchedHero = hero;
    mHeroTouches = {};
    if (hero && hero->HurtBox)
        mHeroTouches = hero->HurtBox->OnTriggerBegin.Subscribe(
            [this](Collider2D& other) { OnHeroTouched(HitHurtBox::EnemyOwnerOf(other)); });
}

// The touch that fells the hero ends its hurt box's signal before the listener there hears it,
// and the run has ended by then.
void FeelRecorder::OnHeroFell() {
    // mInRun is deliberately not asked here, unlike in OnHeroTouched. mFell makes a repeated death
    // count once, and stops further touches until BeginRun clears it.
    if (mRuns.empty() || mFell) return;
    // The enemy that touched is the one nearest to where the hero last stood.
    const GameObject* nearest = nullptr;
    float best = 0;
    auto consider = [&](const GameObject& o) {
        Vec3 p = o.Position();
        // Distances run between centres, so a large enemy's radius gives it no advantage in this
        // choice.
        float d = (Vec2{p.x, p.y} - mHeroAt).Length();
        if (!nearest || d < best) {
            nearest = &o;
            best = d;
        }
    };
    World& world = Engine::Current().GetWorld();
    for (const Enemy* e : world.FindAll<Enemy>()) consider(e->Object());
    for (const EnemyMiniBoss* b : world.FindAll<EnemyMiniBoss>()) consider(b->Object());
    if (nearest) RecordTouch(*nearest);
    mFell = true;
}

void FeelRecorder::OnHeroTouched(const GameObject* enemy) {
    if (mInRun && !mFell && enemy) RecordTouch(*enemy);
}

void FeelRecorder::RecordTouch(const GameObject& enemy) {
    FeelSeries& run = mRuns.back();
    ++run.Touches;
    const float now = Global::CurrentSeconds.Value();
    // The address alone is not enough: the entry may belong to a removed enemy, so the handle must
    // match too. Seen first at 12.0 and touching at 13.5, an enemy gives a gap of 1.5.
    auto seen = mFirstInView.find(&enemy);
    // One that touches before any frame showed it was never seen at all.
    float gap = (seen != mFirstInView.end() && seen->second.Handle == ObjectHandle(&enemy)) ? now - seen->second.Second : 0;
    // A negative minimum means no touch yet, so the first gap is taken whatever its size.
    if (run.MinSecondsViewToTouch < 0 || gap < run.MinSecondsViewToTouch) run.MinSecondsViewToTouch = gap;
}

void FeelRecorder::NoteEnemiesInView(Engine& engine, float now, int& inView) {
    World& world = engine.GetWorld();
    const Rect view = ViewOf(world);
    auto note = [&](const GameObject& o) {
        if (!InView(view, o)) return;
        ++inView;
        ObjectHandle handle(&o);
        // An existing entry is left as it is, so an enemy that leaves the view and returns keeps
        // its first second.
        auto [it, fresh] = mFirstInView.try_emplace(&o, Seen{handle, now});
        // The address of a removed enemy may be reused by a new one.
        if (!fresh && !(it->second.Handle == handle)) it->second = Seen{handle, now};
    };
    for (const Enemy* e : world.FindAll<Enemy>()) note(e->Object());
    for (const EnemyMiniBoss* b : world.FindAll<EnemyMiniBoss>()) note(b->Object());
}

void FeelRecorder::TakeSample(Engine& engine, int second, int inView) {
    World& world = engine.GetWorld();
    int pickups = 0;
    const int layer = engine.Layers().IndexOf("Pickup");
    // A negative index means there is no such layer; the sample then reports zero pickups.
    if (layer >= 0) {
        const Rect view = ViewOf(world);
        for (const GameObject* root : world.Roots()) pickups += CountInView(*root, layer, view);
    }
    mRuns.back().Samples.push_back(FeelSeries::Sample{second, EnemyGenerator::EnemyCount.Value(), inView, pickups,
                                                      Global::Level.Value(), Global::HP.Value()});
    // Entries of dead enemies are dropped here, once per sample, so the map does not grow for the
    // whole run.
    for (auto it = mFirstInView.begin(); it != mFirstInView.end();)
        it = it->second.Handle.IsAlive() ? std::next(it) : mFirstInView.erase(it);
}

void FeelRecorder::CountKills(int kills, float now) {
    std::vector<int>& perMinute = mRuns.back().KillsPerMinute;
    // The list index is the minute: 59.9 falls in entry 0 and 60.0 in entry 1. Growing the list on
    // every frame, kills or not, leaves quiet minutes as zeros instead of gaps.
    const auto minute = static_cast<std::size_t>(now / 60.0f);
    if (perMinute.size() <= minute) perMinute.resize(minute + 1, 0);
    // `kills` is the run's running total, so only the growth is added: 7 and then 10 adds 3.
    perMinute[minute] += kills - mKillsCounted;
    mKillsCounted = kills;
}

void FeelRecorder::CountLevelUps(float now) {
    const int level = Global::Level.Value();
    // Two levels gained within one frame give two entries with the same time. If the level drops,
    // nothing is listed and the baseline follows it down.
    for (; mLastLevel < level; ++mLastLevel) mRuns.back().LevelUps.push_back(now);
    mLastLevel = level;
}

std::string FeelRecorder::Json() const {
    JsonValue out = JsonValue::array();
    for (const FeelSeries& run : mRuns) {
        // Samples are written as parallel columns: the same index in each of the first six arrays
        // belongs to one sample.
        JsonValue second = JsonValue::array(), alive = JsonValue::array(), enemies = JsonValue::array(), pickups = JsonValue::array(),
             level = JsonValue::array(), hp = JsonValue::array(), ups = JsonValue::array();
        for (const FeelSeries::Sample& s : run.Samples) {
            second.push_back(s.Second);
            alive.push_back(s.EnemiesAlive);
            enemies.push_back(s.EnemiesInView);
            pickups.push_back(s.PickupsInView);
            level.push_back(s.Level);
            hp.push_back(s.HP);
        }
        for (float t : run.LevelUps) ups.push_back(Rounded(t));
        JsonValue r{{"second", std::move(second)},      {"enemies_alive", std::move(alive)},
               {"enemies_in_view", std::move(enemies)}, {"pickups_in_view", std::move(pickups)},
               {"level", std::move(level)},        {"hp", std::move(hp)},
               {"level_ups", std::move(ups)},      {"kills_per_minute", run.KillsPerMinute},
               {"touches", run.Touches}};
        // A default JsonValue is null, which tells "nothing touched" from a gap of 0; the outcome
        // and end of an unfinished run are null likewise.
        r["min_seconds_view_to_touch"] = run.MinSecondsViewToTouch < 0 ? JsonValue() : JsonValue(Rounded(run.MinSecondsViewToTouch));
        r["outcome"] = run.Outcome.empty() ? JsonValue() : JsonValue(run.Outcome);
        r["end_second"] = run.Outcome.empty() ? JsonValue() : JsonValue(Rounded(run.EndSecond));
        out.push_back(std::move(r));
    }
    return out.dump();
}

}  // namespace Brackenholt
