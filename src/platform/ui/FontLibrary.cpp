/*
 * Finds a usable system font, opens it once per pixel size and weight, and packs its glyphs into
 * atlas pages as they are first asked for. FontLibrary picks the file and owns the faces; each
 * FontFace owns its SDL_ttf font, its pages and its glyph cache. NextCodepoint turns UTF-8 text
 * into the code points that GetGlyph takes.
 */
#include "platform/ui/FontLibrary.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/core/BoundedFile.h"

namespace Brackenholt {

namespace {

constexpr int kPageSize = 512;

struct InkBox {
    int X = 0, Y = 0, W = 0, H = 0;
};

// The part of a rendered glyph (RGBA bytes) with any cover, one pixel wider on each side
// where the glyph's box allows; empty when nothing is covered.
InkBox FindInk(const SDL_Surface& surface) {
    // The box starts inside out, so the first covered pixel sets all four edges, and x1 still at
    // -1 means none was found.
    int x0 = surface.w, y0 = surface.h, x1 = -1, y1 = -1;
    for (int y = 0; y < surface.h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(surface.pixels) + static_cast<std::size_t>(y) * surface.pitch;
        for (int x = 0; x < surface.w; ++x) {
            if (row[x * 4 + 3] == 0) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return InkBox{};
    // In a 20-pixel-wide surface, ink in columns 5 to 9 gives x0 = 4, x1 = 10 and a width of 7;
    // ink in column 0 gets no margin on the left.
    x0 = std::max(0, x0 - 1);
    y0 = std::max(0, y0 - 1);
    x1 = std::min(surface.w - 1, x1 + 1);
    y1 = std::min(surface.h - 1, y1 + 1);
    return InkBox{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

struct KnownFont {
    const char* Path;
    long Index;
};

// Fonts from Debian packages, best first; the first is what scripts/setup installs.
constexpr KnownFont kKnownFonts[] = {
    {"/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc", 0},
    {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", 0},
    {"/usr/share/fonts/opentype/unifont/unifont.otf", 0},
    {"/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", 0},
};

// A font must be a file of a sane size: SDL_ttf reads whatever it is given.
bool FileExists(const std::string& path) {
    std::string problem;
    return BoundedFile::Check(path, BoundedFile::kMediaBytes, problem);
}

}  // namespace

// Needs i < text.size(). Each call moves i forward by at least one byte, so a loop over the text
// ends.
std::uint32_t NextCodepoint(const std::string& text, std::size_t& i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    unsigned char c = byte(i);
    int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xe ? 2 : (c >> 3) == 0x1e ? 3 : -1;
    // A stray continuation byte or a sequence cut off by the end of the text uses up just one
    // byte, so decoding resumes at the very next one.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For E6 88 90, extra is 2 and the mask 0x0F,
    // leaving 6; the two following bytes make it 0x188, then 0x6210.
    std::uint32_t cp = extra == 0 ? c : (c & (0x3fu >> extra));
    for (int k = 1; k <= extra; ++k) {
        unsigned char cc = byte(i + static_cast<std::size_t>(k));
        if ((cc & 0xc0) != 0x80) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3fu);
    }
    i += static_cast<std::size_t>(extra) + 1;
    return cp;
}

// Takes ownership of an open TTF_Font, which the destructor closes.
FontFace::FontFace(void* ttfFont, int pixelSize) : mFont(ttfFont), mPixelSize(pixelSize) {
    auto* font = static_cast<TTF_Font*>(mFont);
    mLineHeight = TTF_FontLineSkip(font);
    mAscent = TTF_FontAscent(font);
}

FontFace::~FontFace() { TTF_CloseFont(static_cast<TTF_Font*>(mFont)); }

const Glyph& FontFace::GetGlyph(std::uint32_t codepoint) {
    auto it = mGlyphs.find(codepoint);
    if (it != mGlyphs.end()) return it->second;
    // A glyph that failed to render is cached too, as an empty one, and isn't tried again.
    // References into an unordered_map survive rehashing, so those handed out earlier stay good.
    return mGlyphs.emplace(codepoint, Render(codepoint)).first->second;
}

Glyph FontFace::Render(std::uint32_t codepoint) {
    auto* font = static_cast<TTF_Font*>(mFont);
    Glyph g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, codepoint, &minx, &maxx, &miny, &maxy, &advance) != 0) return g;
    g.Advance = advance;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, codepoint, white);
    if (!rendered) return g;
    // FindInk reads alpha as the fourth byte of each pixel, which this format provides on
    // little-endian machines.
    SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);  // RGBA bytes
    SDL_FreeSurface(rendered);
    if (!surface) return g;
    // SDL_ttf renders the glyph in a box of the line's height, the pen at the left; only its
    // ink is kept, with a clear pixel round it so that filtering at the edge sees what it saw.
    SDL_LockSurface(surface);
    const InkBox ink = FindInk(*surface);
    // The glyph returned here still carries its advance, so the pen moves on.
    if (ink.W == 0) {  // a space: nothing to draw
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
        return g;
    }
    int w = ink.W, h = ink.H;
    // Glyphs fill a page in rows. With ShelfX at 500, a glyph 12 wide needs 513 columns, so a new
    // row starts below the tallest glyph of the current one.
    if (mPages.empty() || mPages.back().ShelfX + w + 1 > kPageSize) {
        if (!mPages.empty()) {
            Page& p = mPages.back();
            p.ShelfY += p.ShelfH + 1;
            p.ShelfX = 0;
            p.ShelfH = 0;
        }
    }
    // Only the last page is ever filled; once a glyph doesn't fit below its rows, that page gets
    // no more.
    if (mPages.empty() || mPages.back().ShelfY + h + 1 > kPageSize) mPages.push_back(Page{Image(kPageSize, kPageSize)});
    Page& page = mPages.back();
    for (int y = 0; y < h; ++y) {
        const auto* src = static_cast<const std::uint8_t*>(surface->pixels) +
                          static_cast<std::size_t>(ink.Y + y) * surface->pitch + static_cast<std::size_t>(ink.X) * 4;
        std::memcpy(page.Pixels.At(page.ShelfX, page.ShelfY + y), src, static_cast<std::size_t>(w) * 4);
    }
    SDL_UnlockSurface(surface);
    SDL_FreeSurface(surface);
    g.Page = static_cast<int>(mPages.size()) - 1;
    g.X = page.ShelfX;
    g.Y = page.ShelfY;
    g.W = w;
    g.H = h;
    // The trimmed margin goes into the offsets, so the glyph lands where the untrimmed box would
    // have put it.
    g.OffsetX = ink.X;
    g.OffsetY = ink.Y;
    // The extra column, like the extra row added when a shelf ends, keeps neighbouring glyphs from
    // touching.
    page.ShelfX += w + 1;
    page.ShelfH = std::max(page.ShelfH, h);
    ++page.Version;
    return g;
}

FontLibrary::FontLibrary() {
    mPath = FindSystemFont(mError);
    if (mPath.empty()) return;
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            mError = std::string("the font library did not start: ") + TTF_GetError();
            // Clearing the path makes Ready() false and Face() return null.
            mPath.clear();
            return;
        }
        // Set only when this object started SDL_ttf, so the destructor doesn't shut down a library
        // that was already running.
        mTtfStarted = true;
    }
}

FontLibrary::~FontLibrary() {
    // The faces close their fonts, which has to happen before TTF_Quit.
    mFaces.clear();
    if (mTtfStarted) TTF_Quit();
}

std::string FontLibrary::FindSystemFont(std::string& error) {
    // A variable that is set but names an unusable file is an error, with no fallback to the known
    // fonts; an empty one counts as unset.
    if (const char* env = std::getenv("BRACKENHOLT_FONT"); env && *env) {
        if (FileExists(env)) return env;
        error = std::string("the font named by BRACKENHOLT_FONT does not exist: ") + env;
        return {};
    }
    for (const KnownFont& f : kKnownFonts)
        if (FileExists(f.Path)) return f.Path;
    error = "no CJK font found: install the Debian package fonts-wqy-zenhei, or set BRACKENHOLT_FONT to a font file";
    return {};
}

FontFace* FontLibrary::Face(const std::string& /*name*/, int pixelSize, bool bold) {
    if (mPath.empty()) return nullptr;
    // Sizes below 4 share the face of size 4, because the key is made after the clamp.
    pixelSize = std::max(4, pixelSize);
    auto key = std::make_pair(pixelSize, bold);
    auto it = mFaces.find(key);
    if (it != mFaces.end()) return it->second.get();
    TTF_Font* font = TTF_OpenFontIndex(mPath.c_str(), pixelSize, mFaceIndex);
    // A failed open isn't remembered, so the next request tries again.
    if (!font) return nullptr;
    // The style is set before any glyph is rendered, since cached glyphs would keep the old look.
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    auto face = std::make_unique<FontFace>(font, pixelSize);
    // The map owns the face, so the pointer is good for as long as the library lives.
    FontFace* raw = face.get();
    mFaces.emplace(key, std::move(face));
    return raw;
}

}  // namespace Brackenholt
