// The engine core's hot paths: a frame of many updated objects, many running lerps,
// notifying subscribers, and finding objects by component type.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObservableValue.h"
#include "platform/core/Signal.h"

namespace Brackenholt {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Ticker : Component {
    int Ticks = 0;
    void Update() override { ++Ticks; }
};
struct Wanted : Component {
    int Visits = 0;
};
struct Unwanted : Component {};

void BM_FrameWithUpdatedObjects(benchmark::State& state) {
    Engine engine;
    auto count = static_cast<int>(state.range(0));
    for (int i = 0; i < count; ++i) engine.GetWorld().CreateObject("o")->AddComponent<Ticker>();
    engine.RunFrame(kFrame);  // the start calls
    for (auto _ : state) engine.RunFrame(kFrame);
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithUpdatedObjects)->Arg(10000);

void BM_FrameWithRunningLerps(benchmark::State& state) {
    Engine engine;
    auto count = static_cast<int>(state.range(0));
    std::vector<float> values(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        float* slot = &values[static_cast<std::size_t>(i)];
        // Long enough never to end while measured.
        engine.Scheduler().Start(Actions::Lerp(0, 1, 1e9f, [slot](float v) { *slot = v; }));
    }
    for (auto _ : state) engine.RunFrame(kFrame);
    benchmark::DoNotOptimize(values.data());
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_FrameWithRunningLerps)->Arg(10000);

void BM_ObservableAssignment(benchmark::State& state) {
    ObservableValue<int> value(0);
    int sum = 0;
    for (int i = 0; i < state.range(0); ++i) value.Register([&sum](int v) { sum += v; });
    int next = 0;
    for (auto _ : state) value = ++next;
    benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_ObservableAssignment)->Arg(10);

// Many listeners of one signal ending one after another, as when every pickup bound to a
// shared signal is collected in the same frame.
void BM_CancelManyListeners(benchmark::State& state) {
    auto count = static_cast<std::size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Signal<> signal;
        std::vector<Subscription> subs;
        subs.reserve(count);
        for (std::size_t i = 0; i < count; ++i) subs.push_back(signal.Subscribe([] {}));
        state.ResumeTiming();
        for (Subscription& s : subs) s.Cancel();
        benchmark::DoNotOptimize(signal.SubscriberCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(count));
}
BENCHMARK(BM_CancelManyListeners)->Arg(100)->Arg(10000);

// 100 of 10,000 objects carry the wanted component; the others carry another one.
void BM_FindByTypeAmongMany(benchmark::State& state) {
    Engine engine;
    World& world = engine.GetWorld();
    for (int i = 0; i < 10000; ++i) {
        GameObject* o = world.CreateObject("o");
        if (i % 100 == 0) o->AddComponent<Wanted>();
        else o->AddComponent<Unwanted>();
    }
    for (auto _ : state) {
        for (Wanted* w : world.FindAll<Wanted>()) ++w->Visits;
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_FindByTypeAmongMany);

// What the index saves: asking each of the 10,000 objects for the component.
void BM_ScanEveryObjectForType(benchmark::State& state) {
    Engine engine;
    std::vector<GameObject*> objects;
    for (int i = 0; i < 10000; ++i) {
        GameObject* o = engine.GetWorld().CreateObject("o");
        if (i % 100 == 0) o->AddComponent<Wanted>();
        else o->AddComponent<Unwanted>();
        objects.push_back(o);
    }
    for (auto _ : state) {
        for (GameObject* o : objects)
            if (Wanted* w = o->GetComponent<Wanted>()) ++w->Visits;
    }
}
BENCHMARK(BM_ScanEveryObjectForType);

// The yardstick for find-by-type: visiting 100 components already in a list.
void BM_Visit100Components(benchmark::State& state) {
    Engine engine;
    std::vector<Wanted*> list;
    for (int i = 0; i < 100; ++i) list.push_back(engine.GetWorld().CreateObject("o")->AddComponent<Wanted>());
    for (auto _ : state) {
        for (Wanted* w : list) {
            const GameObject& o = w->Object();
            if (o.ActiveInHierarchy() && !o.IsDestroyed()) ++w->Visits;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_Visit100Components);

}  // namespace
}  // namespace Brackenholt

BENCHMARK_MAIN();
