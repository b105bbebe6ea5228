// The sprites workload: N sprites of 32 × 32 from one 256 × 256 atlas, scaled ×3, each with
// its own rotation changing every frame, a colour tint and alpha blending, spread over a
// 1280 × 720 window and moving a little every frame; clear, draw, present with vsync off.
// Frames per second (median over 5 s after 1 s of warm-up) on our renderer (SpriteRenderers
// in a scene) and on raw SDL2 with one SDL_RenderGeometry call a frame, in one program.
// Without a display it runs itself again under xvfb-run.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <SDL2/SDL.h>  // the raw SDL2 side of the comparison
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/render/Renderer.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/SpriteRenderer.h"

namespace Brackenholt {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kSprite = 32;
constexpr int kAtlas = 256;
constexpr float kScale = 3;
// At 720 pixels for 10.8 units a unit is 66.67 pixels: this many art pixels a unit draw 1:1.
constexpr float kPixelsPerUnit = kHeight / 10.8f;

double Seconds(const char* variable, double fallback) {
    const char* v = std::getenv(variable);
    return v ? std::atof(v) : fallback;
}

// The atlas: 64 cells, each a disc of its own colour with a soft alpha edge.
std::string WriteAtlas() {
    static std::string dir;
    if (!dir.empty()) return dir;
    dir =
        (std::filesystem::temp_directory_path() / ("brackenholt-bench-sprites-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir + "/sheets");
    Image atlas(kAtlas, kAtlas);
    std::ostringstream sprites;
    for (int cell = 0; cell < 64; ++cell) {
        int cx = (cell % 8) * kSprite, cy = (cell / 8) * kSprite;
        for (int y = 0; y < kSprite; ++y)
            for (int x = 0; x < kSprite; ++x) {
                float dx = x - 15.5f, dy = y - 15.5f, d = std::sqrt(dx * dx + dy * dy);
                std::uint8_t* p = atlas.At(cx + x, cy + y);
                p[0] = static_cast<std::uint8_t>(64 + cell * 3);
                p[1] = static_cast<std::uint8_t>(255 - cell * 3);
                p[2] = static_cast<std::uint8_t>((x * 8) & 255);
                p[3] = static_cast<std::uint8_t>(std::clamp(16 - d, 0.0f, 1.0f) * 255);
            }
        sprites << (cell ? ", " : "") << "\"S" << cell << "\": {\"rect\": [" << cx << ", " << cy << ", 32, 32]}";
    }
    std::string error;
    if (!atlas.SavePng(dir + "/sheets/Bench.png", error)) std::fprintf(stderr, "%s\n", error.c_str());
    std::ofstream(dir + "/sheets/Bench.json") << "{\"image\": \"Bench.png\", \"pixelsPerUnit\": " << kPixelsPerUnit
                                              << ", \"sprites\": {" << sprites.str() << "}}";
    return dir;
}

// The moving sprites of both sides, from one seed.
struct Mover {
    float X, Y, Vx, Vy, Angle, Spin;
    std::uint8_t R, G, B, A;
    int Cell;
};

std::vector<Mover> MakeMovers(int count) {
    std::mt19937 rng(12345);
    std::uniform_real_distribution<float> u(0, 1);
    std::vector<Mover> out(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        Mover& m = out[static_cast<std::size_t>(i)];
        m.X = u(rng) * kWidth;
        m.Y = u(rng) * kHeight;
        m.Vx = (u(rng) - 0.5f) * 60;
        m.Vy = (u(rng) - 0.5f) * 60;
        m.Angle = u(rng) * 360;
        m.Spin = (u(rng) - 0.5f) * 180;
        m.R = static_cast<std::uint8_t>(128 + u(rng) * 127);
        m.G = static_cast<std::uint8_t>(128 + u(rng) * 127);
        m.B = static_cast<std::uint8_t>(128 + u(rng) * 127);
        m.A = static_cast<std::uint8_t>(128 + u(rng) * 127);
        m.Cell = i % 64;
    }
    return out;
}

void Move(Mover& m, float dt) {
    m.X += m.Vx * dt;
    m.Y += m.Vy * dt;
    if (m.X < 0 || m.X > kWidth) m.Vx = -m.Vx;
    if (m.Y < 0 || m.Y > kHeight) m.Vy = -m.Vy;
    m.Angle += m.Spin * dt;
}

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

// Raw SDL2: one window, one texture, one SDL_RenderGeometry call a frame.
class RawScene {
public:
    RawScene(int count, const std::string& dir) : mMovers(MakeMovers(count)) {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            mError = SDL_GetError();
            return;
        }
        // Beside ours on the virtual screen, so that neither window covers the other.
        mWindow = SDL_CreateWindow("raw", 0, 0, kWidth, kHeight, 0);
        mRenderer = mWindow ? SDL_CreateRenderer(mWindow, -1, SDL_RENDERER_ACCELERATED) : nullptr;
        SDL_Surface* surface = IMG_Load((dir + "/sheets/Bench.png").c_str());
        mTexture = mRenderer && surface ? SDL_CreateTextureFromSurface(mRenderer, surface) : nullptr;
        if (surface) SDL_FreeSurface(surface);
        if (!mTexture) {
            mError = SDL_GetError();
            return;
        }
        SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_BLEND);
        mVertices.resize(static_cast<std::size_t>(count) * 4);
        mIndices.resize(static_cast<std::size_t>(count) * 6);
        for (int i = 0; i < count; ++i) {
            const int quad[6] = {0, 1, 2, 2, 3, 0};
            for (int k = 0; k < 6; ++k) mIndices[static_cast<std::size_t>(i * 6 + k)] = i * 4 + quad[k];
        }
    }
    ~RawScene() {
        if (mTexture) SDL_DestroyTexture(mTexture);
        if (mRenderer) SDL_DestroyRenderer(mRenderer);
        if (mWindow) SDL_DestroyWindow(mWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    RawScene(const RawScene&) = delete;
    RawScene& operator=(const RawScene&) = delete;
    const std::string& Error() const { return mError; }

    void Frame() {
        const float dt = 1.0f / 60.0f, half = kSprite * kScale / 2;
        for (std::size_t i = 0; i < mMovers.size(); ++i) {
            Mover& m = mMovers[i];
            Move(m, dt);
            float c = std::cos(m.Angle * 0.0174532925f), s = std::sin(m.Angle * 0.0174532925f);
            float u0 = static_cast<float>((m.Cell % 8) * kSprite) / kAtlas;
            float v0 = static_cast<float>((m.Cell / 8) * kSprite) / kAtlas;
            float u1 = u0 + static_cast<float>(kSprite) / kAtlas, v1 = v0 + static_cast<float>(kSprite) / kAtlas;
            const float lx[4] = {-half, half, half, -half}, ly[4] = {half, half, -half, -half};
            const float us[4] = {u0, u1, u1, u0}, vs[4] = {v1, v1, v0, v0};
            for (int k = 0; k < 4; ++k) {
                SDL_Vertex& v = mVertices[i * 4 + static_cast<std::size_t>(k)];
                v.position.x = m.X + lx[k] * c + ly[k] * s;
                v.position.y = m.Y - lx[k] * s + ly[k] * c;
                v.color = SDL_Color{m.R, m.G, m.B, m.A};
                v.tex_coord.x = us[k];
                v.tex_coord.y = vs[k];
            }
        }
        SDL_SetRenderDrawColor(mRenderer, 20, 22, 26, 255);
        SDL_RenderClear(mRenderer);
        SDL_RenderGeometry(mRenderer, mTexture, mVertices.data(), static_cast<int>(mVertices.size()), mIndices.data(),
                           static_cast<int>(mIndices.size()));
        SDL_RenderPresent(mRenderer);
    }

private:
    std::vector<Mover> mMovers;
    std::string mError;
    SDL_Window* mWindow = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    SDL_Texture* mTexture = nullptr;
    std::vector<SDL_Vertex> mVertices;
    std::vector<int> mIndices;
};

// Ours: SpriteRenderers in a scene, moved through their transforms, drawn by the engine's frame.
class OurScene {
public:
    OurScene(int count, const std::string& dir, bool window = true) : mMovers(MakeMovers(count)) {
        mEngine.SetContentDir(dir);
        RendererSettings settings;
        settings.Backend = window ? RendererSettings::Kind::Window : RendererSettings::Kind::Null;
        settings.Width = kWidth;
        settings.Height = kHeight;
        settings.Vsync = false;
        auto installed = Renderer::Install(mEngine, settings);
        mRenderer = installed.Service;
        mError = installed.Error;
        if (!mRenderer || !mError.empty()) return;
        World& world = mEngine.GetWorld();
        auto* camera = world.CreateObject("Camera")->AddComponent<Camera>();
        camera->BackgroundColor = Color{20 / 255.0f, 22 / 255.0f, 26 / 255.0f, 1};
        for (const Mover& m : mMovers) {
            GameObject* o = world.CreateObject("Sprite");
            o->SetLocalScale(Vec3{kScale, kScale, 1});
            auto* r = o->AddComponent<SpriteRenderer>();
            r->Sprite = mEngine.Assets().Get<Sprite>(fmt::format("S{}", m.Cell));
            r->Color = Color{m.R / 255.0f, m.G / 255.0f, m.B / 255.0f, m.A / 255.0f};
            mObjects.push_back(o);
        }
    }
    const std::string& Error() const { return mError; }
    const FrameStats& Stats() const { return mRenderer->LastFrame(); }
    std::string Driver() const {
        auto* sdl = dynamic_cast<SdlRenderBackend*>(&mRenderer->Backend());
        return sdl ? sdl->DriverName() : "null";
    }

    void Frame() {
        const float dt = 1.0f / 60.0f;
        for (std::size_t i = 0; i < mMovers.size(); ++i) {
            Mover& m = mMovers[i];
            Move(m, dt);
            // The movers' pixels (y down from the top-left) as world points.
            mObjects[i]->SetPosition(
                Vec3{(m.X - kWidth / 2.0f) / kPixelsPerUnit, (kHeight / 2.0f - m.Y) / kPixelsPerUnit, 0});
            mObjects[i]->SetRotation(m.Angle);
        }
        mEngine.RunFrame(dt);
    }

private:
    std::vector<Mover> mMovers;
    Engine mEngine;
    Renderer* mRenderer = nullptr;
    std::string mError;
    std::vector<GameObject*> mObjects;
};

// Both scenes live side by side and take turns in short slices, so that a change in the
// machine's load falls on both alike; each gets its warm-up, then its measured seconds.
void BM_Sprites(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const double warm = Seconds("BRACKENHOLT_BENCH_WARMUP", 1), measure = Seconds("BRACKENHOLT_BENCH_SECONDS", 5);
    const double slice = 0.25;
    std::string dir = WriteAtlas();
    RawScene raw(count, dir);
    OurScene ours(count, dir);
    if (!raw.Error().empty() || !ours.Error().empty()) {
        state.SkipWithError((raw.Error() + ours.Error()).c_str());
        return;
    }
    auto run = [](auto& scene, double seconds, std::vector<double>* times) {
        auto start = Clock::now(), last = start;
        while (std::chrono::duration<double>(last - start).count() < seconds) {
            scene.Frame();
            auto now = Clock::now();
            if (times) times->push_back(std::chrono::duration<double>(now - last).count());
            last = now;
        }
    };
    for (auto _ : state) {
        run(raw, warm, nullptr);
        run(ours, warm, nullptr);
        std::vector<double> rawTimes, ourTimes;
        for (double done = 0; done < measure; done += slice) {
            raw.Frame();  // a frame to settle after the other window drew
            run(raw, slice, &rawTimes);
            ours.Frame();
            run(ours, slice, &ourTimes);
        }
        double rawMedian = Median(rawTimes), ourMedian = Median(ourTimes);
        state.SetIterationTime(ourMedian);
        state.counters["fps_ours"] = 1.0 / ourMedian;
        state.counters["fps_raw_sdl"] = 1.0 / rawMedian;
        state.counters["ratio"] = rawMedian / ourMedian;
        state.counters["draw_calls"] = ours.Stats().DrawCalls;
        state.counters["sprites_drawn"] = ours.Stats().SpritesDrawn;
        state.SetLabel(ours.Driver());
    }
}
BENCHMARK(BM_Sprites)->Arg(1000)->Arg(5000)->Arg(10000)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// Our side of the same workload on the null backend: what the engine's frame costs the CPU
// (moving, visibility, sorting, batching) before any pixel is drawn.
void BM_SpritesFrameCpu(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    OurScene ours(count, WriteAtlas(), false);
    for (auto _ : state) ours.Frame();
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_SpritesFrameCpu)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Brackenholt

int main(int argc, char** argv) {
    // A window needs an X server: without one, run again under a virtual one.
    if (!std::getenv("DISPLAY") && !std::getenv("BRACKENHOLT_BENCH_IN_XVFB")) {
        setenv("BRACKENHOLT_BENCH_IN_XVFB", "1", 1);
        std::vector<char*> args = {const_cast<char*>("xvfb-run"), const_cast<char*>("-a"), const_cast<char*>("-s"),
                                   const_cast<char*>("-screen 0 3840x720x24")};
        for (int i = 0; i < argc; ++i) args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp("xvfb-run", args.data());
        std::perror("xvfb-run");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(Brackenholt::WriteAtlas(), ec);
    return 0;
}
