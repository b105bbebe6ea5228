// World-space damage numbers as a big fight shows them: N outlined three-digit numbers of the
// game's look (48 px bold, outline 3, a quarter of them fading) on a 1688 x 780 screen, drawn
// by the UI painter on the null backend. Time is the CPU's part of a frame; the counters say
// how many quads the numbers make and how many pixels those quads cover, which is what a
// software rasteriser (the browser's on a phone) pays to fill.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderContext.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace Brackenholt {
namespace {

constexpr float kScreenW = 1688, kScreenH = 780;

class DamageNumbers {
public:
    explicit DamageNumbers(int count) : mBackend(static_cast<int>(kScreenW), static_cast<int>(kScreenH)) {
        GameObject* canvasObject = mEngine.GetWorld().CreateObject("WorldCanvas");
        mCanvas = canvasObject->AddComponent<Canvas>();
        mCanvas->RenderMode = Canvas::WorldSpace;
        mCanvas->WorldUnitsPerUnit = 0.01f;
        const Vec2 size{200, 64};
        for (int i = 0; i < count; ++i) {
            GameObject* number = mEngine.GetWorld().CreateObject("Number", canvasObject);
            number->AddComponent<RectTransform>()->SizeDelta = size;
            auto* text = number->AddComponent<Text>();
            text->Value = std::to_string(100 + (i * 37) % 400);
            text->FontSize = 48;
            text->Bold = true;
            text->Wrap = false;
            text->Alignment = 4;
            text->Tint = i % 4 == 3 ? Color{1, 0.96f, 0.84f, 0.5f} : Color{1, 0, 0, 1};
            auto* outline = number->AddComponent<Outline>();
            outline->EffectColor = Color{0.1f, 0.06f, 0.04f, 1};
            outline->EffectDistance = {3, 3};
            // Spread over the view as a crowd's numbers are, in a fixed pattern.
            float x = std::fmod(static_cast<float>(i) * 1.618f, 16.0f) - 8.0f;
            float y = std::fmod(static_cast<float>(i) * 0.754f, 9.0f) - 4.5f;
            Vec2 world = size * mCanvas->WorldUnitsPerUnit;
            mNodes.push_back(UiNode{number, mCanvas, Rect{x - world.x * 0.5f, y - world.y * 0.5f, world.x, world.y}, {},
                                    false, mCanvas->WorldUnitsPerUnit, number->Handle()});
        }
    }
    bool Ready() const { return mFonts.Ready(); }

    void Frame() {
        mBackend.BeginFrame(Color{0, 0, 0, 1});
        RenderContext ctx(mBackend);
        ctx.BeginFrame(CameraView::Make({0, 0}, 5.4f, kScreenW, kScreenH), true);
        mPainter.DrawWorld(ctx, mNodes);
        ctx.Flush();
    }

    // Quads drawn and the pixels they cover in one frame, read from the kept vertices.
    void Measure(double& quads, double& pixels) {
        mBackend.KeepVertices(true);
        Frame();
        quads = pixels = 0;
        for (const auto& call : mBackend.Calls()) {
            for (std::size_t v = 0; v + 3 < call.Vertices.size(); v += 4) {
                const RenderVertex* q = &call.Vertices[v];
                quads += 1;
                pixels += std::abs((q[2].X - q[0].X) * (q[2].Y - q[0].Y));
            }
        }
        mBackend.KeepVertices(false);
    }

private:
    Engine mEngine;
    NullRenderBackend mBackend;
    FontLibrary mFonts;
    UiPainter mPainter{mFonts};
    Canvas* mCanvas = nullptr;
    std::vector<UiNode> mNodes;
};

void BM_OutlinedDamageNumbers(benchmark::State& state) {
    DamageNumbers numbers(static_cast<int>(state.range(0)));
    if (!numbers.Ready()) {
        state.SkipWithError("no font");
        return;
    }
    numbers.Frame();  // glyphs rendered and layouts made before timing
    for (auto _ : state) numbers.Frame();
    double quads = 0, pixels = 0;
    numbers.Measure(quads, pixels);
    state.counters["quads"] = quads;
    state.counters["megapixels"] = pixels / 1e6;
}
BENCHMARK(BM_OutlinedDamageNumbers)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Brackenholt

BENCHMARK_MAIN();
