#pragma once
#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/ui/TextLayout.h"

namespace Brackenholt {

/// Keeps each text's layout from frame to frame: a text is laid out again only when what
/// the layout reads changed (the string as shown, font, size, weight, rich-text and wrap
/// switches, alignment, line spacing, the rectangle, the scale or the outline's distance). Colour is not part of
/// it; it is applied when drawing. Entries of texts not asked for in a frame are dropped.
class TextLayoutCache {
public:
    explicit TextLayoutCache(FontLibrary& fonts) : mFonts(fonts) {}

    /// The layout of `text` in `rect` at `scale`, as LayoutText gives it; valid until the
    /// next call of Get or EndFrame.
    const TextLayoutResult& Get(const Text& text, const Rect& rect, float scale, Vec2 outline = {});
    /// Forgets the entries not asked for since the last EndFrame.
    void EndFrame();
    void Clear() { mEntries.clear(); }

    std::size_t Size() const { return mEntries.size(); }
    /// Layouts made so far (cache misses).
    std::uint64_t LayoutsMade() const { return mLayoutsMade; }

private:
    struct Key {
        std::string Shown;
        std::string Font;
        int FontSize = 0;
        int Alignment = 0;
        bool RichText = false, Wrap = false, Bold = false;
        float LineSpacing = 0;
        Rect Area{};
        float Scale = 0;
        Vec2 Outline{};
    };
    struct Entry {
        Key K;
        TextLayoutResult Result;
        std::uint64_t Frame = 0;  // the last frame it was asked for
        bool Valid = false;
    };
    static bool Matches(const Key& k, const Text& text, const std::string& shown, const Rect& rect, float scale,
                        Vec2 outline);

    FontLibrary& mFonts;
    // By the component's address: an address reused by a new text finds an entry whose key
    // it must still match, so it never draws another text's glyphs.
    std::unordered_map<const Text*, Entry> mEntries;
    std::uint64_t mLayoutsMade = 0;
    std::uint64_t mFrame = 1;
    std::size_t mUsed = 0;  // entries asked for this frame
};

}  // namespace Brackenholt
