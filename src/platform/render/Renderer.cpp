/*
 * Draws each frame and holds what that takes: the backend, the batching context, the dissolve
 * cache, the sprite sheets and the list of passes. Render clears the output, draws the world's
 * sprites and tilemaps as one sorted list, runs the passes over it, saves due screenshots and
 * presents. LateFrame works separately, telling renderers whether the camera sees them. Create
 * builds the backend, and Install adds the renderer to the engine and sets up its content;
 * Shutdown gives the sheet textures back while the backend still exists.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/SdlRenderBackend.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Tilemap.h"

namespace Brackenholt {

// Index points into mQuads for a sprite and into the tilemap list for a tilemap, so sorting the
// items leaves the quads where they are.
struct Renderer::DrawItem {
    int Order;
    std::size_t Serial;
    std::size_t Index;
    const RendererComponent* Item;
    bool IsTilemap;

    // Lower orders are drawn first, then older objects: order 0, serial 9 comes before order 1,
    // serial 2. Components of one object share the serial, and Index as the last key leaves no
    // ties within a kind, so the unstable std::sort has only one possible result.
    bool operator<(const DrawItem& o) const {
        if (Order != o.Order) return Order < o.Order;
        if (Serial != o.Serial) return Serial < o.Serial;
        if (IsTilemap != o.IsTilemap) return !IsTilemap;
        return Index < o.Index;
    }
};

// The passes, kept in order. Passes added while they run wait for the next frame; one
// cancelled while they run is skipped from then on.
struct Renderer::PassList final : ListenerOwner, std::enable_shared_from_this<Renderer::PassList> {
    struct Pass {
        int Order;
        std::uint64_t Id;
        std::function<void(RenderContext&)> Fn;
        bool Alive;
    };
    std::vector<Pass> Passes;
    std::vector<Pass> Added;
    std::uint64_t NextId = 0;
    // Above 0 while Run is calling passes. The Passes vector must not move or lose entries then,
    // or the function being called would be destroyed under itself.
    int Depth = 0;

    Subscription Add(int order, std::function<void(RenderContext&)> fn) {
        std::uint64_t id = ++NextId;
        Added.push_back(Pass{order, id, std::move(fn), true});
        if (Depth == 0) Merge();
        return Subscription(std::weak_ptr<ListenerOwner>(shared_from_this()), id);
    }
    // Both lists are searched, since a pass may be cancelled in the run that added it. During a
    // run it is only marked, and the Compact at the end of Run erases it.
    void Cancel(std::uint64_t id) override {
        for (auto& p : Passes)
            if (p.Id == id) p.Alive = false;
        for (auto& p : Added)
            if (p.Id == id) p.Alive = false;
        if (Depth == 0) Compact();
    }
    // upper_bound places a pass after those of equal order, so equal orders run in the order they
    // were added: a 5 put into 1, 5, 9 lands just before the 9.
    void Merge() {
        for (auto& p : Added) {
            auto at = std::upper_bound(Passes.begin(), Passes.end(), p.Order,
                                       [](int order, const Pass& q) { return order < q.Order; });
            Passes.insert(at, std::move(p));
        }
        Added.clear();
    }
    void Compact() {
        std::erase_if(Passes, [](const Pass& p) { return !p.Alive; });
        std::erase_if(Added, [](const Pass& p) { return !p.Alive; });
    }
    void Run(RenderContext& ctx) {
        Merge();
        ++Depth;
        for (std::size_t i = 0; i < Passes.size(); ++i)
            if (Passes[i].Alive) Passes[i].Fn(ctx);
        --Depth;
        Compact();
    }
};

// Members are initialised in the order of their declaration, so mBackend has to be declared ahead
// of mContext and mDissolves, which are built from *mBackend. The backend must not be null.
Renderer::Renderer(std::unique_ptr<RenderBackend> backend)
    : mBackend(std::move(backend)), mContext(*mBackend), mDissolves(*mBackend), mPasses(std::make_shared<PassList>()) {}

Renderer::~Renderer() = default;

std::unique_ptr<Renderer> Renderer::Create(const RendererSettings& settings, std::string& error) {
    std::unique_ptr<RenderBackend> backend;
    bool onlyShots = false;
    switch (settings.Backend) {
        case RendererSettings::Kind::Null:
            backend = std::make_unique<NullRenderBackend>(settings.Width, settings.Height);
            break;
        case RendererSettings::Kind::Offscreen:
            backend = SdlRenderBackend::OpenOffscreen(settings.Width, settings.Height, error);
            onlyShots = true;
            break;
        case RendererSettings::Kind::Window:
            backend =
                SdlRenderBackend::OpenWindow(settings.Title, settings.Width, settings.Height, settings.Vsync, error);
            break;
    }
    if (!backend) return nullptr;
    auto renderer = std::make_unique<Renderer>(std::move(backend));
    renderer->mDrawsOnlyShots = onlyShots;
    return renderer;
}

// Service is set only on success. BadContent tells the failures apart: false when no backend could
// be opened, true when the sheets did not load, by which time the renderer has already been handed
// to the engine.
Renderer::InstallResult Renderer::Install(Engine& engine, const RendererSettings& settings) {
    InstallResult result;
    auto renderer = Create(settings, result.Error);
    if (!renderer) return result;
    Renderer* added = engine.AddService(std::move(renderer));
    if (settings.SharedSprites) {
        added->mSprites = *settings.SharedSprites;
        added->mSprites.RegisterKinds(engine.Assets());
        Material::RegisterKind(engine.Assets());
        result.Service = added;
        return result;
    }
    result.Error = added->LoadSheets(engine, engine.ContentDir() + "/sheets");
    result.BadContent = !result.Error.empty();
    if (!result.BadContent) result.Service = added;
    return result;
}

std::string Renderer::LoadSheets(Engine& engine, const std::string& sheetsDir) {
    mSprites.RegisterKinds(engine.Assets());
    Material::RegisterKind(engine.Assets());
    std::string error = mSprites.LoadDirectory(sheetsDir);
    if (!error.empty()) return error;
    // With pixels, textures are made now rather than in the middle of the first frames.
    if (mBackend->HasPixels()) {
        for (auto& sheet : mSprites.Sheets()) {
            Sprite probe;
            probe.Sheet = sheet;
            mContext.SpriteTexture(probe);
        }
    }
    return {};
}

Vec2 Renderer::ScreenSize() const {
    // A minimised window reports no pixels; screen-to-world must not divide by zero then.
    return Vec2{static_cast<float>(std::max(1, mBackend->OutputWidth())),
                static_cast<float>(std::max(1, mBackend->OutputHeight()))};
}

Subscription Renderer::AddPass(int order, std::function<void(RenderContext&)> pass) {
    return mPasses->Add(order, std::move(pass));
}

// A frame already past is not lost: the next Render takes the shot, since a request is due once
// its frame is at or below the current one.
void Renderer::RequestScreenshot(std::uint64_t frame, std::string path) {
    mScreenshots.push_back(Shot{frame, std::move(path)});
}

// Compares world bounds with the camera's view and passes the answer to each renderer. Without a
// camera the flags are left as they were. DrawWorld makes its own test on screen corners.
void Renderer::LateFrame(Engine& engine) {
    World& world = engine.GetWorld();
    Camera* camera = Camera::Main(world);
    if (!camera) return;
    Rect view = camera->ViewRect();
    auto test = [&view](RendererComponent* r) {
        // A notice may destroy or deactivate renderers further down the list.
        if (r->IsDestroyed() || !r->Object().ActiveInHierarchy()) return;
        Rect bounds;
        r->SetVisible(r->WorldBounds(bounds) && bounds.Overlaps(view));
    };
    for (SpriteRenderer* s : world.FindAll<SpriteRenderer>()) test(s);
    for (Tilemap* t : world.FindAll<Tilemap>()) test(t);
}

void Renderer::Render(Engine& engine) {
    if (Input* input = engine.Service<Input>())
        if (input->KeyPressed(Key::F11)) mBackend->SetFullscreen(!mBackend->IsFullscreen());
    mDissolves.Trim();
    // Headless pixels are for screenshots: software rasterising every frame of a long run at a
    // large screen costs many times the run itself, and nobody sees the frames between.
    if (mDrawsOnlyShots && !ShotDue(engine.GetTime().FrameCount())) {
        mLast = FrameStats{};
        ++mFrames;
        return;
    }
    World& world = engine.GetWorld();
    Camera* camera = Camera::Main(world);
    Vec2 screen = ScreenSize();
    CameraView view = camera ? camera->View() : CameraView::Make(Vec2{}, 5.4f, screen.x, screen.y);
    mBackend->BeginFrame(camera ? camera->BackgroundColor : Color{0, 0, 0, 1});
    mContext.BeginFrame(view, camera != nullptr);
    if (camera) DrawWorld(world, engine.GetTime().PhysicsInterpolation());
    // The world is sent before the passes run, so one that draws straight through Backend() lands
    // on top of it.
    mContext.Flush();
    mPasses->Run(mContext);
    mContext.Flush();
    // Comes after the flush, so pending triangles keep their clip, and lifts one that a pass
    // pushed without popping.
    mBackend->SetClip(nullptr);
    TakeScreenshots(engine.GetTime().FrameCount());
    mBackend->Present();

    // Read after the last flush, because draw calls and triangles are counted there.
    mLast = mContext.Stats();
    mTotals.DrawCalls += mLast.DrawCalls;
    mTotals.SpritesDrawn += mLast.SpritesDrawn;
    mTotals.Triangles += mLast.Triangles;
    ++mFrames;
}

namespace {

// Whether a quad's screen corners leave the screen on one side.
bool OffScreen(const RenderVertex* v, float w, float h) {
    // Drops a quad only when all four corners lie beyond the same edge: at width 1280, X from 1281
    // to 1300 is dropped and -10 to 5 stays. A rotated quad just outside a screen corner may be
    // kept, which costs a little drawing but loses nothing visible.
    return (v[0].X < 0 && v[1].X < 0 && v[2].X < 0 && v[3].X < 0) ||
           (v[0].X > w && v[1].X > w && v[2].X > w && v[3].X > w) ||
           (v[0].Y < 0 && v[1].Y < 0 && v[2].Y < 0 && v[3].Y < 0) ||
           (v[0].Y > h && v[1].Y > h && v[2].Y > h && v[3].Y > h);
}

}  // namespace

void Renderer::DrawWorld(World& world, float alpha) {
    std::vector<SpriteRenderer*> sprites = world.FindAll<SpriteRenderer>();
    std::vector<Tilemap*> tilemaps = world.FindAll<Tilemap>();
    mItems.clear();
    mQuads.clear();
    mItems.reserve(sprites.size() + tilemaps.size());
    mQuads.reserve(sprites.size());
    // Culled before sorting: in a big fight most sprites (lying pickups above all) are out of view.
    const CameraView& view = mContext.View();
    for (std::size_t i = 0; i < sprites.size(); ++i) {
        const SpriteRenderer& r = *sprites[i];
        if (!r.Sprite) continue;
        ScreenQuad quad;
        PlaceSprite(r, alpha, quad.Corners);
        if (OffScreen(quad.Corners, view.ScreenWidth, view.ScreenHeight)) continue;
        // mQuads.size() is read before the push, so it is the index the quad is about to get.
        mItems.push_back(DrawItem{r.SortingOrder, r.Object().CreationSerial(), mQuads.size(), &r, false});
        mQuads.push_back(quad);
    }
    std::size_t spriteCount = mItems.size();
    for (std::size_t i = 0; i < tilemaps.size(); ++i)
        mItems.push_back(
            DrawItem{tilemaps[i]->SortingOrder, tilemaps[i]->Object().CreationSerial(), i, tilemaps[i], true});
    // The sprites are sorted without the tilemaps, because serials starting again behind them
    // would break the creation order that the fast path of SortByOrder needs. The merge then
    // requires both parts to be sorted.
    auto middle = mItems.begin() + static_cast<std::ptrdiff_t>(spriteCount);
    SortByOrder(mItems.data(), mItems.data() + spriteCount);
    if (!std::is_sorted(middle, mItems.end())) std::sort(middle, mItems.end());
    std::inplace_merge(mItems.begin(), middle, mItems.end());

    for (const DrawItem& item : mItems) {
        if (item.IsTilemap) DrawTilemap(static_cast<const Tilemap&>(*item.Item));
        else DrawSprite(static_cast<const SpriteRenderer&>(*item.Item), mQuads[item.Index].Corners);
    }
}

void Renderer::SortByOrder(DrawItem* begin, DrawItem* end) {
    if (std::is_sorted(begin, end)) return;
    // The items come in creation order, and a scene uses few sorting orders: then a stable
    // spread over the orders sorts them in one pass, where a comparison sort costs n log n.
    constexpr std::size_t kMostOrders = 32;
    bool byCreation = true;
    mOrders.clear();
    for (auto it = begin; it != end; ++it) {
        // Equal serials pass: they belong to renderers of one object, whose Index rises along the
        // list, so a stable spread leaves them as operator< would.
        if (it != begin && it->Serial < (it - 1)->Serial) byCreation = false;
        if (it != begin && it->Order == (it - 1)->Order) continue;
        if (std::find(mOrders.begin(), mOrders.end(), it->Order) == mOrders.end()) {
            if (mOrders.size() == kMostOrders) {
                byCreation = false;
                break;
            }
            mOrders.push_back(it->Order);
        }
    }
    if (!byCreation) {
        std::sort(begin, end);
        return;
    }
    std::sort(mOrders.begin(), mOrders.end());
    // Counts go one slot up so that the running sum turns them into first positions: orders 0, 5,
    // 0 count as {0, 2, 1} and sum to {0, 2, 3}, so order 0 starts at 0 and order 5 at 2.
    std::vector<std::size_t> starts(mOrders.size() + 1, 0);
    auto bucket = [this](int order) {
        return static_cast<std::size_t>(std::lower_bound(mOrders.begin(), mOrders.end(), order) - mOrders.begin());
    };
    for (auto it = begin; it != end; ++it) ++starts[bucket(it->Order) + 1];
    for (std::size_t b = 1; b < starts.size(); ++b) starts[b] += starts[b - 1];
    mSorted.resize(static_cast<std::size_t>(end - begin));
    // Each bucket's start moves on as it fills, so items of one order keep their sequence; the
    // three above land at 0, 2 and 1.
    for (auto it = begin; it != end; ++it) mSorted[starts[bucket(it->Order)]++] = *it;
    std::copy(mSorted.begin(), mSorted.end(), begin);
}

// Fills in only X and Y; DrawSprite sets colour and texture coordinates later. An interpolated
// sprite takes position and rotation from the drawn pose but its scale from the transform.
void Renderer::PlaceSprite(const SpriteRenderer& r, float alpha, RenderVertex out[4]) const {
    Vec2 drawn[4];
    const Vec2* corners = drawn;
    if (r.Interpolated()) {
        Vec2 position;
        float rotation;
        r.DrawnPose(alpha, position, rotation);
        Vec3 scale = r.Object().LossyScale();
        r.WorldCorners(position, rotation, Vec2{scale.x, scale.y}, drawn);
    } else {
        corners = r.TransformCorners();
    }
    const CameraView& view = mContext.View();
    for (int i = 0; i < 4; ++i) {
        Vec2 s = view.WorldToScreen(corners[i]);
        out[i].X = s.x;
        out[i].Y = s.y;
    }
}

void Renderer::DrawSprite(const SpriteRenderer& r, const RenderVertex quad[4]) {
    const Sprite& sprite = *r.Sprite;
    TextureId texture = 0;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    bool plain = true;
    // Dissolve has three outcomes: step 0 draws nothing, other steps below kFadeSteps use a cached
    // picture, and the rest draw the plain sprite.
    if (const Material* m = r.Material.get(); m && m->Shader() == ShaderKind::Dissolve) {
        static const int kFade = Material::PropertyToId("_Fade");
        static const int kColor = Material::PropertyToId("_Color");
        float fade = m->GetFloat(kFade, 1);
        int step = DissolveCache::Step(fade);
        if (step == 0) return;
        if (step < DissolveCache::kFadeSteps) {
            const DissolveCache::Frame* f = mDissolves.Get(r.Sprite, fade, m->GetColor(kColor));
            // Without a cached texture the plain flag stays set and the sprite is shown whole.
            if (f && f->Texture != 0) {
                texture = f->Texture;
                u0 = f->U0;
                v0 = f->V0;
                u1 = f->U1;
                v1 = f->V1;
                plain = false;
            }
        }
    }
    if (plain) {
        texture = mContext.SpriteTexture(sprite);
        float sw = sprite.Sheet ? static_cast<float>(sprite.Sheet->Width()) : 1;
        float sh = sprite.Sheet ? static_cast<float>(sprite.Sheet->Height()) : 1;
        u0 = sprite.PixelRect.x / sw;
        v0 = sprite.PixelRect.y / sh;
        u1 = (sprite.PixelRect.x + sprite.PixelRect.w) / sw;
        v1 = (sprite.PixelRect.y + sprite.PixelRect.h) / sh;
    }
    Rgba8 c = ToRgba8(r.Color);
    const float us[4] = {u0, u1, u1, u0}, vs[4] = {v1, v1, v0, v0};
    RenderVertex* out = mContext.AppendQuad(texture);
    for (int i = 0; i < 4; ++i) {
        out[i].X = quad[i].X;
        out[i].Y = quad[i].Y;
        out[i].R = c.R;
        out[i].G = c.G;
        out[i].B = c.B;
        out[i].A = c.A;
        out[i].U = us[i];
        out[i].V = vs[i];
    }
}

void Renderer::DrawTilemap(const Tilemap& t) {
    Cell size = t.Size();
    if (size.x == 0 || size.y == 0) return;
    const GameObject& o = t.Object();
    Vec2 origin = o.Position().XY();
    float rotation = o.Rotation();
    Vec3 scale = o.LossyScale();
    float c = std::cos(rotation * kDegToRad), s = std::sin(rotation * kDegToRad);
    const CameraView& view = mContext.View();
    Rgba8 color = ToRgba8(t.Color);
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            int index = t.GetTile(Cell{x, y});
            if (index < 0) continue;
            const Sprite* sprite = t.Palette[static_cast<std::size_t>(index)].get();
            if (!sprite) continue;
            // The sprite's pivot sits at the cell's centre, as tiles are anchored.
            Vec2 size2 = sprite->WorldSize();
            // With pivot 0.5 and a sprite one unit wide, cell 3 runs from 3.5 - 0.5 = 3 to 4; a
            // larger sprite spreads over its neighbours.
            float lx0 = static_cast<float>(x) + 0.5f - sprite->Pivot.x * size2.x, lx1 = lx0 + size2.x;
            float ly0 = static_cast<float>(y) + 0.5f - sprite->Pivot.y * size2.y, ly1 = ly0 + size2.y;
            const Vec2 local[4] = {{lx0, ly0}, {lx1, ly0}, {lx1, ly1}, {lx0, ly1}};
            RenderVertex quad[4];
            for (int i = 0; i < 4; ++i) {
                // Scale first, then rotation, then the object's position; with rotation first, an
                // uneven scale would skew the tiles of a rotated map.
                float px = local[i].x * scale.x, py = local[i].y * scale.y;
                Vec2 screen = view.WorldToScreen(Vec2{origin.x + px * c - py * s, origin.y + px * s + py * c});
                quad[i].X = screen.x;
                quad[i].Y = screen.y;
            }
            if (OffScreen(quad, view.ScreenWidth, view.ScreenHeight)) continue;
            float sw = static_cast<float>(sprite->Sheet ? sprite->Sheet->Width() : 1);
            float sh = static_cast<float>(sprite->Sheet ? sprite->Sheet->Height() : 1);
            float u0 = sprite->PixelRect.x / sw, u1 = (sprite->PixelRect.x + sprite->PixelRect.w) / sw;
            float v0 = sprite->PixelRect.y / sh, v1 = (sprite->PixelRect.y + sprite->PixelRect.h) / sh;
            // The first two corners lie at ly0 and take v1, the bottom edge of the picture,
            // because texture rows count from the top.
            const float us[4] = {u0, u1, u1, u0}, vs[4] = {v1, v1, v0, v0};
            RenderVertex* out = mContext.AppendQuad(mContext.SpriteTexture(*sprite));
            for (int i = 0; i < 4; ++i) {
                out[i] = quad[i];
                out[i].R = color.R;
                out[i].G = color.G;
                out[i].B = color.B;
                out[i].A = color.A;
                out[i].U = us[i];
                out[i].V = vs[i];
            }
        }
    }
}

// Has to use the same test as TakeScreenshots, or an offscreen run would skip a frame whose shot
// is due.
bool Renderer::ShotDue(std::uint64_t frame) const {
    for (const Shot& shot : mScreenshots)
        if (shot.Frame <= frame) return true;
    return false;
}

// A request is removed whether it was written or not, so a failure is not tried again, and only
// the last message is kept. Removing shifts the next request into slot i, so i moves on only past
// shots that are not due yet.
void Renderer::TakeScreenshots(std::uint64_t frame) {
    for (std::size_t i = 0; i < mScreenshots.size();) {
        if (mScreenshots[i].Frame > frame) {
            ++i;
            continue;
        }
        Image image;
        if (!mBackend->ReadPixels(image)) {
            mScreenshotError = mScreenshots[i].Path + ": this renderer has no pixels to write";
        } else {
            std::string error;
            if (!image.SavePng(mScreenshots[i].Path, error)) mScreenshotError = error;
        }
        mScreenshots.erase(mScreenshots.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Ids are set back to 0 because sheets are shared and may outlive this renderer; SpriteTexture
// then makes a new texture on the next backend instead of using a dead id.
void Renderer::Shutdown(Engine&) {
    mDissolves.Clear();
    for (auto& sheet : mSprites.Sheets()) {
        mBackend->DestroyTexture(sheet->Texture());
        sheet->SetTexture(0);
    }
}

}  // namespace Brackenholt
