#include <cmath>
#include <set>

#include "arena/CameraController.h"
#include "arena/RepeatTileController.h"
#include "arena/ScreenAdapter.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/Tilemap.h"
#include "scenarios/arena/ArenaScene.h"

namespace Brackenholt::Testing {
namespace {

class CameraGroundScenario : public ArenaScene {
protected:
    GameObject& CameraObject() { return Camera::Main(GetWorld())->Object(); }
    CameraController& Controller() { return *CameraObject().GetComponent<CameraController>(); }
    /// Teleports the hero with the camera and the screen edge, as if it had walked there:
    /// an edge that sweeps over the hero to catch up would fling it away.
    void MoveHero(Vec2 at) {
        // The distance is taken before anything moves, and all objects are shifted by it, so their
        // places relative to each other stay the same.
        Vec2 by = at - Hero().Object().Position().XY();
        auto shift = [by](GameObject& o) {
            Vec3 p = o.Position();
            o.SetPosition(Vec3{p.x + by.x, p.y + by.y, p.z});
        };
        shift(Hero().Object());
        shift(CameraObject());
        GameObject& edge = GetWorld().FindFirst<ScreenAdapter>()->Object();
        // An edge that hangs under the camera has already moved with it; shifting it too would
        // move it twice.
        if (edge.Parent() != &CameraObject()) shift(edge);
    }
    GameObject& Ground() {
        for (GameObject* root : GetWorld().Roots())
            if (root->GetComponent<RepeatTileController>()) return *root;
        // Throws because the function returns a reference and has no way to say that nothing was
        // found.
        throw std::runtime_error("the scene has no ground");
    }
    Vec2 TilePosition(std::size_t child) { return Ground().Children().at(child)->Position().XY(); }
};

// A rate of 20 per second over a frame of 1/60 s gives 1 - e^(-1/3) = 0.283. It holds just for
// frames of that length at a time scale of 1.
const float kFollow = 1 - std::exp(-20.0f / 60.0f);  // 28.3 % of the way each frame

TEST_F(CameraGroundScenario, TheCameraFollowsTheHeroWithExponentialSmoothing) {
    LaunchWithoutWaves();
    Step();
    EXPECT_EQ(GetEngine().GetTime().TargetFrameRate(), 60);
    float z = CameraObject().Position().z;
    Hero().Object().SetPosition(Vec3{6, -3, 0});  // inside the view, the camera left behind
    // The prediction starts at the origin, where the camera stands. For x the first frame gives 6
    // * 0.283 = 1.70 and the second 1.70 + 4.30 * 0.283 = 2.92.
    float x = 0, y = 0;
    for (int i = 0; i < 5; ++i) {
        Step();
        x += (6 - x) * kFollow;
        y += (-3 - y) * kFollow;
        EXPECT_NEAR(CameraObject().Position().x, x, 1e-4f);
        EXPECT_NEAR(CameraObject().Position().y, y, 1e-4f);
        EXPECT_EQ(CameraObject().Position().z, z);
    }
    EXPECT_NEAR(kFollow, 0.283f, 1e-3f);

    GetEngine().GetTime().SetTimeScale(0);  // paused: it does not follow
    Vec3 frozen = CameraObject().Position();
    Step(10);
    EXPECT_EQ(CameraObject().Position(), frozen);

    // Time runs again, so that standing still below comes from the missing hero and not from the
    // pause.
    GetEngine().GetTime().SetTimeScale(1);
    Hero().Object().Destroy();  // without a hero it stands where it was
    frozen = CameraObject().Position();
    Step(10);
    EXPECT_EQ(CameraObject().Position(), frozen);
}

TEST_F(CameraGroundScenario, AShakeJittersWithGrowingAmplitudeForThirtyFramesAndARepeatRestartsIt) {
    LaunchWithoutWaves();
    Step(30);
    // Offsets from where the follow alone would put the camera (the hero stands at the origin).
    auto shakeOffsets = [this](int frames, float timeScale) {
        std::vector<Vec2> offsets;
        for (int i = 0; i < frames; ++i) {
            Vec2 before = CameraObject().Position().XY();
            Step();
            // At time scale 0 the camera does not follow, so its whole movement counts as shake.
            float f = timeScale > 0 ? kFollow : 0;
            // Predicts from where the camera really was, earlier jitter included, so the
            // difference is the jitter of this frame alone.
            Vec2 followed = before + (Hero().Object().Position().XY() - before) * f;
            offsets.push_back(CameraObject().Position().XY() - followed);
        }
        return offsets;
    };

    CameraController::Shake();
    std::vector<Vec2> offsets = shakeOffsets(30, 1);
    for (int i = 0; i < 30; ++i) {
        // The limit grows evenly: at i = 14 it is 0.2 * (1 - 15 / 30) = 0.1.
        float a = 0.2f * (1 - (29.0f - static_cast<float>(i)) / 30);  // 0.2/30 in the first frame, 0.2 in the last
        EXPECT_LE(std::fabs(offsets[i].x), a + 1e-5f) << "frame " << i;
        EXPECT_LE(std::fabs(offsets[i].y), a + 1e-5f) << "frame " << i;
    }
    // Without this, a shake that does not move the camera at all would pass the limits above.
    EXPECT_GT(std::fabs(offsets[29].x) + std::fabs(offsets[29].y), 0.02f);
    EXPECT_FALSE(Controller().Shaking());
    EXPECT_NEAR(shakeOffsets(1, 1)[0].Length(), 0, 1e-5f) << "following again";

    // Two bombs ten frames apart: one shake of forty frames.
    CameraController::Shake();
    shakeOffsets(10, 1);
    CameraController::Shake();
    // 10 + 29 = 39 frames in, the shake still runs, and the 40th ends it. The second call starts
    // the 30 frames afresh; adding them to the rest would give 60.
    shakeOffsets(29, 1);
    EXPECT_TRUE(Controller().Shaking());
    shakeOffsets(1, 1);
    EXPECT_FALSE(Controller().Shaking());

    // Paused, a shake still counts its frames and jitters round the frozen camera.
    GetEngine().GetTime().SetTimeScale(0);
    CameraController::Shake();
    offsets = shakeOffsets(30, 0);
    EXPECT_FALSE(Controller().Shaking());
    EXPECT_GT(std::fabs(offsets[29].x), 0.0f);
}

TEST_F(CameraGroundScenario, TheSpawnMarkersSitJustOutsideTheViewAndMoveWithTheCamera) {
    LaunchWithoutWaves();
    Step();
    Rect view = Camera::Main(GetWorld())->ViewRect();
    EXPECT_NEAR(view.w, 19.2f, 1e-4f);
    EXPECT_NEAR(view.h, 10.8f, 1e-4f);
    // Copies of the positions, kept to measure how far the markers have moved further down.
    Vec3 lb = CameraController::LBTrans()->Position(), rt = CameraController::RTTrans()->Position();
    EXPECT_LT(lb.x, view.x - 0.5f);
    EXPECT_LT(lb.y, view.y - 1.3f) << "a brute's head stays below the bottom edge";
    EXPECT_GT(rt.x, view.x + view.w + 0.5f);
    EXPECT_GT(rt.y, view.y + view.h + 0.5f);
    EXPECT_LT(rt.x - lb.x, view.w + 3) << "and not far outside";

    MoveHero({30, 30});
    // Two seconds let the camera's follow even out any remaining distance before the markers are
    // compared.
    Step(120);
    EXPECT_NEAR(CameraController::LBTrans()->Position().x - lb.x, 30, 1e-2f);
    EXPECT_NEAR(CameraController::RTTrans()->Position().y - rt.y, 30, 1e-2f);
}

TEST_F(CameraGroundScenario, TheGroundBlockMovesEverySixtyFramesToTheHerosTileArea) {
    LaunchWithoutWaves();
    Step();
    ASSERT_EQ(Ground().Children().size(), 9u) << "the authored tilemap and its eight copies";
    Tilemap& tiles = *Ground().Children()[0]->GetComponent<Tilemap>();
    // The expected positions below rest on this size: one area is 20 cells each way.
    ASSERT_EQ(tiles.Size(), (Cell{20, 20}));

    // Children: the middle (the authored map), then up, down, left, right, up-left, up-right,
    // down-left, down-right.
    const Vec2 offsets[] = {{0, 0}, {0, 1}, {0, -1}, {-1, 0}, {1, 0}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}};
    auto expectBlockAt = [&](int areaX, int areaY) {
        for (std::size_t i = 0; i < 9; ++i) {
            // For area (2, -1) and child 5, up-left, this gives ((2 - 1) * 20, (-1 + 1) * 20) =
            // (20, 0).
            Vec2 expected{(static_cast<float>(areaX) + offsets[i].x) * 20,
                          (static_cast<float>(areaY) + offsets[i].y) * 20};
            EXPECT_EQ(TilePosition(i), expected) << "tilemap " << i << " for area (" << areaX << ", " << areaY << ")";
        }
    };
    expectBlockAt(0, 0);

    MoveHero({45.5f, -6.5f});  // cell (45, -7)
    // Stops one frame short of a multiple of 60, so the single Step after the loop is the one that
    // moves the block. Until then it must stay, although the hero has already left the middle
    // area.
    while (GetEngine().GetTime().FrameCount() % 60 != 59) {
        Step();
        expectBlockAt(0, 0);
    }
    Step();
    expectBlockAt(2, -1);  // areas are rounded down: cell -7 lies in area -1
    EXPECT_EQ(TilePosition(0), (Vec2{40, -20}));
    EXPECT_EQ(TilePosition(5), (Vec2{20, 0}));    // up-left
    EXPECT_EQ(TilePosition(8), (Vec2{60, -40}));  // down-right

    MoveHero({-4.5f, 0.5f});  // cell (-5, 0)
    // Sixty frames are one full period, so a move falls within them wherever the count stands.
    // Cell -5 over 20 rounds down to area -1; cutting towards zero would give 0 and leave the hero
    // outside the middle map.
    Step(60);
    expectBlockAt(-1, 0);
    EXPECT_EQ(TilePosition(0), (Vec2{-20, 0})) << "the hero's cell lies in the middle";
}

TEST_F(CameraGroundScenario, WalkingAnyWayTheGroundCoversTheWholeView) {
    const Vec2 directions[] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}};
    for (Vec2 d : directions) {
        LaunchWithoutWaves();
        Global::MovementSpeedRate = 2;  // faster than the upgrades make it
        Step();
        std::uint64_t frame = NextFrame();
        // Presses at one point and drags 100 pixels from it in the next frame; with no release
        // queued, the walk lasts for all 600 frames. Pointer y runs downwards, so d.y is
        // subtracted to make (0, 1) mean up.
        Script().PointerDown(frame, {960, 540}).PointerMove(frame + 1, Vec2{960 + d.x * 100, 540 - d.y * 100});
        for (int i = 0; i < 10 * 60; ++i) {
            Step();
            // The nine copies form one block of three areas each way round the middle one.
            Vec2 middle = TilePosition(0);
            Rect block{middle.x - 20, middle.y - 20, 60, 60};
            Rect view = Camera::Main(GetWorld())->ViewRect();
            // ASSERT ends the test at the first frame that shows a gap, where EXPECT could report
            // the same one hundreds of times.
            ASSERT_TRUE(view.x >= block.x && view.y >= block.y && view.x + view.w <= block.x + block.w &&
                        view.y + view.h <= block.y + block.h)
                << "walking (" << d.x << ", " << d.y << "), frame " << i << ": the view at (" << view.x << ", "
                << view.y << ") leaves the ground";
        }
        // Proves that the hero really walked: 80 units is beyond the block around the start, which
        // reaches from -20 to 40, so the ground must have moved along.
        EXPECT_GT((Hero().Object().Position().XY()).Length(), 80.0f);
    }
}

TEST_F(CameraGroundScenario, TheScreenEdgeSpansTheVisibleWidth) {
    struct Case {
        int Width, Height;
        float HalfWidth;
    };
    // The half height stays 5.4 and the half width follows the aspect ratio: 5.4 * 1440 / 1080 =
    // 7.2 and 5.4 * 2400 / 1080 = 12.
    for (Case c : {Case{1920, 1080, 9.6f}, Case{1440, 1080, 7.2f}, Case{2400, 1080, 12.0f}}) {
        GameHostOptions options;
        options.Width = c.Width;
        options.Height = c.Height;
        LaunchWithoutWaves(options);
        auto* edge = GetWorld().FindFirst<EdgeCollider2D>();  // the screen edge, which follows the camera
        const float h = c.HalfWidth;
        // Clockwise from the top left; the fifth point repeats the first to close the outline.
        std::vector<Vec2> expected{{-h, 5.4f}, {h, 5.4f}, {h, -5.4f}, {-h, -5.4f}, {-h, 5.4f}};
        ASSERT_EQ(edge->Points().size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(edge->Points()[i].x, expected[i].x, 1e-4f) << c.Width << "x" << c.Height << " point " << i;
            EXPECT_EQ(edge->Points()[i].y, expected[i].y);
        }
    }
}

// Enemies appear outside the visible area at every aspect from 4:3 to 21:9, and after the
// window is resized: a 20:9 phone in landscape shows more than the 16:9 the markers were
// placed for.
TEST_F(CameraGroundScenario, EnemiesAppearOutsideTheViewAtEveryAspectAndAfterAResize) {
    struct Case {
        int Width, Height;
        int ResizeWidth, ResizeHeight;  // 0: no resize
    };
    const Case cases[] = {{1920, 1080, 0, 0}, {844, 390, 0, 0},       {2520, 1080, 0, 0},
                          {1440, 1080, 0, 0}, {1920, 1080, 2520, 1080}, {2520, 1080, 1440, 1080}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Width << "x" << c.Height << " resized to " << c.ResizeWidth);
        GameHostOptions options;
        options.Width = c.Width;
        options.Height = c.Height;
        Launch(options);
        Global::HP = 1000;
        Step();
        if (c.ResizeWidth > 0) {
            auto* backend = dynamic_cast<NullRenderBackend*>(&Host().Services().Render->Backend());
            ASSERT_NE(backend, nullptr);
            backend->SetOutputSize(c.ResizeWidth, c.ResizeHeight);
        }
        std::set<const Enemy*> seen;
        int checked = 0;
        for (int frame = 0; frame < 20 * 60 && checked < 12; ++frame) {
            Step();
            Rect view = Camera::Main(GetWorld())->ViewRect();
            for (Enemy* e : Enemies()) {
                if (!seen.insert(e).second) continue;
                Vec2 at = e->Object().Position().XY();
                EXPECT_FALSE(at.x > view.x && at.x < view.x + view.w && at.y > view.y && at.y < view.y + view.h)
                    << "appeared at (" << at.x << ", " << at.y << "), inside the view";
                ++checked;
            }
        }
        EXPECT_GE(checked, 12);
        // The markers are where they were authored at 16:9 and never nearer.
        Vec3 lb = CameraController::LBTrans()->LocalPosition(), rt = CameraController::RTTrans()->LocalPosition();
        EXPECT_LE(lb.x, -10.6f);
        EXPECT_GE(rt.x, 10.6f);
        EXPECT_EQ(lb.y, -7.0f);
        EXPECT_EQ(rt.y, 6.2f);
    }
}

}  // namespace
}  // namespace Brackenholt::Testing
