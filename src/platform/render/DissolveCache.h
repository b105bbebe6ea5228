#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"

namespace Brackenholt {

class RenderBackend;
class Sprite;

/// Dissolved pictures of sprite frames, made on the CPU by a noise threshold and packed
/// into shared page textures. The fade is quantised, so that hundreds of enemies dying in one
/// frame cost a few pictures rather than hundreds.
class DissolveCache {
public:
    static constexpr int kFadeSteps = 32;
    static constexpr int kPageSize = 1024;
    /// Past this many pages the cache starts over at the next frame.
    static constexpr int kMaxPages = 8;
    /// How far below the fade threshold the noise is tinted with the edge colour.
    static constexpr float kEdgeWidth = 0.1f;

    struct Frame {
        Image Pixels;  // the dissolved sprite, its own size
        TextureId Texture = 0;
        float U0 = 0, V0 = 0, U1 = 0, V1 = 0;
    };

    explicit DissolveCache(RenderBackend& backend);
    ~DissolveCache();
    DissolveCache(const DissolveCache&) = delete;
    DissolveCache& operator=(const DissolveCache&) = delete;

    /// The fade step: 0 shows nothing, kFadeSteps the sprite whole.
    static int Step(float fade);
    /// The noise value (0..1) of a pixel of a sprite: pixels whose noise is at or above the fade are gone.
    static float Noise(int x, int y);
    /// The sprite at the fade with its dissolving edge tinted; null when its pixels cannot be read.
    const Frame* Get(const std::shared_ptr<const Sprite>& sprite, float fade, Color edge);
    /// Called at the start of a frame: drops everything once the pages exceed their budget.
    void Trim();
    void Clear();

    std::size_t Size() const { return mEntries.size(); }
    /// Pictures made since the start (cache misses).
    std::uint64_t Builds() const { return mBuilds; }
    int Pages() const { return static_cast<int>(mPages.size()); }

private:
    struct Key {
        const Sprite* SpritePtr;
        int Step;
        std::uint32_t Edge;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        std::shared_ptr<const Sprite> Keep;  // so the key's address is not reused while cached
        Frame Picture;
    };
    struct Page {
        TextureId Texture = 0;
        int Width = 0, Height = 0;
        int CursorX = 0, ShelfY = 0, ShelfHeight = 0;
    };
    bool Place(int w, int h, int& page, int& x, int& y);

    RenderBackend& mBackend;
    std::unordered_map<Key, Entry, KeyHash> mEntries;
    std::vector<Page> mPages;
    std::uint64_t mBuilds = 0;
};

}  // namespace Brackenholt
