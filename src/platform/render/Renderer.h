#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Subscription.h"
#include "platform/render/DissolveCache.h"
#include "platform/render/RenderBackend.h"
#include "platform/render/RenderContext.h"
#include "platform/render/SpriteLibrary.h"

namespace Brackenholt {

class Engine;
class World;
class Camera;

/// Where passes run, after the world sprites; equal orders run in the order added. Every
/// pass takes its order from here.
namespace RenderPassOrder {
inline constexpr int WorldCanvas = 100;
// Over the world and its canvases, under the HUD: the texts stay readable over the ring.
inline constexpr int TouchJoystick = 150;
// The run's cues (edge arrows, the boss's banner and bar, the HUD's backing) sit with the
// joystick: over the world, under the HUD and the level-up cards.
inline constexpr int RunCues = 160;
inline constexpr int ScreenCanvas = 200;
// The pad's focus outline, over the screen canvases it marks.
inline constexpr int FocusOutline = 210;
inline constexpr int DebugGui = 1000;
}  // namespace RenderPassOrder

/// How the renderer is made.
struct RendererSettings {
    enum class Kind {
        Null,       // headless: draws nothing, counts what it would draw
        Offscreen,  // headless with pixels: SDL's software renderer on a surface (screenshots)
        Window,     // a resizable window
    };
    Kind Backend = Kind::Null;
    /// The window's size at start, or the headless screen.
    int Width = 1280;
    int Height = 720;
    bool Vsync = true;
    std::string Title = "Brackenholt";
    /// Sheets already read, to share instead of reading them again (many engines of one
    /// process, as the fuzz targets make); null: read the content's sheets.
    const SpriteLibrary* SharedSprites = nullptr;
};

/// Draws each frame: the world's sprites and tilemaps by sorting order then creation order
/// (one backend call per run of one texture), then the render passes (canvases, debug GUI),
/// then presents. Its LateFrame sends the visibility notices. Owns the sprite sheets.
class Renderer : public EngineService {
public:
    static constexpr int Order = ServiceOrder::Renderer;
    explicit Renderer(std::unique_ptr<RenderBackend> backend);
    ~Renderer() override;

    /// A renderer of the settings' backend; null with `error` set when SDL cannot give one.
    static std::unique_ptr<Renderer> Create(const RendererSettings& settings, std::string& error);
    struct InstallResult {
        Renderer* Service = nullptr;  // null when anything failed
        std::string Error;
        bool BadContent = false;  // the error is in the sheets (exit 3) rather than the display
    };
    /// Creates the renderer, adds it to the engine, registers the asset kinds "Sprite",
    /// "SpriteAnimation", "SpriteAtlas" and "Material" and loads <content>/sheets. On bad
    /// sheets the renderer stays in the engine but no Service is returned.
    static InstallResult Install(Engine& engine, const RendererSettings& settings);
    /// Registers the asset kinds and reads the sheets of the folder (empty or an error line).
    std::string LoadSheets(Engine& engine, const std::string& sheetsDir);

    RenderBackend& Backend() { return *mBackend; }
    SpriteLibrary& Sprites() { return mSprites; }
    DissolveCache& Dissolves() { return mDissolves; }
    RenderContext& Context() { return mContext; }
    /// The output in pixels.
    Vec2 ScreenSize() const;

    /// Adds a pass drawn each frame after the world sprites, in order (see RenderPassOrder).
    Subscription AddPass(int order, std::function<void(RenderContext&)> pass);
    /// Writes the frame whose Time::FrameCount is `frame` (the first frame is 0) as PNG.
    void RequestScreenshot(std::uint64_t frame, std::string path);
    /// Screenshots asked for and not yet written.
    std::size_t PendingScreenshots() const { return mScreenshots.size(); }
    /// The last screenshot's failure, or empty.
    const std::string& ScreenshotError() const { return mScreenshotError; }

    void SetFullscreen(bool on) { mBackend->SetFullscreen(on); }
    bool IsFullscreen() const { return mBackend->IsFullscreen(); }

    /// What the last frame drew.
    const FrameStats& LastFrame() const { return mLast; }
    /// Sums over every frame drawn, and the count of frames.
    const FrameTotals& Totals() const { return mTotals; }
    std::uint64_t FramesRendered() const { return mFrames; }

    void LateFrame(Engine& engine) override;
    void Render(Engine& engine) override;
    void Shutdown(Engine& engine) override;

private:
    struct DrawItem;
    struct PassList;
    struct ScreenQuad {
        RenderVertex Corners[4];
    };
    void DrawWorld(World& world, float alpha);
    /// Sorts by order then creation, in one pass when the items come in creation order.
    void SortByOrder(DrawItem* begin, DrawItem* end);
    /// The sprite's corners on the screen, at its drawn pose.
    void PlaceSprite(const class SpriteRenderer& r, float alpha, RenderVertex out[4]) const;
    void DrawSprite(const class SpriteRenderer& r, const RenderVertex quad[4]);
    void DrawTilemap(const class Tilemap& t);
    void TakeScreenshots(std::uint64_t frame);
    bool ShotDue(std::uint64_t frame) const;

    std::unique_ptr<RenderBackend> mBackend;
    RenderContext mContext;
    SpriteLibrary mSprites;
    DissolveCache mDissolves;
    std::shared_ptr<PassList> mPasses;
    std::vector<DrawItem> mItems;
    std::vector<DrawItem> mSorted;
    std::vector<ScreenQuad> mQuads;
    std::vector<int> mOrders;
    struct Shot {
        std::uint64_t Frame;
        std::string Path;
    };
    std::vector<Shot> mScreenshots;
    std::string mScreenshotError;
    FrameStats mLast;
    FrameTotals mTotals;
    std::uint64_t mFrames = 0;
    bool mDrawsOnlyShots = false;
};

}  // namespace Brackenholt
