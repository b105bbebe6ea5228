#include "effects/RunCues.h"

#include <cmath>

#include "arena/Enemy.h"
#include "arena/EnemyGenerator.h"
#include "arena/EnemyMiniBoss.h"
#include "arena/Player.h"
#include "effects/CueShapes.h"
#include "effects/EdgePointer.h"
#include "effects/GemGlint.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderContext.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/UiSystem.h"
#include "settings/Accessibility.h"
#include "state/Global.h"
#include "ui/UIGamePanel.h"
#include "ui/UnlockedIconPanel.h"

namespace Brackenholt {

namespace {

static_assert(BossAlert::LeadSeconds == EnemyGenerator::AnnounceSeconds,
              "the banner shows while the spawner already knows where the boss comes");

int BossesAlive(const World& world) {
    int n = 0;
    for (const EnemyMiniBoss* boss : world.FindAll<EnemyMiniBoss>())
        if (boss->HP > 0) ++n;
    return n;
}

const UiNode* NodeOf(const UiSystem& ui, const void* object) {
    for (const UiNode& node : ui.ScreenNodes())
        if (node.Object == object) return &node;
    return nullptr;
}

// The middle half: an arrow stays until it shows, since a sliver of a sprite at the screen's
// edge is easily missed.
Rect Middle(const Rect& b) { return Rect{b.x + b.w * 0.25f, b.y + b.h * 0.25f, b.w * 0.5f, b.h * 0.5f}; }

// Where the boss to come will be drawn: its template's sprite as if it stood at `at`, so that
// the arrow does not jump when the boss itself takes over.
Rect ForetoldBounds(Vec2 at, const GameObject* prefab) {
    const EnemyMiniBoss* boss = prefab ? prefab->GetComponent<EnemyMiniBoss>() : nullptr;
    Rect b;
    if (!boss || !boss->Sprite || !boss->Sprite->WorldBounds(b)) return Rect{at.x, at.y, 0, 0};
    Vec2 from = prefab->Position().XY();
    return Rect{b.x + at.x - from.x, b.y + at.y - from.y, b.w, b.h};
}

// Canvas units (y up) to screen pixels (y down).
Rect ToPixels(const Rect& r, float scale, float screenHeight) {
    return {r.x * scale, screenHeight - (r.y + r.h) * scale, r.w * scale, r.h * scale};
}

}  // namespace

RunCues::RunCues(Engine& engine) : mEngine(engine) {
    if (auto* renderer = engine.Service<Renderer>())
        mPass = renderer->AddPass(RenderPassOrder::RunCues, [this](RenderContext& ctx) { Draw(ctx); });
    mLevel = Global::Level.Register([this](int level) { OnLevel(level); });
    mBanner.Value = BannerText;
    mBanner.FontSize = 64;
    mBanner.Bold = true;
    mBanner.Wrap = false;
    mBanner.Alignment = 4;
    mBannerOutline.EffectColor = Color{0.1f, 0, 0, 0.9f};
    mBannerOutline.EffectDistance = {4, 4};
}

void RunCues::Shutdown(Engine&) {
    mPass = ScopedSubscription();
    mLevel = ScopedSubscription();
}

void RunCues::OnLevel(int level) {
    // A new run starts again from its first level: only a rise is a level gained.
    if (level > mLastLevel && mLastLevel > 0 && Player::Default) mBurst.Start(mEngine.GetTime().UnscaledTime());
    mLastLevel = level;
}

bool RunCues::BurstPlaying() const { return mBurst.Playing(mEngine.GetTime().UnscaledTime()); }

void RunCues::LateFrame(Engine& engine) {
    World& world = engine.GetWorld();
    const UIGamePanel* hud = world.FindFirst<UIGamePanel>();
    mHud = hud ? &hud->Object() : nullptr;
    if (!hud) {
        mAlert.Reset();
        return;
    }
    std::optional<float> next;
    if (const EnemyGenerator* generator = world.FindFirst<EnemyGenerator>())
        next = generator->SecondsUntilSpawn(EnemyGenerator::IsAnnounced, BossAlert::LeadSeconds);
    mAlert.Update(next, BossesAlive(world), engine.GetTime().DeltaTime());
}

void RunCues::FindArrows(const RenderContext& ctx, const UiNode& hud) {
    mArrows.clear();
    if (!ctx.HasCamera()) return;
    World& world = mEngine.GetWorld();
    float inset = ctx.ScreenHeight() * 0.06f;
    // Under the experience bar and the boss's bar, so that an arrow up is not hidden by them.
    Rect strip = ToPixels(Rect{hud.Bounds.x, hud.Bounds.y + hud.Bounds.h - BarsDepth, hud.Bounds.w, BarsDepth},
                          hud.Scale, ctx.ScreenHeight());
    float top = std::fmax(inset, strip.y + strip.h + inset * 0.5f);
    Rect area{inset, top, ctx.ScreenWidth() - 2 * inset, ctx.ScreenHeight() - inset - top};
    std::vector<Rect> corners = HudCorners(ctx, hud, ArrowSize(ctx) * ArrowReach);
    auto point = [&](const Rect& bounds, bool boss, float alpha) {
        if (auto mark = EdgePointer::Place(ctx.View(), bounds, area, corners))
            mArrows.push_back(EdgeArrow{mark->At, mark->Degrees, boss, alpha});
    };
    auto add = [&](const SpriteRenderer* sprite, bool boss) {
        Rect b;
        if (sprite && sprite->WorldBounds(b)) point(Middle(b), boss, 1);
    };
    // The boss to come, from where the spawner will make it: it comes and goes with the banner,
    // and shows even where the boss would be partly in view, for nothing is there yet.
    if (const EnemyGenerator* generator = world.FindFirst<EnemyGenerator>())
        if (auto at = generator->ForetoldBossPoint(); at && mAlert.BannerAlpha() > 0) {
            Rect b = ForetoldBounds(*at, generator->ForetoldBossTemplate());
            EdgePointer mark = EdgePointer::Toward(ctx.View(), {b.x + b.w * 0.5f, b.y + b.h * 0.5f}, area, corners);
            mArrows.push_back(EdgeArrow{mark.At, mark.Degrees, true, mAlert.BannerAlpha()});
        }
    for (const EnemyMiniBoss* boss : world.FindAll<EnemyMiniBoss>())
        if (boss->HP > 0) add(boss->Sprite.Get(), true);
    for (const Enemy* enemy : world.FindAll<Enemy>())
        if (enemy->TreasureChestEnemy && enemy->HP > 0) add(enemy->Sprite.Get(), false);
}

float RunCues::ArrowSize(const RenderContext& ctx) { return ctx.ScreenHeight() * 0.03f; }

// The HUD's top corners in pixels, from the screen's edges and grown by `reach`: the texts, the
// weapons' icons as far as they go, and the pause button.
std::vector<Rect> RunCues::HudCorners(const RenderContext& ctx, const UiNode& hud, float reach) const {
    float leftWidth = CornerWidth;
    auto* ui = mEngine.Service<UiSystem>();
    const UIGamePanel* panel = mEngine.GetWorld().FindFirst<UIGamePanel>();
    if (ui && panel && panel->UnlockedIconPanel && panel->UnlockedIconPanel->UnlockedIconRoot)
        for (const GameObject* icon : panel->UnlockedIconPanel->UnlockedIconRoot->Object().Children())
            if (const UiNode* node = icon->ActiveInHierarchy() ? NodeOf(*ui, icon) : nullptr)
                leftWidth = std::fmax(leftWidth, node->Bounds.x + node->Bounds.w - hud.Bounds.x + CornerGap);
    float top = hud.Bounds.y + hud.Bounds.h;
    Rect left =
        ToPixels(Rect{hud.Bounds.x, top - LeftCornerDepth, leftWidth, LeftCornerDepth}, hud.Scale, ctx.ScreenHeight());
    Rect right =
        ToPixels(Rect{hud.Bounds.x + hud.Bounds.w - CornerWidth, top - RightCornerDepth, CornerWidth, RightCornerDepth},
                 hud.Scale, ctx.ScreenHeight());
    left = Rect{0, 0, left.x + left.w + reach, left.y + left.h + reach};
    right = Rect{right.x - reach, 0, ctx.ScreenWidth() - right.x + reach, right.y + right.h + reach};
    return {left, right};
}

void RunCues::Draw(RenderContext& ctx) {
    mGlints = 0;
    mArrows.clear();
    auto* ui = mEngine.Service<UiSystem>();
    const UiNode* hud = mHud && ui ? NodeOf(*ui, mHud) : nullptr;
    if (!hud) return;
    const Time& time = mEngine.GetTime();
    bool reduced = Accessibility::ReducedFlashing;
    DrawHudBacking(ctx, *hud);
    mGlints = GemGlint::Draw(ctx, mEngine.GetWorld(), time.UnscaledTime(), reduced);
    if (Player::Default && mBurst.Playing(time.UnscaledTime())) {
        Vec3 p = Player::Default->Object().Position();
        Vec2 centre = ctx.WorldToScreen({p.x, p.y + 0.6f});
        mBurst.Draw(ctx, centre, ctx.View().PixelsPerUnit, time.UnscaledTime(), reduced);
    }
    FindArrows(ctx, *hud);
    // On the run's clock, as the banner's throb: a paused run holds them still.
    float pulse = reduced ? 1.0f : 1.0f + 0.12f * std::sin(static_cast<float>(time.ScaledTime()) * 7.0f);
    float size = ArrowSize(ctx) * pulse;
    for (const EdgeArrow& a : mArrows) {
        Color fill = a.Boss ? BossArrowFill : ChestArrowFill;
        fill.a = a.Alpha;
        CueShapes::Arrow(ctx, a.At, a.Degrees, a.Boss ? size * 1.25f : size, fill,
                         Color{0.08f, 0.05f, 0.05f, 0.9f * a.Alpha});
    }
    if (auto health = BossAlert::BossHealth(mEngine.GetWorld())) DrawBossBar(ctx, *hud, *health);
    if (mAlert.BannerAlpha() > 0) DrawBanner(ctx, *hud);
}

void RunCues::DrawHudBacking(RenderContext& ctx, const UiNode& hud) {
    // The world darkens toward the top edge, so that whatever walks under the HUD's texts and
    // the pause button leaves them readable.
    Rect band{hud.Bounds.x, hud.Bounds.y + hud.Bounds.h - HudDepth, hud.Bounds.w, HudDepth};
    Rect px = ToPixels(band, hud.Scale, ctx.ScreenHeight());
    px.h += px.y;  // up to the screen's edge, past a notch's inset
    px.y = 0;
    px.x = 0;
    px.w = ctx.ScreenWidth();
    CueShapes::VerticalGradient(ctx, px, Color{0.03f, 0.03f, 0.06f, 0.55f}, Color{0.03f, 0.03f, 0.06f, 0});
}

void RunCues::DrawBossBar(RenderContext& ctx, const UiNode& hud, float health) {
    auto* renderer = mEngine.Service<Renderer>();
    if (!renderer) return;
    auto trough = renderer->Sprites().FindSprite("exp_bg");
    auto fill = renderer->Sprites().FindSprite("hp_value");
    float w = std::fmin(640.0f, hud.Bounds.w * 0.36f), h = 40;
    Rect bar{hud.Bounds.x + (hud.Bounds.w - w) * 0.5f, hud.Bounds.y + hud.Bounds.h - BarsDepth + 16, w, h};
    ScreenSprite place;
    place.Pixels = ToPixels(bar, hud.Scale, ctx.ScreenHeight());
    if (trough) ctx.DrawSlicedSprite(*trough, place, 4 * hud.Scale);
    else ctx.DrawRect(place.Pixels, Color{0.1f, 0.05f, 0.05f, 0.9f});
    float inset = 8 * hud.Scale;
    place.Pixels = Rect{place.Pixels.x + inset, place.Pixels.y + inset, place.Pixels.w - 2 * inset,
                        place.Pixels.h - 2 * inset};
    if (fill) ctx.DrawFilledSprite(*fill, place, health);
    else ctx.DrawRect(Rect{place.Pixels.x, place.Pixels.y, place.Pixels.w * health, place.Pixels.h},
                      Color{0.9f, 0.15f, 0.15f, 1});
}

void RunCues::DrawBanner(RenderContext& ctx, const UiNode& hud) {
    auto* ui = mEngine.Service<UiSystem>();
    if (!ui) return;
    float alpha = mAlert.BannerAlpha();
    float h = 104, w = std::fmin(760.0f, hud.Bounds.w * 0.4f);
    Rect band{hud.Bounds.x + (hud.Bounds.w - w) * 0.5f, hud.Bounds.y + hud.Bounds.h - BannerTop - h, w, h};
    Rect px = ToPixels(band, hud.Scale, ctx.ScreenHeight());
    Color shade{0.12f, 0.02f, 0.02f, 0.6f * alpha};
    Color clear{0.12f, 0.02f, 0.02f, 0};
    CueShapes::VerticalGradient(ctx, Rect{px.x, px.y, px.w, px.h * 0.5f}, clear, shade);
    CueShapes::VerticalGradient(ctx, Rect{px.x, px.y + px.h * 0.5f, px.w, px.h * 0.5f}, shade, clear);
    // Reduced flashing: a steady red instead of a throb between red and a pale gold. On the
    // run's clock, so that it stands still with the run.
    float throb = Accessibility::ReducedFlashing
                      ? 0
                      : 0.5f + 0.5f * std::sin(static_cast<float>(mEngine.GetTime().ScaledTime()) * 6.0f);
    mBanner.Tint = Color{1, 0.3f + 0.5f * throb, 0.2f + 0.3f * throb, alpha};
    mBannerOutline.EffectColor.a = 0.9f * alpha;
    ui->DrawLooseText(ctx, mBanner, band, hud.Scale, &mBannerOutline);
}

}  // namespace Brackenholt
