// The physics layer against raw Box2D on the same workloads, in one program. Both variants
// run in lock-step, frame by frame and taking turns at going first, so that a busy machine
// slows them alike and the ratio holds. Each reports milliseconds per frame; the summary at
// the end prints ours / raw.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/WorldAccess.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {
namespace {

constexpr float kStep = 1.0f / 60.0f;
// Both iteration counts go to b2World::Step on the raw side only. PhysicsWorld::Step is given just
// the time step, so the ratio compares like with like only while its own solver settings match
// these.
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

struct FrameStats {
    double Median = 0;
    double P95 = 0;
};

// Takes the samples by value because it sorts them; the caller's list keeps its frame order. No
// samples give zeros.
FrameStats Summarise(std::vector<double> ms) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        // Nearest rank, counted from one and then shifted to an index: 600 samples at 0.5 give
        // ceil(300) - 1 = 299.
        auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(ms.size()))) - 1;
        return ms[std::min(i, ms.size() - 1)];
    };
    return {at(0.5), at(0.95)};
}

/// Milliseconds per frame of one workload on both variants.
struct Comparison {
    std::vector<double> Raw, Ours;
};

// Results by workload name, for the ratio table printed after the run.
std::map<std::string, std::pair<FrameStats, FrameStats>>& Results() {
    // Built on first use and shared by Report, which fills it, and PrintRatios, which reads it. In
    // each pair the first entry is raw and the second ours; swapping them would turn the printed
    // ratios upside down.
    static std::map<std::string, std::pair<FrameStats, FrameStats>> results;
    return results;
}

void Report(benchmark::State& state, const std::string& name, const Comparison& c) {
    FrameStats raw = Summarise(c.Raw), ours = Summarise(c.Ours);
    // A second report under the same name replaces the first, so the table shows the last run of a
    // workload.
    Results()[name] = {raw, ours};
    state.counters[name + "_raw_median_ms"] = raw.Median;
    state.counters[name + "_ours_median_ms"] = ours.Median;
    state.counters[name + "_raw_p95_ms"] = raw.P95;
    state.counters[name + "_ours_p95_ms"] = ours.P95;
}

/// Runs `f` and returns its milliseconds.
template <class F>
double Timed(F&& f) {
    auto start = Clock::now();
    f();
    return MillisecondsSince(start);
}

// ---------------------------------------------------------------------------------------
// Horde: N dynamic circles pushing toward a point that circles the origin.

constexpr int kHordeWarmUp = 60;
constexpr int kHordeMeasured = 600;
constexpr float kHordeRadius = 0.4f;
// Both sides get the same material: friction changes how hard the crowd is to solve.
constexpr float kHordeFriction = 0.4f;
constexpr float kHordeDensity = 1.0f;

// The fixed seed gives both variants the same crowd for the same n, spread over a 60 by 60 square.
// Starting circles may overlap; the warm-up frames give the solver time to push them apart.
std::vector<Vec2> HordeStart(int n) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> coord(-30.0f, 30.0f);
    std::vector<Vec2> out(static_cast<std::size_t>(n));
    for (Vec2& p : out) {
        p.x = coord(rng);
        p.y = coord(rng);
    }
    return out;
}

Vec2 HordeTarget(int frame) {
    // The angle per second is speed over radius, 5 / 8, so the target moves at 5 units a second:
    // frame 60 lies at 0.625 radians. The crowd walks at 2 and never settles on it.
    float angle = 5.0f / 8.0f * kStep * static_cast<float>(frame);
    return {8 * std::cos(angle), 8 * std::sin(angle)};
}

Vec2 Toward(Vec2 from, Vec2 to, float speed) { return (to - from).Normalized() * speed; }

// The crowd written directly on Box2D, the baseline for HordeOurs. Start positions, radius,
// material, fixed rotation and the steering rule have to stay equal in both classes, or the ratio
// measures different work.
class HordeRaw {
public:
    explicit HordeRaw(int n) {
        b2CircleShape circle;
        circle.m_radius = kHordeRadius;
        for (Vec2 p : HordeStart(n)) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(p.x, p.y);
            def.fixedRotation = true;
            def.allowSleep = false;
            b2Body* b = mWorld.CreateBody(&def);
            b2FixtureDef fixture;
            // CreateFixture clones the shape, so one local circle serves every body and may go out
            // of scope afterwards.
            fixture.shape = &circle;
            fixture.density = kHordeDensity;
            fixture.friction = kHordeFriction;
            b->CreateFixture(&fixture);
            mBodies.push_back(b);
        }
    }

    // Sets every velocity afresh before the step, so whatever the collisions did to it in the last
    // frame is overwritten and the crowd keeps pressing inward.
    void Frame(int f) {
        Vec2 target = HordeTarget(f);
        for (b2Body* b : mBodies) {
            const b2Vec2& p = b->GetPosition();
            Vec2 v = Toward({p.x, p.y}, target, 2);
            b->SetLinearVelocity(b2Vec2(v.x, v.y));
        }
        mWorld.Step(kStep, kVelocityIterations, kPositionIterations);
    }

private:
    b2World mWorld{b2Vec2(0, 0)};
    std::vector<b2Body*> mBodies;
};

// The same crowd as engine objects. Its frame reads positions through the GameObject and writes
// velocities through the Rigidbody2D, so the cost of going through the components is part of what
// is timed.
class HordeOurs {
public:
    explicit HordeOurs(int n) {
        for (Vec2 p : HordeStart(n)) {
            GameObject* o = mEngine.GetWorld().CreateObject("enemy");
            o->SetLocalPosition(p);
            auto* circle = o->AddComponent<CircleCollider2D>();
            circle->SetRadius(kHordeRadius);
            circle->SetFriction(kHordeFriction);
            circle->SetDensity(kHordeDensity);
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->SetFixedRotation(true);
            mBodies.push_back(rb);
        }
    }

    void Frame(int f) {
        Vec2 target = HordeTarget(f);
        for (Rigidbody2D* rb : mBodies) rb->SetVelocity(Toward(rb->Object().Position().XY(), target, 2));
        mPhysics.Step(kStep);
    }

private:
    Engine mEngine;
    // Declared after mEngine because members are initialised in order and Install needs a finished
    // engine. It also runs before the constructor's body creates the first object.
    PhysicsWorld& mPhysics = PhysicsWorld::Install(mEngine);
    std::vector<Rigidbody2D*> mBodies;
};

// Runs both crowds for 660 frames on the same frame numbers, so their targets agree, and records
// the last 600. Even frames time raw first, odd frames ours.
void Horde(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        HordeRaw raw(n);
        HordeOurs ours(n);
        Comparison c;
        for (int f = 0; f < kHordeWarmUp + kHordeMeasured; ++f) {
            double r = 0, o = 0;
            if (f % 2 == 0) {
                r = Timed([&] { raw.Frame(f); });
                o = Timed([&] { ours.Frame(f); });
            } else {
                o = Timed([&] { ours.Frame(f); });
                r = Timed([&] { raw.Frame(f); });
            }
            // Warm-up frames still ran on both sides above; only their times are dropped.
            if (f < kHordeWarmUp) continue;
            c.Raw.push_back(r);
            c.Ours.push_back(o);
        }
        Report(state, "horde/" + std::to_string(n), c);
    }
}

// ---------------------------------------------------------------------------------------
// Flood: static circle triggers rain on the field; a collector on a circle picks them up.

constexpr int kFloodSpawnFrames = 1000;
constexpr int kFloodSteadyFrames = 200;
// Over 1000 spawning frames this makes 10,000 pickups, less those collected on the way.
constexpr int kFloodPerFrame = 10;
constexpr float kPickupRadius = 0.3f;
constexpr float kCollectorRadius = 1.0f;
constexpr float kFlySpeed = 10.0f;
// Must stay larger than one frame's flight, 10 / 60 = 0.167 units. A pickup that still moves is
// then at least 0.5 away, so it cannot overshoot the collector and its direction is never that of
// a zero vector.
constexpr float kRemoveWithin = 0.5f;

/// Where the pickups appear: a and b uniform integers 3..19, each sign drawn too.
class FloodSpawner {
public:
    Vec2 Next() {
        // Cells are drawn before signs, in a fixed order. Each variant owns a spawner with the
        // same seed, so both get the same sequence as long as they call Next equally often.
        float a = static_cast<float>(mCell(mRng)), b = static_cast<float>(mCell(mRng));
        float s = mSign(mRng) ? 1.0f : -1.0f, t = mSign(mRng) ? 1.0f : -1.0f;
        return {a * s, b * t};
    }

private:
    std::mt19937 mRng{777};
    std::uniform_int_distribution<int> mCell{3, 19};
    std::bernoulli_distribution mSign{0.5};
};

Vec2 CollectorAt(int frame) {
    // Again speed over radius, here 5 / 10, so the collector moves at 5 units a second. Pickups
    // fly at 10 and therefore catch up with it.
    float angle = 5.0f / 10.0f * kStep * static_cast<float>(frame);
    return {10 * std::cos(angle), 10 * std::sin(angle)};
}

/// Raw Box2D: a pickup's body carries this in its user data.
struct RawPickup {
    b2Body* Body = nullptr;
    bool Flying = false;
};

// Only collects the touched pickups. Box2D calls BeginContact inside Step, while the world is
// locked against changes, so FloodRaw::Frame acts on the list after the step. The collector's user
// data stays zero, which keeps it out of the list.
class RawTouches final : public b2ContactListener {
public:
    std::vector<RawPickup*> Touched;
    void BeginContact(b2Contact* c) override {
        for (b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()})
            if (auto* p = reinterpret_cast<RawPickup*>(f->GetBody()->GetUserData().pointer)) Touched.push_back(p);
    }
};

// The pickup field written directly on Box2D. Within a frame it spawns, moves the collector, moves
// the flying pickups, steps, and then turns new touches into flights; a pickup touched in one
// frame thus first moves in the next. FloodOurs follows the same order.
class FloodRaw {
public:
    FloodRaw() {
        mWorld.SetContactListener(&mTouches);
        b2BodyDef def;
        def.type = b2_dynamicBody;  // sensor contacts need a dynamic body
        def.allowSleep = false;
        mCollector = mWorld.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = kCollectorRadius;
        b2FixtureDef fix;
        fix.shape = &circle;
        fix.isSensor = true;
        fix.filter.categoryBits = kCollectorBit;
        fix.filter.maskBits = kPickupBit;
        mCollector->CreateFixture(&fix);
        mPickupCircle.m_radius = kPickupRadius;
        // Points into this object, and every later Spawn reads it again, so a FloodRaw must stay
        // where it was built.
        mPickupFixture.shape = &mPickupCircle;
        mPickupFixture.isSensor = true;
        mPickupFixture.filter.categoryBits = kPickupBit;
        mPickupFixture.filter.maskBits = kCollectorBit;
    }

    /// Returns the milliseconds spent outside the physics layer (none here).
    double Frame(int f, bool spawning) {
        if (spawning)
            for (int i = 0; i < kFloodPerFrame; ++i) Spawn(mSpawner.Next());
        Vec2 c = CollectorAt(f);
        mCollector->SetTransform(b2Vec2(c.x, c.y), 0);
        // Removal moves the last entry into the gap and leaves i alone, so the moved entry still
        // gets its turn in this frame. The order of the list doesn't matter.
        for (std::size_t i = 0; i < mFlying.size();) {
            if (Fly(*mFlying[i], c)) {
                ++i;
                continue;
            }
            mFlying[i] = mFlying.back();
            mFlying.pop_back();
        }
        mWorld.Step(kStep, kVelocityIterations, kPositionIterations);
        for (RawPickup* p : mTouches.Touched) {
            // A pickup may be reported again while flying, and must not enter the list twice: it
            // would move twice a frame and be used after its body is destroyed.
            if (p->Flying || !p->Body) continue;
            p->Flying = true;
            mFlying.push_back(p);
        }
        mTouches.Touched.clear();
        return 0;
    }

    int Collected() const { return mCollected; }

private:
    static constexpr std::uint16_t kPickupBit = 0x2, kCollectorBit = 0x4;

    void Spawn(Vec2 p) {
        auto pickup = std::make_unique<RawPickup>();
        // The type stays at the default, static, so a pickup moves only when Fly sets its
        // transform.
        b2BodyDef def;
        def.position.Set(p.x, p.y);
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(pickup.get());
        pickup->Body = mWorld.CreateBody(&def);
        pickup->Body->CreateFixture(&mPickupFixture);
        // The list owns the pickups until the whole run ends, even collected ones. Each lives on
        // the heap, so the address in the body's user data holds when the list grows.
        mPickups.push_back(std::move(pickup));
    }

    /// Moves a flying pickup; false when it arrived and was removed.
    bool Fly(RawPickup& p, Vec2 collector) {
        const b2Vec2& at = p.Body->GetPosition();
        Vec2 d = collector - Vec2(at.x, at.y);
        // Tested before moving. A touch starts at about 1.0 + 0.3 = 1.3 units; against a collector
        // standing still, five moves of 0.167 bring that to 0.47 and the sixth call removes the
        // pickup.
        if (d.Length() < kRemoveWithin) {
            mWorld.DestroyBody(p.Body);
            p.Body = nullptr;
            ++mCollected;
            return false;
        }
        Vec2 next = Vec2(at.x, at.y) + d.Normalized() * (kFlySpeed * kStep);
        p.Body->SetTransform(b2Vec2(next.x, next.y), 0);
        return true;
    }

    b2World mWorld{b2Vec2(0, 0)};
    RawTouches mTouches;
    b2Body* mCollector = nullptr;
    b2CircleShape mPickupCircle;
    b2FixtureDef mPickupFixture;
    FloodSpawner mSpawner;
    std::vector<std::unique_ptr<RawPickup>> mPickups;
    std::vector<RawPickup*> mFlying;
    int mCollected = 0;
};

/// Ours: a pickup is an object with a trigger that starts flying when it is touched.
struct FloodPickup : Component {
    // Borrowed from FloodOurs; Spawn has to set it before a step can report a touch.
    std::vector<FloodPickup*>* FlyingList = nullptr;
    bool Flying = false;
    void OnTriggerEnter2D(Collider2D&) override {
        if (Flying) return;
        Flying = true;
        FlyingList->push_back(this);
    }
};

// The same field built from engine objects and layers. Touches reach FloodPickup, which enters
// itself in mFlying; the next frame moves it from there. Frame and Fly mirror FloodRaw, so a
// change to the rules belongs in both.
class FloodOurs {
public:
    FloodOurs() {
        LayerTable& layers = mEngine.Layers();
        mPickupLayer = layers.Add("Pickup");
        int collectorLayer = layers.Add("Collector");
        layers.SetMeets(mPickupLayer, collectorLayer, true);
        mCollector = mWorld.CreateObject("collector");
        mCollector->SetLayer(collectorLayer);
        mCollector->AddComponent<Rigidbody2D>();
        auto* area = mCollector->AddComponent<CircleCollider2D>();
        area->SetRadius(kCollectorRadius);
        area->SetIsTrigger(true);
    }

    /// Returns the milliseconds spent outside the physics layer: removing the destroyed
    /// objects from the scene at the end of the frame.
    double Frame(int f, bool spawning) {
        if (spawning)
            for (int i = 0; i < kFloodPerFrame; ++i) Spawn(mSpawner.Next());
        Vec2 c = CollectorAt(f);
        mCollector->SetPosition(c);
        for (std::size_t i = 0; i < mFlying.size();) {
            if (Fly(mFlying[i]->Object(), c)) {
                ++i;
                continue;
            }
            // The entry leaves the list here, before the flush at the end of the frame removes the
            // destroyed object, so no pointer to it is left in the list.
            mFlying[i] = mFlying.back();
            mFlying.pop_back();
        }
        mPhysics.Step(kStep);
        return Timed([&] { WorldAccess::FlushDestroyed(mWorld); });
    }

    int Collected() const { return mCollected; }

private:
    void Spawn(Vec2 p) {
        GameObject* o = mWorld.CreateObject("pickup");
        o->SetLayer(mPickupLayer);
        o->SetLocalPosition(p);
        auto* c = o->AddComponent<CircleCollider2D>();
        c->SetRadius(kPickupRadius);
        c->SetIsTrigger(true);
        o->AddComponent<FloodPickup>()->FlyingList = &mFlying;
    }

    bool Fly(GameObject& o, Vec2 collector) {
        Vec2 at = o.Position().XY();
        Vec2 d = collector - at;
        if (d.Length() < kRemoveWithin) {
            // Marks the object only; FlushDestroyed removes it from the scene later in the same
            // frame.
            o.Destroy();
            ++mCollected;
            return false;
        }
        o.SetPosition(at + d.Normalized() * (kFlySpeed * kStep));
        return true;
    }

    Engine mEngine;
    // Needs mEngine above it, as does mPhysics; the constructor relies on all three.
    World& mWorld = mEngine.GetWorld();
    PhysicsWorld& mPhysics = PhysicsWorld::Install(mEngine);
    GameObject* mCollector = nullptr;
    int mPickupLayer = 0;
    FloodSpawner mSpawner;
    std::vector<FloodPickup*> mFlying;
    int mCollected = 0;
};

// Runs both fields for 1200 frames and splits the times by phase: full load while pickups still
// rain, then a steady field. The collected counts are reported so that one can see whether both
// sides did the same work.
void Flood(benchmark::State& state) {
    for (auto _ : state) {
        FloodRaw raw;
        FloodOurs ours;
        Comparison spawning, steady, spawningPhysics, steadyPhysics;
        for (int f = 0; f < kFloodSpawnFrames + kFloodSteadyFrames; ++f) {
            bool spawn = f < kFloodSpawnFrames;
            double r = 0, o = 0, flush = 0;
            // The flush is timed inside the frame, so o contains it and flush tells how much of o
            // it was.
            auto runOurs = [&] { o = Timed([&] { flush = ours.Frame(f, spawn); }); };
            auto runRaw = [&] { r = Timed([&] { raw.Frame(f, spawn); }); };
            if (f % 2 == 0) {
                runRaw();
                runOurs();
            } else {
                runOurs();
                runRaw();
            }
            // Of the spawning phase only frames 900 to 999 count, when the field is nearly full;
            // the steady phase gives all 200 of its frames.
            if (spawn && f < kFloodSpawnFrames - 100) continue;
            Comparison& whole = spawn ? spawning : steady;
            Comparison& physics = spawn ? spawningPhysics : steadyPhysics;
            whole.Raw.push_back(r);
            whole.Ours.push_back(o);
            physics.Raw.push_back(r);
            // Takes the scene's removal time out of ours. Raw has no such part, so its time goes
            // in unchanged.
            physics.Ours.push_back(o - flush);
        }
        Report(state, "flood-spawning", spawning);
        Report(state, "flood-steady", steady);
        Report(state, "flood-spawning-noflush", spawningPhysics);
        Report(state, "flood-steady-noflush", steadyPhysics);
        state.counters["collected_raw"] = raw.Collected();
        state.counters["collected_ours"] = ours.Collected();
    }
}

// Prints one row per workload, ours divided by raw: 1.0 means equal and 1.25 a quarter slower. The
// map sorts names as text, so horde/1000 comes before horde/500.
void PrintRatios() {
    std::printf("\n%-24s %11s %11s %11s %11s %9s %9s\n", "workload (ms per frame)", "raw median", "ours median",
                "raw p95", "ours p95", "median x", "p95 x");
    for (auto& [name, stats] : Results()) {
        const FrameStats& raw = stats.first;
        const FrameStats& ours = stats.second;
        std::printf("%-24s %11.4f %11.4f %11.4f %11.4f %9.3f %9.3f\n", name.c_str(), raw.Median, ours.Median, raw.P95,
                    ours.P95, ours.Median / raw.Median, ours.P95 / raw.P95);
    }
}

}  // namespace
}  // namespace Brackenholt

// One iteration is already a whole run with its own warm-up and hundreds of timed frames. The time
// the library shows covers both variants together with their setup; the counters hold the times
// per frame.
BENCHMARK(Brackenholt::Horde)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Brackenholt::Flood)->Iterations(1)->Unit(benchmark::kMillisecond);

// Written out in place of BENCHMARK_MAIN so that the ratio table can follow the runs that fill it.
// Arguments the library doesn't know end the program with 1 before anything is measured.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Brackenholt::PrintRatios();
    return 0;
}
