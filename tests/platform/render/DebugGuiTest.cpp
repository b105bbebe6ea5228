/*
 * Checks the immediate-mode debug overlay by subscribing to the scheduler's GUI hook, running
 * frames and reading back the labels recorded in the latest pass. Layout and scale live only
 * within a pass, so the drawing calls belong inside the hook. One test needs no renderer at all,
 * and the last drives the ImGui backend directly and inspects the draw calls that come out.
 */
#include <gtest/gtest.h>

#include "platform/debug/DebugGui.h"
#include "platform/debug/ImGuiDebugBackend.h"
#include "platform/render/RenderFixture.h"

namespace Brackenholt {
namespace {

using Testing::RenderFixture;

class DebugGuiTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        mGui = DebugGui::Install(mEngine);
    }
    DebugGui* mGui = nullptr;
};

TEST_F(DebugGuiTest, DesignScaleDrawsAtTheScreenOverTheDesignResolution) {
    auto overlay = mEngine.Scheduler().OnGui().Subscribe([] {
        // The scale is output over design size: 1920 / 960 = 2, and 1280 / 960 = 1.33 after the
        // resize below.
        DebugGui::PushDesignScale(960, 540);
        DebugGui::Space(10);
        DebugGui::Label("10");
        DebugGui::Label("next");
        DebugGui::PopScale();
        DebugGui::Label("unscaled");
    });
    Frame();
    EXPECT_FALSE(mGui->DrawsPixels());  // the null renderer: labels are recorded only
    const auto& labels = mGui->Labels();
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_EQ(labels[0].Text, "10");
    EXPECT_EQ(labels[0].Position, (Vec2{0, 20}));  // 10 design units at 2×
    EXPECT_FLOAT_EQ(labels[0].Scale, 2);
    // The line advance is in design units too, so it doubles along with the space above it.
    EXPECT_EQ(labels[1].Position, (Vec2{0, 20 + 2 * DebugGui::kLineHeight}));
    EXPECT_EQ(labels[2].Position, (Vec2{0, 0}));  // the saved layout and transform are back
    EXPECT_FLOAT_EQ(labels[2].Scale, 1);

    mBackend->SetOutputSize(1280, 720);
    Frame();
    EXPECT_FLOAT_EQ(mGui->Labels()[0].Scale, 1280.0f / 960.0f);
    EXPECT_EQ(mGui->PassCount(), 2u);
    overlay.Cancel();
}

TEST_F(DebugGuiTest, CallsOutsideAGuiPassAreIgnoredAndEachPassStartsAfresh) {
    DebugGui::Label("outside");
    auto overlay = mEngine.Scheduler().OnGui().Subscribe([] {
        DebugGui::PushDesignScale(960, 540);  // never popped
        DebugGui::Label("x");
    });
    Frame();
    Frame();
    // Two frames leave one label: the call outside a pass added nothing, and the second pass
    // replaced the first one's list.
    ASSERT_EQ(mGui->Labels().size(), 1u);
    // The scale left pushed by the first pass does not carry over into the second.
    EXPECT_EQ(mGui->Labels()[0].Position, (Vec2{0, 0}));
    overlay.Cancel();
}

TEST(DebugGuiHeadless, RunsTheHookWithoutAnyRenderer) {
    Engine engine;
    DebugGui* gui = DebugGui::Install(engine);
    int passes = 0;
    // The hook captures a local by reference, so it is cancelled before the test returns.
    auto s = engine.Scheduler().OnGui().Subscribe([&] {
        ++passes;
        DebugGui::Label("count");
    });
    engine.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(passes, 1);
    EXPECT_EQ(gui->Labels().size(), 1u);
    s.Cancel();
}

TEST_F(DebugGuiTest, ImGuiDrawsLabelsAsClippedTrianglesOfItsFontTexture) {
    // ImGui without a window, drawing into the null backend: its draw lists become our calls.
    ImGuiDebugBackend imgui(nullptr);
    RenderContext& ctx = mRenderer->Context();
    mBackend->BeginFrame(Color{});
    ctx.BeginFrame(CameraView::Make(Vec2{}, 5.4f, 1920, 1080), false);
    imgui.BeginFrame(Vec2{1920, 1080}, 1.0f / 60.0f);
    imgui.Label("Stored keys: 32", Vec2{0, 40}, 2);
    // Hands ImGui's draw lists to the context; the flush after it is what makes them show up in
    // the backend's calls.
    imgui.EndFrame(&ctx);
    ctx.Flush();
    ASSERT_FALSE(mBackend->Calls().empty());
    const auto& call = mBackend->Calls()[0];
    EXPECT_NE(call.Texture, 0u);
    EXPECT_TRUE(call.Clipped);
    // The text has 13 visible glyphs, about 156 indices with the shadow, so 60 is a loose lower
    // bound.
    EXPECT_GT(call.IndexCount, 6 * 10);  // a quad a glyph, twice for the shadow
}

}  // namespace
}  // namespace Brackenholt
