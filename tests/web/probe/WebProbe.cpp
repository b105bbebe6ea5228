// The engine layer's browser page for tests: draws moving colour bands, counts touches, and
// keeps a visit counter in the save store, publishing all of it as test values.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/input/InputEvent.h"
#include "platform/input/SdlInputSource.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/store/DataDirectory.h"
#include "platform/store/SqliteStore.h"
#include "platform/web/BrowserTestHook.h"
#include "platform/web/BrowserWindow.h"
#include "platform/web/FrameLoop.h"
#include "platform/web/SaveFolderSync.h"

namespace Brackenholt {
namespace {

// What the page keeps from frame to frame. Store stays null until the save folder is ready, so
// code that uses it must check first; the other pointers are set before the loop starts.
struct Probe {
    std::unique_ptr<SdlRenderBackend> Window;
    std::unique_ptr<SdlInputSource> Input;
    std::unique_ptr<SaveFolderSync> Saves;
    std::unique_ptr<SqliteStore> Store;
    std::uint64_t Frames = 0;
    int PointerDowns = 0;
    int PointerUps = 0;
};

// Appends one rectangle as four corners and two triangles that share the diagonal from corner 0 to
// corner 2. The upper and lower corners differ in colour, which gives a vertical gradient.
void AddBand(std::vector<RenderVertex>& v, std::vector<int>& idx, float x0, float x1, float h, Rgba8 top, Rgba8 bottom) {
    // Indices count from the start of the shared vertex list: the third band has base 8 and adds
    // 8, 9, 10, 8, 10, 11.
    int base = static_cast<int>(v.size());
    v.push_back(RenderVertex{x0, 0, top.R, top.G, top.B, 255, 0, 0});
    v.push_back(RenderVertex{x1, 0, top.R, top.G, top.B, 255, 0, 0});
    v.push_back(RenderVertex{x1, h, bottom.R, bottom.G, bottom.B, 255, 0, 0});
    v.push_back(RenderVertex{x0, h, bottom.R, bottom.G, bottom.B, 255, 0, 0});
    for (int i : {0, 1, 2, 0, 2, 3}) idx.push_back(base + i);
}

void Draw(Probe& p) {
    RenderBackend& out = *p.Window;
    float w = static_cast<float>(out.OutputWidth()), h = static_cast<float>(out.OutputHeight());
    std::vector<RenderVertex> vertices;
    std::vector<int> indices;
    const int bands = 8;
    // The pattern repeats every 120 frames; at frame 30 the shift is 0.25, a quarter turn. Taking
    // the remainder before the conversion to float keeps the motion exact at high frame counts.
    float shift = static_cast<float>(p.Frames % 120) / 120.0f;
    for (int i = 0; i < bands; ++i) {
        float phase = (static_cast<float>(i) / bands + shift) * 6.2831853f;
        // Maps the sine's -1..1 onto 0..255, so the result fits a byte.
        auto level = [&](float offset) { return static_cast<std::uint8_t>(127.5f + 127.5f * std::sin(phase + offset)); };
        Rgba8 top{level(0), level(2.1f), level(4.2f), 255};
        Rgba8 bottom{level(1), level(3.1f), level(5.2f), 255};
        // A band's right edge uses the same expression as the next band's left edge, so they meet:
        // at width 1280, band 1 runs from 160 to 320.
        AddBand(vertices, indices, w * i / bands, w * (i + 1) / bands, h, top, bottom);
    }
    out.BeginFrame(Color{0.05f, 0.05f, 0.08f, 1});
    out.DrawGeometry(0, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                     static_cast<int>(indices.size()));
    out.Present();
}

void PollInput(Probe& p) {
    std::vector<InputEvent> events;
    p.Input->Poll(p.Frames, events);
    for (const InputEvent& e : events) {
        if (e.Kind == InputEvent::Type::PointerDown) {
            ++p.PointerDowns;
            PublishTestValue("pointerDownX", std::to_string(e.Position.x));
            PublishTestValue("pointerDownY", std::to_string(e.Position.y));
        } else if (e.Kind == InputEvent::Type::PointerUp) {
            ++p.PointerUps;
        }
    }
    // The totals go out every frame, so a test can read 0 before the first touch; the position
    // values appear only after a pointer has gone down.
    PublishTestValue("pointerDowns", std::to_string(p.PointerDowns));
    PublishTestValue("pointerUps", std::to_string(p.PointerUps));
}

// The store opens only once the folder has come back from IndexedDB.
void OpenStoreWhenReady(Probe& p) {
    // Called every frame but passes this line once, so a page load counts as one visit.
    if (p.Store || !p.Saves->Ready()) return;
    p.Store = std::make_unique<SqliteStore>(p.Saves->Folder());
    // The watch starts before the counter is written, so that this first write already falls under
    // it.
    p.Saves->Watch(*p.Store);
    int visits = p.Store->GetInt("probe.visits") + 1;
    p.Store->SetInt("probe.visits", visits);
    PublishTestValue("visits", std::to_string(visits));
    PublishTestValue("storePersistent", p.Store->IsPersistent() ? "1" : "0");
}

bool Frame(Probe& p) {
    OpenStoreWhenReady(p);
    PollInput(p);
    Draw(p);
    ++p.Frames;
    // Published after the draw, so a value of N means that N frames have been presented.
    PublishTestValue("frames", std::to_string(p.Frames));
    PublishTestValue("outputWidth", std::to_string(p.Window->OutputWidth()));
    PublishTestValue("outputHeight", std::to_string(p.Window->OutputHeight()));
    PublishTestValue("savesCompleted", std::to_string(p.Saves->FlushesCompleted()));
    PublishTestValue("savePending", p.Saves->FlushPending() ? "1" : "0");
    return true;
}

}  // namespace
}  // namespace Brackenholt

int main() {
    using namespace Brackenholt;
    auto probe = std::make_unique<Probe>();
    WindowSize size = StartWindowSize(WindowSize{1280, 720});
    std::string error;
    probe->Window = SdlRenderBackend::OpenWindow("Brackenholt probe", size.Width, size.Height, true, error);
    if (!probe->Window) {
        std::fprintf(stderr, "probe: no window: %s\n", error.c_str());
        return 1;
    }
    probe->Input = std::make_unique<SdlInputSource>();
    probe->Saves = std::make_unique<SaveFolderSync>(DataDirectory());
    PublishTestValue("pixelRatio", std::to_string(BackBufferPixelRatio()));
    // A lambda that held a unique_ptr could not be copied. The shared_ptr allows copies, and the
    // probe lives as long as one of them does, whatever becomes of main's locals.
    RunFrameLoop([p = std::shared_ptr<Probe>(std::move(probe))] { return Frame(*p); });
    return 0;
}
