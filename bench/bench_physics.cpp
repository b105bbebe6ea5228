// The physics layer against raw Box2D on the same workloads, in one program so that the
// ratio is measured in one run. Each benchmark runs its whole workload once and reports
// milliseconds per frame; the summary at the end prints ours / raw.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {
namespace {

constexpr float kStep = 1.0f / 60.0f;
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

FrameStats Summarise(std::vector<double> ms) {
    if (ms.empty()) return {};
    std::sort(ms.begin(), ms.end());
    auto at = [&](double q) {
        auto i = static_cast<std::size_t>(std::ceil(q * static_cast<double>(ms.size()))) - 1;
        return ms[std::min(i, ms.size() - 1)];
    };
    return {at(0.5), at(0.95)};
}

// Results by benchmark name, for the ratio table printed after the run.
std::map<std::string, FrameStats>& Results() {
    static std::map<std::string, FrameStats> results;
    return results;
}

void Report(benchmark::State& state, const std::string& key, const FrameStats& s) {
    Results()[key] = s;
    std::string label = key.substr(0, key.find('/')).substr(0, key.find(':'));
    state.counters[label + "_median_ms"] = s.Median;
    state.counters[label + "_p95_ms"] = s.P95;
}

// ---------------------------------------------------------------------------------------
// Horde: N dynamic circles pushing toward a point that circles the origin.

constexpr int kHordeWarmUp = 60;
constexpr int kHordeMeasured = 600;
constexpr float kHordeRadius = 0.4f;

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
    float angle = 5.0f / 8.0f * kStep * static_cast<float>(frame);
    return {8 * std::cos(angle), 8 * std::sin(angle)};
}

Vec2 Toward(Vec2 from, Vec2 to, float speed) { return (to - from).Normalized() * speed; }

template <class Frame>
std::vector<double> RunHorde(Frame&& frame) {
    std::vector<double> ms;
    ms.reserve(kHordeMeasured);
    for (int f = 0; f < kHordeWarmUp + kHordeMeasured; ++f) {
        auto start = Clock::now();
        frame(f);
        if (f >= kHordeWarmUp) ms.push_back(MillisecondsSince(start));
    }
    return ms;
}

void HordeRaw(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        b2World world(b2Vec2(0, 0));
        std::vector<b2Body*> bodies;
        b2CircleShape circle;
        circle.m_radius = kHordeRadius;
        for (Vec2 p : HordeStart(n)) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(p.x, p.y);
            def.fixedRotation = true;
            def.allowSleep = false;
            b2Body* b = world.CreateBody(&def);
            b->CreateFixture(&circle, 1.0f);
            bodies.push_back(b);
        }
        auto ms = RunHorde([&](int f) {
            Vec2 target = HordeTarget(f);
            for (b2Body* b : bodies) {
                const b2Vec2& p = b->GetPosition();
                Vec2 v = Toward({p.x, p.y}, target, 2);
                b->SetLinearVelocity(b2Vec2(v.x, v.y));
            }
            world.Step(kStep, kVelocityIterations, kPositionIterations);
        });
        Report(state, "horde/" + std::to_string(n) + ":raw", Summarise(ms));
    }
}

void HordeOurs(benchmark::State& state) {
    int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        Engine engine;
        PhysicsWorld& physics = PhysicsWorld::Install(engine);
        std::vector<Rigidbody2D*> bodies;
        for (Vec2 p : HordeStart(n)) {
            GameObject* o = engine.GetWorld().CreateObject("enemy");
            o->SetLocalPosition(p);
            o->AddComponent<CircleCollider2D>()->SetRadius(kHordeRadius);
            auto* rb = o->AddComponent<Rigidbody2D>();
            rb->SetFixedRotation(true);
            bodies.push_back(rb);
        }
        auto ms = RunHorde([&](int f) {
            Vec2 target = HordeTarget(f);
            for (Rigidbody2D* rb : bodies) rb->SetVelocity(Toward(rb->Object().Position().XY(), target, 2));
            physics.Step(kStep);
        });
        Report(state, "horde/" + std::to_string(n) + ":ours", Summarise(ms));
    }
}

// ---------------------------------------------------------------------------------------
// Flood: static circle triggers rain on the field; a collector on a circle picks them up.

constexpr int kFloodSpawnFrames = 1000;
constexpr int kFloodSteadyFrames = 200;
constexpr int kFloodPerFrame = 10;
constexpr float kPickupRadius = 0.3f;
constexpr float kCollectorRadius = 1.0f;
constexpr float kFlySpeed = 10.0f;
constexpr float kRemoveWithin = 0.5f;

/// Where the pickups appear: a and b uniform integers 3..19, each sign drawn too.
class FloodSpawner {
public:
    Vec2 Next() {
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
    float angle = 5.0f / 10.0f * kStep * static_cast<float>(frame);
    return {10 * std::cos(angle), 10 * std::sin(angle)};
}

struct FloodResult {
    std::vector<double> Spawning;  // the last 100 spawning frames
    std::vector<double> Steady;
    std::vector<double> SpawningPhysics, SteadyPhysics;  // the same without the scene's flush
    int Collected = 0;
};

/// `frame` does the frame's work and returns what that took outside the physics layer
/// (removing destroyed objects from the scene), so that both costs can be reported.
template <class Frame>
FloodResult RunFlood(Frame&& frame) {
    FloodResult r;
    for (int f = 0; f < kFloodSpawnFrames + kFloodSteadyFrames; ++f) {
        bool spawning = f < kFloodSpawnFrames;
        auto start = Clock::now();
        double outside = frame(f, spawning);
        double ms = MillisecondsSince(start);
        if (spawning && f >= kFloodSpawnFrames - 100) {
            r.Spawning.push_back(ms);
            r.SpawningPhysics.push_back(ms - outside);
        }
        if (!spawning) {
            r.Steady.push_back(ms);
            r.SteadyPhysics.push_back(ms - outside);
        }
    }
    return r;
}

void ReportFlood(benchmark::State& state, const char* who, const FloodResult& r) {
    Report(state, std::string("flood-spawning:") + who, Summarise(r.Spawning));
    Report(state, std::string("flood-steady:") + who, Summarise(r.Steady));
    Report(state, std::string("flood-spawning-noflush:") + who, Summarise(r.SpawningPhysics));
    Report(state, std::string("flood-steady-noflush:") + who, Summarise(r.SteadyPhysics));
    state.counters["collected"] = r.Collected;
}

/// Raw Box2D: a pickup's body carries this in its user data.
struct RawPickup {
    b2Body* Body = nullptr;
    bool Flying = false;
};

class RawTouches final : public b2ContactListener {
public:
    std::vector<RawPickup*> Touched;
    void BeginContact(b2Contact* c) override {
        for (b2Fixture* f : {c->GetFixtureA(), c->GetFixtureB()})
            if (auto* p = reinterpret_cast<RawPickup*>(f->GetBody()->GetUserData().pointer)) Touched.push_back(p);
    }
};

void FloodRaw(benchmark::State& state) {
    for (auto _ : state) {
        b2World world(b2Vec2(0, 0));
        RawTouches touches;
        world.SetContactListener(&touches);
        constexpr std::uint16_t kPickupBit = 0x2, kCollectorBit = 0x4;

        b2BodyDef cdef;
        cdef.type = b2_dynamicBody;  // sensor contacts need a dynamic body
        cdef.allowSleep = false;
        b2Body* collector = world.CreateBody(&cdef);
        b2CircleShape ccircle;
        ccircle.m_radius = kCollectorRadius;
        b2FixtureDef cfix;
        cfix.shape = &ccircle;
        cfix.isSensor = true;
        cfix.filter.categoryBits = kCollectorBit;
        cfix.filter.maskBits = kPickupBit;
        collector->CreateFixture(&cfix);

        FloodSpawner spawner;
        std::vector<RawPickup*> flying;
        b2CircleShape pcircle;
        pcircle.m_radius = kPickupRadius;
        b2FixtureDef pfix;
        pfix.shape = &pcircle;
        pfix.isSensor = true;
        pfix.filter.categoryBits = kPickupBit;
        pfix.filter.maskBits = kCollectorBit;
        std::vector<std::unique_ptr<RawPickup>> pickups;

        auto result = RunFlood([&](int f, bool spawning) {
            if (spawning) {
                for (int i = 0; i < kFloodPerFrame; ++i) {
                    Vec2 p = spawner.Next();
                    auto pickup = std::make_unique<RawPickup>();
                    b2BodyDef def;
                    def.position.Set(p.x, p.y);
                    def.userData.pointer = reinterpret_cast<std::uintptr_t>(pickup.get());
                    pickup->Body = world.CreateBody(&def);
                    pickup->Body->CreateFixture(&pfix);
                    pickups.push_back(std::move(pickup));
                }
            }
            Vec2 c = CollectorAt(f);
            collector->SetTransform(b2Vec2(c.x, c.y), 0);
            for (std::size_t i = 0; i < flying.size();) {
                RawPickup* p = flying[i];
                const b2Vec2& at = p->Body->GetPosition();
                Vec2 d = c - Vec2(at.x, at.y);
                if (d.Length() < kRemoveWithin) {
                    world.DestroyBody(p->Body);
                    p->Body = nullptr;
                    flying[i] = flying.back();
                    flying.pop_back();
                    continue;
                }
                Vec2 next = Vec2(at.x, at.y) + d.Normalized() * (kFlySpeed * kStep);
                p->Body->SetTransform(b2Vec2(next.x, next.y), 0);
                ++i;
            }
            world.Step(kStep, kVelocityIterations, kPositionIterations);
            for (RawPickup* p : touches.Touched) {
                if (p->Flying || !p->Body) continue;
                p->Flying = true;
                flying.push_back(p);
            }
            touches.Touched.clear();
            return 0.0;
        });
        for (auto& p : pickups) result.Collected += p->Body ? 0 : 1;
        ReportFlood(state, "raw", result);
    }
}

/// Ours: a pickup is an object with a trigger that starts flying when it is touched.
struct FloodPickup : Component {
    std::vector<FloodPickup*>* FlyingList = nullptr;
    bool Flying = false;
    void OnTriggerEnter2D(Collider2D&) override {
        if (Flying) return;
        Flying = true;
        FlyingList->push_back(this);
    }
};

void FloodOurs(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        World& world = engine.GetWorld();
        PhysicsWorld& physics = PhysicsWorld::Install(engine);
        LayerTable& layers = engine.Layers();
        int pickupLayer = layers.Add("Pickup"), collectorLayer = layers.Add("Collector");
        layers.SetMeets(pickupLayer, collectorLayer, true);

        GameObject* collector = world.CreateObject("collector");
        collector->SetLayer(collectorLayer);
        collector->AddComponent<Rigidbody2D>();
        auto* area = collector->AddComponent<CircleCollider2D>();
        area->SetRadius(kCollectorRadius);
        area->SetIsTrigger(true);

        FloodSpawner spawner;
        std::vector<FloodPickup*> flying;
        int collected = 0;
        auto result = RunFlood([&](int f, bool spawning) {
            if (spawning) {
                for (int i = 0; i < kFloodPerFrame; ++i) {
                    GameObject* o = world.CreateObject("pickup");
                    o->SetLayer(pickupLayer);
                    o->SetLocalPosition(spawner.Next());
                    auto* c = o->AddComponent<CircleCollider2D>();
                    c->SetRadius(kPickupRadius);
                    c->SetIsTrigger(true);
                    o->AddComponent<FloodPickup>()->FlyingList = &flying;
                }
            }
            Vec2 c = CollectorAt(f);
            collector->SetPosition(c);
            for (std::size_t i = 0; i < flying.size();) {
                GameObject& o = flying[i]->Object();
                Vec2 at = o.Position().XY();
                Vec2 d = c - at;
                if (d.Length() < kRemoveWithin) {
                    o.Destroy();
                    ++collected;
                    flying[i] = flying.back();
                    flying.pop_back();
                    continue;
                }
                o.SetPosition(at + d.Normalized() * (kFlySpeed * kStep));
                ++i;
            }
            physics.Step(kStep);
            auto flush = Clock::now();
            world.FlushDestroyed();
            return MillisecondsSince(flush);
        });
        result.Collected = collected;
        ReportFlood(state, "ours", result);
    }
}

void PrintRatios() {
    auto& r = Results();
    std::printf("\n%-22s %12s %12s %12s %12s %9s %9s\n", "workload", "raw median", "ours median", "raw p95",
                "ours p95", "median x", "p95 x");
    for (auto& [key, raw] : r) {
        if (key.size() < 4 || key.compare(key.size() - 4, 4, ":raw") != 0) continue;
        std::string name = key.substr(0, key.size() - 4);
        auto ours = r.find(name + ":ours");
        if (ours == r.end()) continue;
        std::printf("%-22s %12.4f %12.4f %12.4f %12.4f %9.3f %9.3f\n", name.c_str(), raw.Median, ours->second.Median,
                    raw.P95, ours->second.P95, ours->second.Median / raw.Median, ours->second.P95 / raw.P95);
    }
}

}  // namespace
}  // namespace Brackenholt

BENCHMARK(Brackenholt::HordeRaw)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Brackenholt::HordeOurs)->Arg(500)->Arg(1000)->Arg(2000)->Arg(5000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Brackenholt::FloodRaw)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(Brackenholt::FloodOurs)->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Brackenholt::PrintRatios();
    return 0;
}
