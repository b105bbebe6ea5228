/*
 * Draws through RenderContext with a backend that records its calls, then checks the recorded
 * vertices, indices, clips and texture ids. A test hands its drawing to DrawOnce, which adds it as
 * a pass, runs one frame and removes it again. Afterwards the test reads mBackend->Calls(), which
 * holds the draws of the latest frame alone, so one test can draw and check several times in turn.
 * Expected numbers are in screen pixels, with y growing downwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

#include "platform/render/RenderFixture.h"

namespace Brackenholt {
namespace {

using Testing::RenderFixture;

class RenderContextTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        mBackend->KeepVertices(true);
    }
    // Runs one frame whose only drawing is the pass.
    void DrawOnce(std::function<void(RenderContext&)> pass) {
        // The pass is cancelled after its frame, or the next DrawOnce of the same test would draw
        // this one's shapes as well.
        auto s = mRenderer->AddPass(RenderPassOrder::ScreenCanvas, std::move(pass));
        Frame();
        s.Cancel();
    }
    // The distinct x positions of a call: corners shared by neighbouring quads collapse into one
    // value, so a row of three slices gives four. Values are compared exactly, which suits edges
    // that fall on whole pixels.
    static std::set<float> Xs(const NullRenderBackend::DrawCall& call) {
        std::set<float> xs;
        for (auto& v : call.Vertices) xs.insert(v.X);
        return xs;
    }
};

TEST_F(RenderContextTest, SlicedSpriteKeepsItsBordersAndStretchesTheMiddle) {
    auto big = SpriteNamed("Big");  // 32 × 16 with a border of 4 on each side
    DrawOnce([&](RenderContext& ctx) {
        ScreenSprite s;
        // Position and size, so x runs from 100 to 300. At scale 2 the border of 4 becomes 8
        // pixels, which puts the inner edges at 108 and 292.
        s.Pixels = Rect{100, 50, 200, 80};
        ctx.DrawSlicedSprite(*big, s, 2);
    });
    ASSERT_EQ(mBackend->Calls().size(), 1u);
    const auto& call = mBackend->Calls()[0];
    EXPECT_EQ(call.IndexCount, 9 * 6);
    EXPECT_EQ(Xs(call), (std::set<float>{100, 108, 292, 300}));
    std::set<float> us;
    for (auto& v : call.Vertices) us.insert(v.U);
    // Texture coordinates ignore the scale: the sprite covers 32 of the 64 texels across, and its
    // borders end at 4 and 28.
    EXPECT_EQ(us, (std::set<float>{0, 4.0f / 64, 28.0f / 64, 0.5f}));

    DrawOnce([&](RenderContext& ctx) {  // smaller than its borders: they shrink, not fold
        ScreenSprite s;
        // Two borders of 8 need 16 pixels and only 8 are there, so each shrinks to 4. The middle
        // column has no width left and its two edges coincide at 4.
        s.Pixels = Rect{0, 0, 8, 80};
        ctx.DrawSlicedSprite(*big, s, 2);
    });
    EXPECT_EQ(Xs(mBackend->Calls()[0]), (std::set<float>{0, 4, 8}));

    DrawOnce([&](RenderContext& ctx) {  // between pixels: the slices still meet on whole ones
        ScreenSprite s;
        // Each edge is rounded from its unrounded place. The border is 4 × 1.3 = 5.2, so x gives
        // 10.4, 15.6, 105.5 and 110.7, which become 10, 16, 106 and 111.
        s.Pixels = Rect{10.4f, 5.6f, 100.3f, 40.2f};
        ctx.DrawSlicedSprite(*big, s, 1.3f);
    });
    std::set<float> ys;
    for (auto& v : mBackend->Calls()[0].Vertices) ys.insert(v.Y);
    EXPECT_EQ(Xs(mBackend->Calls()[0]), (std::set<float>{10, 16, 106, 111}));
    EXPECT_EQ(ys, (std::set<float>{6, 11, 41, 46}));
}

TEST_F(RenderContextTest, FilledSpriteShowsItsShareFromEitherSide) {
    auto big = SpriteNamed("Big");
    struct Case {
        float Amount;
        bool FromRight;
        std::set<float> X;
        std::set<float> U;
    };
    // The texture is cut along with the quad, not squeezed into it: a quarter of U 0 to 0.5 is
    // 0.125 wide, taken from the side that the filling starts at. A share above 1 counts as 1.
    const Case cases[] = {
        {0.25f, false, {0, 25}, {0, 0.125f}},
        {0.25f, true, {75, 100}, {0.375f, 0.5f}},
        {1.5f, false, {0, 100}, {0, 0.5f}},
    };
    for (const Case& c : cases) {
        DrawOnce([&](RenderContext& ctx) {
            ScreenSprite s;
            s.Pixels = Rect{0, 0, 100, 10};
            ctx.DrawFilledSprite(*big, s, c.Amount, c.FromRight);
        });
        ASSERT_EQ(mBackend->Calls().size(), 1u);
        std::set<float> us;
        for (auto& v : mBackend->Calls()[0].Vertices) us.insert(v.U);
        EXPECT_EQ(Xs(mBackend->Calls()[0]), c.X) << c.Amount;
        EXPECT_EQ(us, c.U) << c.Amount;
    }
    // Nothing at all, not a quad of NaN, for an empty or undefined share (0 / 0 of a bar).
    for (float amount : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()}) {
        // NaN compares false with every number, so a check for amount <= 0 alone would let it
        // through.
        DrawOnce([&](RenderContext& ctx) {
            ScreenSprite s;
            s.Pixels = Rect{0, 0, 100, 10};
            ctx.DrawFilledSprite(*big, s, amount);
        });
        EXPECT_TRUE(mBackend->Calls().empty()) << amount;
    }
}

TEST_F(RenderContextTest, ScreenSpritesTurnCounterClockwiseAsSeenAndFlip) {
    auto red = SpriteNamed("Red");
    DrawOnce([&](RenderContext& ctx) {
        ScreenSprite s;
        s.Pixels = Rect{100, 100, 20, 10};
        // With y pointing down, a quarter turn takes the offset (10, -5) from the centre to (-5,
        // -10), which is (105, 95).
        s.Rotation = 90;
        ctx.DrawSprite(*red, s);
        s.Rotation = 0;
        s.FlipX = true;
        ctx.DrawSprite(*red, s);
    });
    const auto& v = mBackend->Calls().at(0).Vertices;
    // Both sprites share one call with four vertices each: the turned one owns 0 to 3, the flipped
    // one 4 to 7.
    ASSERT_EQ(v.size(), 8u);
    // The top-right corner (120, 100) turns about the centre (110, 105) to the top-left side, up.
    EXPECT_NEAR(v[1].X, 105, 1e-3f);
    EXPECT_NEAR(v[1].Y, 95, 1e-3f);
    // Flipped: the corner at the left holds the texture's right edge.
    EXPECT_NEAR(v[4].X, 120, 1e-3f);
    EXPECT_NEAR(v[4].U, 0, 1e-6f);
}

TEST_F(RenderContextTest, ClipsNestByIntersectionAndSplitBatches) {
    DrawOnce([&](RenderContext& ctx) {
        ctx.DrawRect(Rect{0, 0, 5, 5}, Color::White());
        ctx.PushClip(Rect{10, 10, 100, 100});
        ctx.DrawRect(Rect{0, 0, 5, 5}, Color::White());
        // Meets the outer clip, x 10 to 110 and y 10 to 110, in x 50 to 110 and y 10 to 30. That
        // is the Rect{50, 10, 60, 20} expected below.
        ctx.PushClip(Rect{50, 0, 100, 30});
        ctx.DrawRect(Rect{0, 0, 5, 5}, Color::White());
        ctx.PopClip();
        ctx.DrawRect(Rect{0, 0, 5, 5}, Color::White());
        ctx.PopClip();
        ctx.PopClip();  // one too many is ignored
        ctx.DrawRect(Rect{0, 0, 5, 5}, Color::White());
    });
    const auto& calls = mBackend->Calls();
    // The five rects are identical, so only the clip changes keep them from sharing a batch. Three
    // of them lie outside their clip and are still recorded: the clip travels with the call and
    // does not trim vertices.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_FALSE(calls[0].Clipped);
    EXPECT_EQ(calls[1].Clip, (Rect{10, 10, 100, 100}));
    EXPECT_EQ(calls[2].Clip, (Rect{50, 10, 60, 20}));
    EXPECT_EQ(calls[3].Clip, (Rect{10, 10, 100, 100}));
    EXPECT_FALSE(calls[4].Clipped);
}

TEST_F(RenderContextTest, TrianglesOfOwnTexturesAndTheirLifetime) {
    const std::uint8_t pixels[4 * 4] = {};
    TextureId glyphs = 0;
    // Compared as a difference, since the fixture may hold textures of its own.
    int live = mBackend->LiveTextures();
    DrawOnce([&](RenderContext& ctx) {
        glyphs = ctx.CreateTexture(2, 2, pixels, TextureFilter::Linear);
        RenderVertex v[3];
        v[1].X = 10;
        v[2].Y = 10;
        const int idx[3] = {0, 1, 2};
        ctx.DrawTriangles(glyphs, v, 3, idx, 3);
        ctx.DrawTriangles(glyphs, v, 3, idx, 3);
    });
    ASSERT_EQ(mBackend->Calls().size(), 1u);
    EXPECT_EQ(mBackend->Calls()[0].Texture, glyphs);
    // Merging two draws into one call shifts the second triangle's indices by the three vertices
    // already there, from 0, 1, 2 to 3, 4, 5.
    EXPECT_EQ(mBackend->Calls()[0].Indices, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(mBackend->LiveTextures(), live + 1);
    // The texture outlives the frame that made it; it goes when its creator destroys it.
    mRenderer->Context().DestroyTexture(glyphs);
    EXPECT_EQ(mBackend->LiveTextures(), live);
}

TEST_F(RenderContextTest, TheWorldTransformIsTheMainCameras) {
    mCameraObject->SetPosition(Vec3{5, 5, 0});
    Vec2 seen;
    DrawOnce([&](RenderContext& ctx) {
        EXPECT_TRUE(ctx.HasCamera());
        // The camera at (5, 5) is the screen's centre, (960, 540). One unit to the right at 100
        // pixels a unit gives x = 1060.
        seen = ctx.WorldToScreen(Vec2{6, 5});
    });
    EXPECT_NEAR(seen.x, 1060, 1e-3f);
    EXPECT_NEAR(seen.y, 540, 1e-3f);
}

}  // namespace
}  // namespace Brackenholt
