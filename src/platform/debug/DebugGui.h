#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Math.h"
#include "platform/core/Subscription.h"
#include "platform/debug/DebugGuiBackend.h"

namespace Brackenholt {

class Engine;
class RenderContext;

/// A label as the debug GUI laid it out: screen pixels of its top-left corner and the
/// scale its text was drawn at.
struct DebugGuiLabel {
    std::string Text;
    Vec2 Position;
    float Scale = 1;
};

/// The developer overlay: each frame, after the screen canvases, it runs the scheduler's
/// OnGui hook inside a GUI frame where the static calls below lay out labels top to bottom.
/// Drawn with Dear ImGui when the renderer makes pixels; otherwise only recorded, so that
/// headless runs and tests still run (and can read) every overlay.
class DebugGui : public EngineService {
public:
    static constexpr int Order = ServiceOrder::DebugGui;
    /// Height of one label line, in design units.
    static constexpr float kLineHeight = 20;

    explicit DebugGui(std::unique_ptr<DebugGuiBackend> backend = nullptr);
    ~DebugGui() override;
    /// Adds the debug GUI to the engine (after the Renderer, whose last pass it becomes).
    static DebugGui* Install(Engine& engine);

    /// A label at the layout's cursor, which then moves down a line.
    static void Label(const std::string& text);
    /// Moves the cursor down by design units.
    static void Space(float units);
    /// Saves the GUI transform and scales to a design resolution (960 × 540 on a 1920 × 1080
    /// screen draws at 2×); layout inside starts at the top-left.
    static void PushDesignScale(float width, float height);
    /// Restores the transform and layout saved by the matching push.
    static void PopScale();

    /// The labels of the last GUI pass, in the order drawn.
    const std::vector<DebugGuiLabel>& Labels() const { return mLabels; }
    std::uint64_t PassCount() const { return mPasses; }
    bool DrawsPixels() const { return mBackend != nullptr; }

    /// One GUI pass: begin, OnGui, end and draw into the context (null draws nothing).
    void RunPass(Engine& engine, RenderContext* context);
    void Render(Engine& engine) override;

    void AddLabel(const std::string& text);
    void AddSpace(float units);
    void PushScale(float designWidth, float designHeight);
    void Pop();

private:
    struct Layout {
        Vec2 Scale{1, 1};
        Vec2 Cursor;
    };
    static DebugGui* Active();

    std::unique_ptr<DebugGuiBackend> mBackend;
    Subscription mPass;
    bool mAttached = false;
    bool mInFrame = false;
    Vec2 mScreen{1920, 1080};
    std::vector<Layout> mStack;
    std::vector<DebugGuiLabel> mLabels;
    std::uint64_t mPasses = 0;
};

}  // namespace Brackenholt
