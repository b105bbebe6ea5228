#pragma once
#include <vector>

#include "effects/BossAlert.h"
#include "effects/LevelUpBurst.h"
#include "platform/core/EngineService.h"
#include "platform/core/Math.h"
#include "platform/core/Subscription.h"
#include "platform/ui/Outline.h"
#include "platform/ui/Text.h"

namespace Brackenholt {

class Engine;
class RenderContext;
struct UiNode;

/// What a run shows beyond its rules, drawn over the world and under the HUD: a soft backing
/// behind the HUD's corner, the gems' glint, the level-up burst, arrows at the screen's edge
/// to a mini-boss or a chest carrier out of view (and, with the banner, to where the next
/// mini-boss will come), the mini-boss's banner before it comes and its health bar while it
/// lives. It only reads the run: no object, no random draw, no state.
class RunCues : public EngineService {
public:
    static constexpr int Order = ServiceOrder::RunCues;
    static constexpr const char* BannerText = "首领来袭";
    /// Canvas units below the HUD's top that its texts, icons and pause button take.
    static constexpr float HudDepth = 330;
    /// Canvas units below the HUD's top that the experience bar and the boss's bar take; the
    /// arrows pointing up stay under them.
    static constexpr float BarsDepth = 128;
    /// The banner hangs below the row of arrows pointing up, between the HUD's left and right.
    static constexpr float BannerTop = 240;
    /// Canvas units from each side that the corner's texts take (the left's icons may reach
    /// further), and how deep the corners go: to under the icons, and under the pause button.
    static constexpr float CornerWidth = 340;
    static constexpr float CornerGap = 16;
    static constexpr float LeftCornerDepth = 296;
    static constexpr float RightCornerDepth = 328;
    /// How far a boss's arrow reaches from where it is placed, in arrow sizes: at its largest
    /// pulse, outline included.
    static constexpr float ArrowReach = 1.25f * 1.12f * 1.3f;
    static constexpr Color BossArrowFill{0.95f, 0.2f, 0.15f, 1};
    static constexpr Color ChestArrowFill{1, 0.84f, 0.25f, 1};

    struct EdgeArrow {
        Vec2 At;
        float Degrees = 0;
        bool Boss = false;
        /// Below 1 while one to come fades in and out with the banner.
        float Alpha = 1;
    };

    explicit RunCues(Engine& engine);

    /// Reads the run once a frame, after its updates.
    void LateFrame(Engine& engine) override;
    void Shutdown(Engine& engine) override;

    const BossAlert& Alert() const { return mAlert; }
    /// As the last frame drew them.
    const std::vector<EdgeArrow>& Arrows() const { return mArrows; }
    bool InRun() const { return mHud != nullptr; }
    bool BurstPlaying() const;
    /// Glints drawn by the last frame.
    int GlintsDrawn() const { return mGlints; }

private:
    void OnLevel(int level);
    void FindArrows(const RenderContext& ctx, const UiNode& hud);
    static float ArrowSize(const RenderContext& ctx);
    std::vector<Rect> HudCorners(const RenderContext& ctx, const UiNode& hud, float reach) const;
    void Draw(RenderContext& ctx);
    void DrawHudBacking(RenderContext& ctx, const UiNode& hud);
    void DrawBossBar(RenderContext& ctx, const UiNode& hud, float health);
    void DrawBanner(RenderContext& ctx, const UiNode& hud);

    Engine& mEngine;
    ScopedSubscription mPass;
    ScopedSubscription mLevel;
    BossAlert mAlert;
    LevelUpBurst mBurst;
    std::vector<EdgeArrow> mArrows;
    const void* mHud = nullptr;
    int mLastLevel = 0;
    int mGlints = 0;
    Text mBanner;
    Outline mBannerOutline;
};

}  // namespace Brackenholt
