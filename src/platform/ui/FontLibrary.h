#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Image.h"

namespace Brackenholt {

/// Where one glyph lies in its atlas page and how it sits on the line, in pixels.
struct Glyph {
    int Page = 0;
    int X = 0, Y = 0, W = 0, H = 0;  // in the page, from its top-left
    int OffsetX = 0;                 // from the pen to the bitmap's left edge
    int OffsetY = 0;                 // from the line's top to the bitmap's top edge
    int Advance = 0;
};

/// One font at one pixel size and weight, with its glyphs rendered on demand into atlas
/// pages shared by every text that uses it (hundreds of damage numbers make no textures).
class FontFace {
public:
    FontFace(void* ttfFont, int pixelSize);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const Glyph& GetGlyph(std::uint32_t codepoint);
    /// The glyph's outline: four copies of it moved by (+-spreadX, +-spreadY) pixels and laid
    /// together in white, in the same pages, so an outlined glyph is drawn as two quads.
    /// Spreads beyond kMaxOutlineSpread are cut to it.
    const Glyph& GetOutline(std::uint32_t codepoint, int spreadX, int spreadY);
    static constexpr int kMaxOutlineSpread = 64;
    int LineHeight() const { return mLineHeight; }
    int Ascent() const { return mAscent; }
    int PixelSize() const { return mPixelSize; }

    /// Atlas pages; a page's version grows whenever glyphs are added to it.
    std::size_t PageCount() const { return mPages.size(); }
    const Image& PagePixels(int page) const { return mPages[static_cast<std::size_t>(page)].Pixels; }
    std::uint32_t PageVersion(int page) const { return mPages[static_cast<std::size_t>(page)].Version; }

private:
    struct Page {
        Image Pixels;
        int ShelfX = 0, ShelfY = 0, ShelfH = 0;
        std::uint32_t Version = 1;
    };
    Glyph Render(std::uint32_t codepoint);
    Glyph RenderOutline(const Glyph& fill, int spreadX, int spreadY);
    // Copies `w` x `h` RGBA pixels into the pages; the glyph's box there, offsets left to the caller.
    Glyph Store(const std::uint8_t* pixels, int pitch, int w, int h);

    void* mFont;  // TTF_Font, owned
    int mPixelSize;
    int mLineHeight = 0;
    int mAscent = 0;
    std::vector<Page> mPages;
    std::unordered_map<std::uint32_t, Glyph> mGlyphs;
    std::unordered_map<std::uint64_t, Glyph> mOutlines;  // by code point and spreads
};

/// The game's fonts by name. "fusion-pixel" (and any name not otherwise known) is the CJK
/// font from the system: $BRACKENHOLT_FONT when set, else a Debian font package's file.
class FontLibrary {
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    /// Whether a font file was found; Error() says what is missing when not.
    bool Ready() const { return !mPath.empty(); }
    const std::string& Error() const { return mError; }
    const std::string& FontPath() const { return mPath; }

    /// The face of the font at a pixel size and weight; null when no font is available.
    FontFace* Face(const std::string& name, int pixelSize, bool bold);

    /// The font file to use: the environment's choice, else the first known file that exists.
    static std::string FindSystemFont(std::string& error);

private:
    std::string mPath;
    long mFaceIndex = 0;
    std::string mError;
    bool mTtfStarted = false;
    std::map<std::pair<int, bool>, std::unique_ptr<FontFace>> mFaces;
};

/// Decodes one UTF-8 code point at `i` and moves past it; invalid bytes give U+FFFD.
std::uint32_t NextCodepoint(const std::string& text, std::size_t& i);

}  // namespace Brackenholt
