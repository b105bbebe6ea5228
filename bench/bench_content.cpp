// Loading a data file: its time should grow with the file, not with its square (a search of
// every earlier object per visit once made ten times the waves cost a hundred times as long).
// The complexity fit below shows which it is.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/content/ContentLoader.h"
#include "platform/content/DataKindRegistry.h"
#include "platform/core/Engine.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;

struct BenchWaves {
    static constexpr const char* AssetTypeName = "BenchWaves";
    std::vector<float> Every;
};

BenchWaves ParseBenchWaves(const ContentNode& root) {
    BenchWaves w;
    for (const ContentNode& n : root.GetList("Waves")) w.Every.push_back(n.GetFloat("Every", 1) + n.GetInt("Seconds"));
    return w;
}

void BM_LoadWaveScript(benchmark::State& state) {
    const fs::path dir = fs::temp_directory_path() / ("brackenholt-bench-content-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "data/BenchWaves");
    std::ofstream(dir / "layers.json") << R"({"layers": ["Default"], "meets": []})";
    std::string text = R"({"Waves": [)";
    for (int64_t i = 0; i < state.range(0); ++i) text += std::string(i ? "," : "") + R"({"Every": 2, "Seconds": 3})";
    std::ofstream(dir / "data/BenchWaves/Big.json") << text << "]}";

    for (auto _ : state) {
        Engine engine;
        engine.SetContentDir(dir.string());
        ContentLoader loader;
        loader.AddDataKind("BenchWaves", DataKindRegistry::ParserFor<BenchWaves>(&ParseBenchWaves));
        const ContentLoadResult result = loader.LoadAll(engine);
        if (!result.Error.empty()) {
            state.SkipWithError(result.Error.c_str());
            break;
        }
    }
    state.SetComplexityN(state.range(0));
    fs::remove_all(dir);
}
BENCHMARK(BM_LoadWaveScript)->Arg(10000)->Arg(30000)->Arg(100000)->Complexity()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Brackenholt

BENCHMARK_MAIN();
