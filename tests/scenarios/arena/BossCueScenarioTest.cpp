// What the boss's cues read from a real run: when the script brings a mini-boss, where it will
// come from, and how much of its HP is left.
#include <cmath>
#include <memory>
#include <optional>

#include "arena/CameraController.h"
#include "arena/EnemyMiniBoss.h"
#include "arena/LevelConfig.h"
#include "effects/BossAlert.h"
#include "effects/RunCues.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/render/Camera.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/PanelManager.h"
#include "scenarios/arena/ArenaScene.h"
#include "settings/Accessibility.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt::Testing {
namespace {

// Goes by the component rather than the name, in the form SecondsUntilSpawn takes as its filter.
bool IsBoss(const GameObject& prefab) { return prefab.GetComponent<EnemyMiniBoss>() != nullptr; }

// Replaces the arena's waves with a short script, then compares what the spawner foretells with
// what the cues show and where the boss really appears. Launch a scene before calling Play or
// Wave: both work on the current scene, and a new launch discards what they set.
class BossCueScenario : public ArenaScene {
protected:
    // `every` is the seconds between spawns and `seconds` the length of the wave. `prefab` must
    // name a template of the running scene, since the result of the look-up is used directly.
    EnemyWave Wave(const char* prefab, float every, int seconds, float hpScale = 1) {
        EnemyWave w;
        w.Name = prefab;
        w.GenerateDuration = every;
        w.Seconds = seconds;
        w.HPScale = hpScale;
        w.EnemyPrefab = FindTemplate(GetEngine(), prefab)->Handle();
        return w;
    }
    void Play(std::vector<EnemyWave> waves) {
        auto config = std::make_shared<LevelConfig>();
        config->EnemyWaveGroups.push_back(EnemyWaveGroup{"test", "", std::move(waves)});
        // The scene's own list is emptied as well, so the script is the one source of waves.
        Generator().Configs.clear();
        Generator().Config = config;
    }
    std::vector<EnemyMiniBoss*> Bosses() { return GetWorld().FindAll<EnemyMiniBoss>(); }

    /// Five quiet seconds (an interval longer than its wave makes nothing), then a boss 3 s on.
    void PlayQuietThenBoss() { Play({Wave("Slime", 10, 5), Wave("MiniBoss", 3, 3)}); }

    /// Answers the HUD's weapon choice with the first card, which resumes the run.
    void PickAWeapon() {
        // Gives the HUD time to open its weapon choice before the cards are looked up.
        Step(2);
        auto* hud = Host().Services().Panels->Get<UIGamePanel>();
        ASSERT_NE(hud, nullptr);
        // Inactive cards are not on offer, so the first active one is tapped.
        for (GameObject* card : hud->ExpUpgradePanel->UpgradeRoot->Object().Children())
            if (card->ActiveSelf()) {
                Host().Tap(*card);
                break;
            }
        // The tap needs a few frames to be handled; a time scale of 1 then shows that the pause
        // has been released.
        Step(3);
        ASSERT_EQ(GetEngine().GetTime().TimeScale(), 1);
    }

    // Arrows for anything but a boss are skipped; no value means no boss arrow is up.
    std::optional<RunCues::EdgeArrow> BossArrow() {
        for (const RunCues::EdgeArrow& a : GetEngine().Service<RunCues>()->Arrows())
            if (a.Boss) return a;
        return std::nullopt;
    }
    // The border's corners are read afresh on each call because they move with the camera.
    Vec2 Low() { return CameraController::LBTrans()->Position().XY(); }
    Vec2 High() { return CameraController::RTTrans()->Position().XY(); }
    bool OnBorder(Vec2 p) {
        Vec2 low = Low(), high = High();
        // Compares exactly, without a tolerance: a point counts only if one coordinate equals that
        // of an edge. With corners (0, 0) and (10, 6), the point (10, 3) is on a side, while (5,
        // 3) is inside and fails.
        bool side = (p.x == low.x || p.x == high.x) && p.y >= low.y && p.y <= high.y;
        bool cap = (p.y == low.y || p.y == high.y) && p.x >= low.x && p.x <= high.x;
        return side || cap;
    }
    /// Which way `p` lies from the screen's centre, as an edge arrow gives it.
    float DegreesFromCamera(Vec2 p) {
        Vec2 camera = CameraController::LBTrans()->Parent()->Position().XY();
        // Degrees run counterclockwise from the right, between -180 and 180: straight up is 90,
        // straight down -90.
        return std::atan2(p.y - camera.y, p.x - camera.x) * 180.0f / 3.14159265f;
    }
};

TEST_F(BossCueScenario, TheArrowComesWithTheBannerAndPointsWhereTheBossIsThenMade) {
    LaunchWithHud();
    // Plenty of HP, so that a few hits do not end the run before the boss comes.
    Global::HP = 1000;
    PlayQuietThenBoss();
    PickAWeapon();
    const RunCues& cues = *GetEngine().Service<RunCues>();
    const Vec2 kTouch{960, 540};
    int shownFrames = 0;
    std::optional<RunCues::EdgeArrow> last;
    // Five quiet seconds and three of the boss's wave put it at about 8 s, so ten seconds leave
    // some slack.
    for (int i = 0; i < 60 * 10; ++i) {
        Step();
        if (!Bosses().empty()) break;
        std::optional<Vec2> foretold = Generator().ForetoldBossPoint();
        std::optional<RunCues::EdgeArrow> arrow = BossArrow();
        float alpha = cues.Alert().BannerAlpha();
        // Zero alpha means the banner is not up yet, and then neither the arrow nor the place may
        // exist.
        if (alpha == 0) {
            ASSERT_FALSE(arrow) << "no arrow before the banner, frame " << i;
            ASSERT_FALSE(foretold) << "nor a place drawn, frame " << i;
            continue;
        }
        ASSERT_TRUE(foretold) << "the place is drawn as the banner comes";
        ASSERT_TRUE(arrow) << "the arrow shows with the banner";
        EXPECT_FLOAT_EQ(arrow->Alpha, alpha) << "and fades in with it";
        EXPECT_NEAR(arrow->Degrees, DegreesFromCamera(*foretold), 10) << "toward the place, the boss's middle above it";
        // The hero walks off during the banner, so the border the boss comes on moves with it.
        if (shownFrames++ == 0)
            Script().PointerDown(NextFrame(), kTouch).PointerMove(NextFrame() + 1, kTouch + Vec2{-300, 150});
        // Reached once, on the sixtieth frame with the banner showing.
        if (shownFrames == 60) {
            // A paused run holds the announcement where it is.
            std::optional<float> due = Generator().SecondsUntilSpawn(EnemyGenerator::IsAnnounced, 10);
            // Held to the end of this block, after which the run and the loop go on.
            PauseClaim pause = GetEngine().GetTime().ClaimPause("test");
            Step(90);
            EXPECT_EQ(Generator().ForetoldBossPoint()->x, foretold->x);
            EXPECT_EQ(Generator().ForetoldBossPoint()->y, foretold->y);
            ASSERT_TRUE(BossArrow());
            EXPECT_EQ(BossArrow()->At.x, arrow->At.x);
            EXPECT_EQ(BossArrow()->At.y, arrow->At.y);
            EXPECT_EQ(cues.Alert().BannerAlpha(), alpha);
            EXPECT_EQ(Generator().SecondsUntilSpawn(EnemyGenerator::IsAnnounced, 10), due);
            EXPECT_TRUE(Bosses().empty());
        }
        // The loop breaks as soon as a boss exists, so this keeps the arrow of the last frame
        // before it was made.
        last = arrow;
    }
    ASSERT_EQ(Bosses().size(), 1u);
    // The 90 paused frames run inside a single pass of the loop, so they are not counted here.
    EXPECT_NEAR(shownFrames, EnemyGenerator::AnnounceSeconds * 60, 3) << "the whole lead long";
    Vec2 at = Bosses().front()->Object().Position().XY();
    EXPECT_TRUE(OnBorder(at)) << "made on the border as it stands when it is made: (" << at.x << ", " << at.y << ") on "
                              << Low().x << ", " << Low().y << " to " << High().x << ", " << High().y;
    ASSERT_TRUE(last);
    Rect sprite;
    ASSERT_TRUE(Bosses().front()->Sprite->WorldBounds(sprite));
    // The arrow aims at the middle of the sprite, not at the object's own position.
    Vec2 middle{sprite.x + sprite.w * 0.5f, sprite.y + sprite.h * 0.5f};
    EXPECT_NEAR(last->Degrees, DegreesFromCamera(middle), 1) << "it came from where the arrow pointed";
    EXPECT_FALSE(Generator().ForetoldBossPoint()) << "spent on the boss";
    // From here on the boss itself is shown: on screen, or by an arrow to it that did not jump.
    if (auto arrow = BossArrow()) EXPECT_NEAR(arrow->Degrees, last->Degrees, 1);
    else EXPECT_TRUE(Camera::Main(GetWorld())->ViewRect().Overlaps(sprite)) << "neither seen nor pointed at";
}

// How wide the boss's arrow was drawn in the last frame, in pixels, from its fill's corners.
float DrawnArrowWidth(Renderer& renderer) {
    // The arrow is recognised by its fill colour alone. Alpha is left out of the match, so fading
    // does not hide it.
    Rgba8 fill = ToRgba8(RunCues::BossArrowFill);
    // If no vertex matches, the result is minus infinity, which fails a check for a width above
    // zero. Vertices at 100 and 130 give 30.
    float low = INFINITY, high = -INFINITY;
    for (const auto& call : static_cast<NullRenderBackend&>(renderer.Backend()).Calls())
        for (const RenderVertex& v : call.Vertices)
            if (v.R == fill.R && v.G == fill.G && v.B == fill.B) {
                low = std::fmin(low, v.X);
                high = std::fmax(high, v.X);
            }
    return high - low;
}

TEST_F(BossCueScenario, TheArrowsPulseStandsStillWhilePausedAndWithReducedFlashing) {
    LaunchWithHud();
    Global::HP = 1000;
    PlayQuietThenBoss();
    PickAWeapon();
    Renderer& renderer = *Host().Services().Render;
    // DrawnArrowWidth reads the vertices of the recorded calls, so the backend must keep them from
    // here on.
    static_cast<NullRenderBackend&>(renderer.Backend()).KeepVertices(true);
    ASSERT_TRUE(Host().StepUntil([&] { return GetEngine().Service<RunCues>()->Alert().BannerAlpha() >= 1; }, 60 * 8));
    // Runs the given number of frames and records the arrow's width after each.
    auto widths = [&](int frames) {
        std::vector<float> out;
        for (int i = 0; i < frames; ++i) {
            Step();
            out.push_back(DrawnArrowWidth(renderer));
        }
        return out;
    };
    // The widest less the narrowest: zero means the arrow never changed size. The list must not be
    // empty.
    auto spread = [](const std::vector<float>& w) {
        return *std::max_element(w.begin(), w.end()) - *std::min_element(w.begin(), w.end());
    };
    ASSERT_GT(widths(1).front(), 0) << "the boss's arrow is drawn";
    EXPECT_GT(spread(widths(30)), 1) << "it pulses while the run goes on";
    {
        // Released at the end of the block, so the run is moving again when reduced flashing is
        // measured.
        PauseClaim pause = GetEngine().GetTime().ClaimPause("test");
        EXPECT_EQ(spread(widths(30)), 0) << "and stands still while it is paused";
    }
    Accessibility::ReducedFlashing = true;
    std::vector<float> reduced = widths(30);
    // The setting is static and outlives this scene, so it is put back before anything else runs.
    Accessibility::ReducedFlashing = false;
    EXPECT_EQ(spread(reduced), 0) << "reduced flashing: no pulse";
}

// The foretold place is part of a saved run: a run continued during the banner brings its boss
// where the saved one does, not from a fresh draw.
TEST_F(BossCueScenario, ARunSavedDuringTheBannerBringsItsBossWhereTheSavedOneDoes) {
    // Measured from the border's lower left corner, so the two runs can be compared even if their
    // cameras stand in different places.
    auto bossOffset = [this] {
        EXPECT_TRUE(Host().StepUntil([&] { return !Bosses().empty(); }, 60 * 10));
        return Bosses().empty() ? Vec2{} : Bosses().front()->Object().Position().XY() - Low();
    };
    Launch();
    PlayQuietThenBoss();
    ASSERT_TRUE(Host().StepUntil([&] { return Generator().ForetoldBossPoint().has_value(); }, 60 * 10));
    // Half a second into the announcement, so the place is already drawn when the state is
    // written.
    Step(30);
    SnapshotWriter saved;
    Generator().WriteState(saved);
    Random& rng = GetEngine().Rng();
    // Taken before the first run goes on, since later draws would change it. It dates from after
    // the place was drawn, so drawing again in the continued run would be likely to give another
    // place.
    const std::uint64_t state = rng.State(), increment = rng.Increment();
    Vec2 original = bossOffset();

    Launch();
    PlayQuietThenBoss();
    // One frame runs first, so the saved state is read into a spawner that is already under way.
    Step();
    SnapshotReader in(saved.Bytes());
    Generator().ReadState(in);
    ASSERT_TRUE(in.Ok()) << in.Error();
    GetEngine().Rng().SetState(state, increment);
    ASSERT_TRUE(Generator().ForetoldBossPoint());
    Vec2 continued = bossOffset();
    EXPECT_EQ(continued.x, original.x);
    EXPECT_EQ(continued.y, original.y);
}

TEST_F(BossCueScenario, AForetoldPlaceOffTheBorderIsADamagedSave) {
    struct Case {
        const char* What;
        std::uint8_t Edge;
        float Along;
        bool Ok;
    };
    // Sides are numbered 0 to 3 and the position along one goes from 0 to 1, both ends included.
    for (Case c : {Case{"the top side's far end", 3, 1, true}, Case{"a fifth side", 4, 0.5f, false},
                   Case{"past a side's end", 0, 1.5f, false}, Case{"before its start", 2, -0.25f, false}}) {
        // Each case gets a new scene, so nothing left by a rejected read reaches the next.
        Launch();
        PlayQuietThenBoss();
        Step();
        SnapshotWriter out;
        // Written by hand in the order and types ReadState expects; a change to the saved format
        // has to be repeated here.
        out.I32(1);
        out.Bool(true);
        out.F64(4);
        out.F64(4);
        out.Bool(true);
        out.U8(c.Edge);
        out.F32(c.Along);
        SnapshotReader in(out.Bytes());
        Generator().ReadState(in);
        EXPECT_EQ(in.Ok(), c.Ok) << c.What;
        // A rejected save must also leave no foretold place behind.
        EXPECT_EQ(Generator().ForetoldBossPoint().has_value(), c.Ok) << c.What;
    }
}

TEST_F(BossCueScenario, TheSpawnerTellsAheadWhenTheBossComesWithoutChangingIt) {
    Launch();
    Global::HP = 1000;
    // Slimes for 2 s, a wave that is not the boss's; then the boss 3 s into its own wave,
    // and a later one beyond a short horizon.
    Play({Wave("Slime", 1, 2), Wave("Bat", 5, 2), Wave("MiniBoss", 3, 3, 2), Wave("Slime", 1, 20),
          Wave("MiniBoss", 1, 1)});
    Step();
    // One frame has already run, so `frame` counts the frames completed and `now` is the run's
    // time.
    int frame = 1;
    std::optional<float> predictedAt;  // run seconds, as first foretold
    float cameAt = -1;
    for (; frame < 60 * 8 && cameAt < 0; ++frame) {
        float now = static_cast<float>(frame) * kFrame;
        std::optional<float> left = Generator().SecondsUntilSpawn(IsBoss, 30);
        ASSERT_TRUE(left) << "at " << now;
        // Fixed at the first forecast. Time passed plus time left must then stay the same, which
        // also shows that asking every frame does not disturb the spawner.
        if (!predictedAt) predictedAt = now + *left;
        EXPECT_NEAR(now + *left, *predictedAt, kFrame * 1.5f) << "the forecast holds at " << now;
        // A horizon a tenth of a second too short must not find the boss.
        EXPECT_FALSE(Generator().SecondsUntilSpawn(IsBoss, *left - 0.1f)) << "beyond the horizon";
        Step();
        // The step just taken is not in `frame` until the loop advances, hence the one added.
        if (!Bosses().empty()) cameAt = static_cast<float>(frame + 1) * kFrame;
    }
    ASSERT_GT(cameAt, 0);
    // The slimes' 2 s, the bats' 2 s, in which their interval of 5 s makes none, and the boss's 3
    // s: 7 s.
    EXPECT_NEAR(*predictedAt, 2 + 2 + 3, kFrame * 1.5f);
    EXPECT_NEAR(cameAt, *predictedAt, kFrame * 1.5f) << "it came when foretold";
    // The next one: 20 s of slimes, then one at once into its wave.
    std::optional<float> next = Generator().SecondsUntilSpawn(IsBoss, 30);
    ASSERT_TRUE(next);
    // The first boss comes as its wave of 3 s ends, so what remains is the slimes' 20 s and the
    // next boss's interval of 1 s.
    EXPECT_NEAR(*next, 20 + 1, kFrame * 2);
}

TEST_F(BossCueScenario, TheHealthBarFollowsTheBossesHp) {
    // No waves, so the bosses placed below are the only ones the bar can count.
    LaunchWithoutWaves();
    Global::HP = 1000;
    EXPECT_FALSE(BossAlert::BossHealth(GetWorld())) << "no boss, no bar";
    auto& first = *Host().SpawnTemplate("MiniBoss", {40, 0}).GetComponent<EnemyMiniBoss>();
    first.SetHPScale(2);  // as its wave scales it, before it starts
    Step();
    // The scale of 2 has doubled a base of 50; the second boss below keeps its 50.
    ASSERT_EQ(first.StartHP(), 100);
    EXPECT_FLOAT_EQ(*BossAlert::BossHealth(GetWorld()), 1);
    first.HP = 25;
    EXPECT_FLOAT_EQ(*BossAlert::BossHealth(GetWorld()), 0.25f);

    auto& second = *Host().SpawnTemplate("MiniBoss", {-40, 0}).GetComponent<EnemyMiniBoss>();
    Step();
    // Current HP is summed over starting HP: 75 / 150 = 0.5.
    EXPECT_FLOAT_EQ(*BossAlert::BossHealth(GetWorld()), (25.0f + 50) / (100 + 50)) << "one bar for both";
    // No frame runs after this, so the boss is still in the world and has to be left out because
    // of its HP. Both its sums go, leaving 50 / 50; keeping its starting HP would give 50 / 150.
    first.HP = 0;  // fallen, gone at its next update
    EXPECT_FLOAT_EQ(*BossAlert::BossHealth(GetWorld()), 1) << "the fallen one no longer counts";
    // Below zero counts as fallen too, and with no boss standing there is no value at all rather
    // than an empty bar.
    second.HP = -5;
    EXPECT_FALSE(BossAlert::BossHealth(GetWorld()));
}

}  // namespace
}  // namespace Brackenholt::Testing
