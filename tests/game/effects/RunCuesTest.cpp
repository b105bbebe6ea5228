// The run's cues read the run and draw; these cases pin where they point, when the boss's
// banner shows, and that the comfort settings soften what flashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "effects/BossAlert.h"
#include "effects/CueShapes.h"
#include "effects/EdgePointer.h"
#include "effects/GemGlint.h"
#include "effects/LevelUpBurst.h"
#include "pickups/Exp.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/RenderContext.h"
#include "settings/Accessibility.h"

namespace Brackenholt {
namespace {

// Pins the geometry and timing of the cues drawn over a run: pointers at the screen's edge, the
// boss banner, gem glints, the level-up burst and the arrow shape. Pointer cases compare
// EdgePointer::Place with screen positions worked out by hand, with Around giving a one-unit box
// centred on the target. The banner keeps state, so it is stepped frame by frame and its alpha
// read after each update. Cues that draw go through a RenderContext into a NullRenderBackend that
// keeps its vertices; both frames are begun before drawing, and the context is flushed before the
// recorded calls are read.
Rect Around(Vec2 p) { return Rect{p.x - 0.5f, p.y - 0.5f, 1, 1}; }

TEST(EdgePointer, PointsFromTheEdgeTheTargetLiesBeyondOnWideAndWiderScreens) {
    struct Case {
        const char* What;
        float Width;  // 1080 high, 100 pixels per unit
        Vec2 Target;
        std::optional<Vec2> At;
        float Degrees;
    };
    const float in = 60;
    // A mark appears only once the target's whole box has left the view. At 1920 wide the view
    // ends 9.6 units from the centre: a target at 10.2 starts at 9.7 and gets a mark, one at 9.9
    // starts at 9.4 and gets none. At 2400 wide the view reaches 12 units, so 10.2 is visible.
    const Case cases[] = {
        {"16:9 right", 1920, {20, 0}, Vec2{1920 - in, 540}, 0},
        {"16:9 left", 1920, {-20, 0}, Vec2{in, 540}, 180},
        {"16:9 above", 1920, {0, 10}, Vec2{960, in}, 90},
        {"16:9 below", 1920, {0, -10}, Vec2{960, 1080 - in}, -90},
        // Up and right: the right edge is reached first (900 / 2000 < 480 / 1000).
        {"16:9 above right", 1920, {20, 10}, Vec2{1860, 90}, 26.565f},
        {"16:9 just past the side", 1920, {10.2f, 0}, Vec2{1920 - in, 540}, 0},
        {"20:9 right", 2400, {20, 0}, Vec2{2400 - in, 540}, 0},
        {"20:9 left", 2400, {-20, 0}, Vec2{in, 540}, 180},
        // Down and left: the bottom edge is reached first (480 / 1200 < 1140 / 2400).
        {"20:9 below left", 2400, {-24, -12}, Vec2{240, 1080 - in}, -153.435f},
        // A wider screen shows what a 16:9 one points at.
        {"20:9 shows it", 2400, {10.2f, 0}, std::nullopt, 0},
        {"16:9 in view", 1920, {3, 2}, std::nullopt, 0},
        {"16:9 half in view", 1920, {9.9f, 0}, std::nullopt, 0},
    };
    for (const Case& c : cases) {
        // 5.4 is half the view's height in world units: 1080 / 10.8 gives the 100 pixels per unit
        // the cases count with.
        CameraView view = CameraView::Make({0, 0}, 5.4f, c.Width, 1080);
        Rect area{in, in, c.Width - 2 * in, 1080 - 2 * in};
        auto mark = EdgePointer::Place(view, Around(c.Target), area);
        ASSERT_EQ(mark.has_value(), c.At.has_value()) << c.What;
        // The assertion above has matched both optionals, so past this line c.At holds a value.
        if (!mark) continue;
        Vec2 expected = *c.At;
        EXPECT_NEAR(mark->At.x, expected.x, 0.01f) << c.What;
        EXPECT_NEAR(mark->At.y, expected.y, 0.01f) << c.What;
        EXPECT_NEAR(mark->Degrees, c.Degrees, 0.01f) << c.What;
    }
}

TEST(EdgePointer, FollowsTheCameraAndKeepsBelowTheHudsStrip) {
    CameraView view = CameraView::Make({100, -50}, 5.4f, 1920, 1080);
    // The strip makes the area lopsided: its middle is at y 610, while the pointer's line still
    // starts at the screen's centre, y 540. The corner case below tells the two apart, as its 340
    // pixels are 540 - 200.
    const Rect area{60, 200, 1800, 820};  // the top 200 pixels are the HUD's
    auto above = EdgePointer::Place(view, Around({100, -40}), area);
    ASSERT_TRUE(above);
    EXPECT_NEAR(above->At.x, 960, 0.01f);
    EXPECT_NEAR(above->At.y, 200, 0.01f);
    // Up and right, 45 degrees on screen: the strip's edge is met 340 pixels up and across.
    auto corner = EdgePointer::Place(view, Around({108, -42}), area);
    ASSERT_TRUE(corner);
    EXPECT_NEAR(corner->At.x, 960 + 340, 0.01f);
    EXPECT_NEAR(corner->At.y, 200, 0.01f);
    EXPECT_NEAR(corner->Degrees, 45, 0.01f);
    auto below = EdgePointer::Place(view, Around({100, -60}), area);
    ASSERT_TRUE(below);
    EXPECT_NEAR(below->At.y, 1020, 0.01f);
    EXPECT_FALSE(EdgePointer::Place(view, Around({104, -52}), area)) << "near the camera: in view";
}

TEST(EdgePointer, StopsShortOfTheHudsCornersOnTheWayOut) {
    CameraView view = CameraView::Make({0, 0}, 5.4f, 1920, 1080);  // 100 pixels per unit
    const Rect area{60, 60, 1800, 960};
    const std::vector<Rect> corners{{0, 0, 500, 300}, {1500, 0, 420, 330}};
    struct Case {
        const char* What;
        Vec2 Target;  // twice the way from the centre to the screen point the line heads for
        Vec2 At;
    };
    // The first target is 1520 pixels left and 680 up, so its line heads for (200, 200), inside
    // the left corner. It meets that corner's lower edge, y 300, after 240 of 340 pixels up, at x
    // 423.5. The second line meets the corner's side, x 500, at y 284.4.
    const Case cases[] = {
        {"under the left corner", {-15.2f, 6.8f}, {960 - 760 * 240.0f / 340, 300}},
        {"beside the left corner", {-18, 10}, {500, 540 - 500 * 460.0f / 900}},
        {"between the corners: the edge", {2, 10}, {960 + 100 * 480.0f / 500, 60}},
        {"below them: the edge", {-20, -2}, {60, 540 + 100 * 900.0f / 1000}},
    };
    for (const Case& c : cases) {
        auto mark = EdgePointer::Place(view, Around(c.Target), area, corners);
        ASSERT_TRUE(mark) << c.What;
        EXPECT_NEAR(mark->At.x, c.At.x, 0.05f) << c.What;
        EXPECT_NEAR(mark->At.y, c.At.y, 0.05f) << c.What;
        // The same target without corners: a corner may shorten the line but must not turn the
        // arrow.
        auto free = EdgePointer::Place(view, Around(c.Target), area);
        EXPECT_NEAR(mark->Degrees, free->Degrees, 1e-4f) << "it still points the same way: " << c.What;
    }
}

// Frames of 1/60 s towards a boss due at `due` seconds that lives from then on.
std::vector<float> BannerAlphas(float due, float seconds) {
    BossAlert alert;
    std::vector<float> alphas;
    const float dt = 1.0f / 60;
    // Counting from 1 makes entry k the alpha after k + 1 frames.
    for (int i = 1; i * dt <= seconds; ++i) {
        float now = static_cast<float>(i) * dt;
        std::optional<float> left;
        // The countdown is passed only within the lead and before the boss is due; after that the
        // count of living bosses takes over.
        if (now < due && due - now <= BossAlert::LeadSeconds) left = due - now;
        alert.Update(left, now >= due ? 1 : 0, dt);
        alphas.push_back(alert.BannerAlpha());
    }
    return alphas;
}

TEST(BossAlert, TheBannerComesBeforeTheBossAndLeavesAfterIt) {
    const float due = 10;
    std::vector<float> a = BannerAlphas(due, 20);
    // Rounding absorbs float error, and the - 1 undoes the count from 1: second 9 is frame 540,
    // entry 539. Moments asked for must lie within the simulated 20 seconds.
    auto at = [&a](float seconds) { return a[static_cast<std::size_t>(std::lround(seconds * 60)) - 1]; };
    EXPECT_EQ(at(due - BossAlert::LeadSeconds - 0.1f), 0) << "not yet";
    EXPECT_GT(at(due - BossAlert::LeadSeconds + 0.1f), 0) << "fading in as the lead begins";
    EXPECT_EQ(at(due - 1), 1) << "fully shown before the boss comes";
    EXPECT_EQ(at(due + BossAlert::HoldSeconds - 0.1f), 1) << "held a moment after it came";
    EXPECT_EQ(at(due + BossAlert::HoldSeconds + BossAlert::FadeSeconds + 0.1f), 0) << "then gone while it lives";
    // A full fade takes FadeSeconds, so one frame may change the alpha by at most its share of
    // that; the small extra allows for float rounding.
    for (std::size_t i = 1; i < a.size(); ++i)
        ASSERT_LE(std::fabs(a[i] - a[i - 1]), 1.0f / 60 / BossAlert::FadeSeconds + 1e-5f) << "fades, never blinks";
}

TEST(BossAlert, StandsStillWhileTheRunIsPausedAndGreetsASecondBoss) {
    BossAlert alert;
    alert.Update(2.0f, 0, 0.5f);
    float shown = alert.BannerAlpha();
    // Zero dt stands for the pause, with the countdown held at the same 2 seconds.
    for (int i = 0; i < 100; ++i) alert.Update(2.0f, 0, 0);
    EXPECT_EQ(alert.BannerAlpha(), shown) << "a paused run moves nothing";

    // Ten seconds with one boss alive let the banner run out. It is therefore the rise from 1 to 2
    // below that brings it back, not merely a boss being alive.
    for (int i = 0; i < 600; ++i) alert.Update(std::nullopt, 1, 1.0f / 60);
    EXPECT_EQ(alert.BannerAlpha(), 0);
    alert.Update(std::nullopt, 2, 1.0f / 60);  // another one arrives unannounced
    EXPECT_GT(alert.BannerAlpha(), 0);
}

TEST(GemGlint, EachGemGlintsOnceAPeriodAtItsOwnMoment) {
    const double step = 1.0 / 60;
    std::set<long> starts;
    for (std::uint64_t key = 1000; key < 1064; ++key) {
        int frames = 0;
        long first = -1;
        // The window is one whole period, so a glint cut off at its start shows its remainder at
        // its end and the frame total still adds up.
        for (int f = 0; f < static_cast<int>(GemGlint::PeriodSeconds / step); ++f) {
            float s = GemGlint::Strength(key, 100 + f * step);
            ASSERT_GE(s, 0);
            ASSERT_LE(s, 1);
            if (s > 0 && first < 0) first = f;
            frames += s > 0;
        }
        // Two frames of slack cover where the glint's ends fall between samples.
        EXPECT_NEAR(frames, GemGlint::GlintSeconds / step, 2) << key;
        EXPECT_EQ(GemGlint::Strength(key, 100.3), GemGlint::Strength(key, 100.3 + GemGlint::PeriodSeconds * 3))
            << "periodic";
        // Groups the starts into slots of ten frames, a sixth of a second; the 64 consecutive keys
        // must fill at least eight of them.
        starts.insert(first / 10);
    }
    EXPECT_GE(starts.size(), 8u) << "gems made one after another must not glint together";
}

// Draws into a headless backend and gives the strongest alpha and the triangle count.
struct Drawn {
    int MaxAlpha = 0;
    int Triangles = 0;
};
template <class Fn>
Drawn DrawWith(Fn draw) {
    NullRenderBackend backend(1920, 1080);
    backend.KeepVertices(true);
    backend.BeginFrame(Color{0, 0, 0, 1});
    RenderContext ctx(backend);
    ctx.BeginFrame(CameraView::Make({0, 0}, 5.4f, 1920, 1080), true);
    draw(ctx);
    // Flushed before Calls is read, so that geometry still batched in the context is counted.
    ctx.Flush();
    Drawn out;
    for (const auto& call : backend.Calls()) {
        out.Triangles += call.IndexCount / 3;
        for (const RenderVertex& v : call.Vertices) out.MaxAlpha = std::max<int>(out.MaxAlpha, v.A);
    }
    return out;
}

// Two games that made the same gems draw the same glints, wherever the heap put the gems.
TEST(GemGlint, TheSameGemsGlintAlikeInEveryRun) {
    auto glints = [](Engine& engine, int padding) {
        // Held until the lambda returns, so the blocks keep their place between the gems while
        // these are made and drawn.
        std::vector<std::unique_ptr<int[]>> spacers;  // moves the second game's gems on the heap
        for (int i = 0; i < 40; ++i) {
            spacers.push_back(std::make_unique<int[]>(static_cast<std::size_t>(padding)));
            GameObject* gem = engine.GetWorld().CreateObject("Gem");
            gem->AddComponent<Exp>();
            gem->SetPosition(Vec3{-4.5f + 0.25f * static_cast<float>(i), 0, 0});
        }
        std::vector<float> xs;
        NullRenderBackend backend(1920, 1080);
        backend.KeepVertices(true);
        backend.BeginFrame(Color{0, 0, 0, 1});
        RenderContext ctx(backend);
        ctx.BeginFrame(CameraView::Make({0, 0}, 5.4f, 1920, 1080), true);
        // Sixty moments 0.04 s apart go into one frame, so a gem glinting at another moment would
        // change the list of vertex positions.
        for (int f = 0; f < 60; ++f) GemGlint::Draw(ctx, engine.GetWorld(), 100.0 + f * 0.04, false);
        ctx.Flush();
        for (const auto& call : backend.Calls())
            for (const RenderVertex& v : call.Vertices) xs.push_back(v.X);
        return xs;
    };
    Engine first(1);
    std::vector<float> a = glints(first, 3);
    // Same seed as the first engine, which is still alive and keeps its own gems in memory.
    Engine second(1);
    std::vector<float> b = glints(second, 77);
    // Two empty lists would compare equal without proving anything.
    EXPECT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST(LevelUpBurst, PlaysOnUnscaledTimeAndIsSoftenedByReducedFlashing) {
    LevelUpBurst burst;
    burst.Start(5.0);
    EXPECT_TRUE(burst.Playing(5.0 + LevelUpBurst::Seconds * 0.5));
    // The end is exclusive: at exactly Seconds after the start it no longer plays.
    EXPECT_FALSE(burst.Playing(5.0 + LevelUpBurst::Seconds));
    Drawn full = DrawWith([&](RenderContext& ctx) { burst.Draw(ctx, {960, 540}, 100, 5.05, false); });
    Drawn soft = DrawWith([&](RenderContext& ctx) { burst.Draw(ctx, {960, 540}, 100, 5.05, true); });
    // Draw is called past the end without asking Playing first, so it has to check the time
    // itself.
    Drawn over = DrawWith([&](RenderContext& ctx) { burst.Draw(ctx, {960, 540}, 100, 6.0, false); });
    EXPECT_GT(full.Triangles, soft.Triangles) << "no bright core";
    EXPECT_GT(soft.Triangles, 0);
    // The 2 allows for rounding to whole alpha steps: half of 201 may become 101, and 202 still
    // passes.
    EXPECT_LE(soft.MaxAlpha * 2, full.MaxAlpha + 2) << "half the strength";
    EXPECT_EQ(over.Triangles, 0) << "it ends";
}

}  // namespace
}  // namespace Brackenholt

namespace Brackenholt {
namespace {

TEST(CueShapes, AnArrowsTipPointsAtItsAngleOnTheScreen) {
    struct Case {
        float Degrees;
        Vec2 Tip;  // direction on screen, y down
    };
    // Angles run counter-clockwise from the right while screen y grows downwards, hence the
    // flipped sign: 90 degrees gives (0, -1), with the tip at (500, 400) and the notch at (500,
    // 525).
    for (Case c : {Case{0, {1, 0}}, Case{90, {0, -1}}, Case{180, {-1, 0}}, Case{-90, {0, 1}}, Case{150, {-0.866f, -0.5f}}}) {
        NullRenderBackend backend(1920, 1080);
        backend.KeepVertices(true);
        backend.BeginFrame(Color{0, 0, 0, 1});
        RenderContext ctx(backend);
        ctx.BeginFrame(CameraView::Make({0, 0}, 5.4f, 1920, 1080), true);
        CueShapes::Arrow(ctx, {500, 500}, c.Degrees, 100, Color{1, 0, 0, 1}, Color{0, 0, 0, 1});
        ctx.Flush();
        // Outline and head have to share one draw call, because the vertices are read from the
        // first call alone.
        ASSERT_EQ(backend.Calls().size(), 1u);
        const auto& v = backend.Calls()[0].Vertices;
        // Six vertices for the outline, then six for the head, which is why the head is read from
        // index 6.
        ASSERT_EQ(v.size(), 12u);
        // The filled head (after its outline) begins at its tip; its notch is behind the centre.
        EXPECT_NEAR(v[6].X, 500 + c.Tip.x * 100, 0.5f) << c.Degrees;
        EXPECT_NEAR(v[6].Y, 500 + c.Tip.y * 100, 0.5f) << c.Degrees;
        EXPECT_NEAR(v[8].X, 500 - c.Tip.x * 25, 0.5f) << c.Degrees;
        EXPECT_NEAR(v[8].Y, 500 - c.Tip.y * 25, 0.5f) << c.Degrees;
    }
}

}  // namespace
}  // namespace Brackenholt
