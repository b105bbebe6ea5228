/*
 * Reads line-based sprite source text and builds a checked SpriteProject from it. ReadFiles drives
 * one parser over the files; each file gets its own SourceFileReader, which holds that file's
 * sheet and palette and hands finished sprites and animations to the shared parser. References by
 * name are only stored at that stage, so they may point forward or into another file. Finish must
 * run after the last file: it fills in the mirrors and checks the animation frames. Bad content
 * travels as a ContentError, and the first one ends the run.
 */
#include "SpriteSourceParser.h"

#include <fmt/core.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace Brackenholt::SpritePack {
namespace {

std::vector<std::string> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    std::istringstream in(line);
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// Carriage returns are trimmed too, so sources with Windows line ends read the same although they
// are opened in binary mode.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r");
    return s.substr(first, last - first + 1);
}

// Letters are compared as plain ASCII ranges, whatever the locale. A sheet name becomes an output
// file name, so separators and dots must stay out of it.
bool IsName(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    });
}

bool ParseInt(const std::string& s, int& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end;
}

bool ParseNumber(const std::string& s, double& out) {
    // from_chars for double is missing from some standard libraries we build with.
    std::istringstream in(s);
    // The classic locale fixes the decimal point as '.', whatever the global locale is.
    in.imbue(std::locale::classic());
    in >> out;
    // Reaching the end proves that nothing trails the number: '0.5x' stops at the x and is
    // refused.
    return !in.fail() && in.eof() && std::isfinite(out);
}

bool ParseHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha starts at 255 so that the short form is opaque: '#FF8000' fills three parts and gives
    // 255, 128, 0, 255.
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        const char* first = s.data() + 1 + i * 2;
        auto [p, ec] = std::from_chars(first, first + 2, parts[i], 16);
        if (ec != std::errc() || p != first + 2) return false;
    }
    out = Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// '#' starts comments and '.' is reserved for the transparent pixel; what remains is printable
// ASCII without the space.
bool IsPaletteChar(char c) { return c > ' ' && c < 127 && c != '#' && c != '.'; }

}  // namespace

/// One file's worth of parsing state: its lines, its sheet and its palette.
class SourceFileReader {
public:
    SourceFileReader(SpriteSourceParser& owner, const std::string& text, std::string fileName)
        : mOwner(owner), mFile(std::move(fileName)) {
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) mLines.push_back(line);
        // Each file starts with only the transparent pixel; palettes do not carry over from one
        // source to the next.
        mPalette['.'] = Color{};
    }

    void Run() {
        while (mNext < mLines.size()) {
            // mNext moves on before the line is handled, which is what lets Here give the current
            // line's number.
            const std::string line = Trim(mLines[mNext++]);
            if (line.empty() || line[0] == '#') continue;
            Directive(SplitWords(line));
        }
    }

private:
    SourceLocation Here() const { return {mFile, static_cast<int>(mNext)}; }
    [[noreturn]] void Fail(const std::string& problem) const { throw ContentError(Here(), problem); }

    void Directive(const std::vector<std::string>& w) {
        const std::string& d = w[0];
        if (d == "sheet") return Sheet(w);
        if (d == "palette") return w.size() == 1 ? PaletteBlock() : PaletteImport(w);
        if (d == "sprite") return Sprite(w);
        if (d == "mirror") return Mirror(w);
        if (d == "animation") return Animation(w);
        Fail(fmt::format("unknown directive '{}'", d));
    }

    void Sheet(const std::vector<std::string>& w) {
        if (!mSheet.empty()) Fail("the sheet is already set for this file");
        if (w.size() != 2 || !IsName(w[1])) Fail("expected 'sheet <name>' (letters, digits, '_' or '-')");
        mSheet = w[1];
    }

    const std::string& RequireSheet() const {
        if (mSheet.empty()) Fail("'sheet <name>' must come before sprites and animations");
        return mSheet;
    }

    void PaletteEntry(const std::string& line, const SourceLocation& where) {
        const auto w = SplitWords(line);
        Color c;
        // A third word starting with '#' opens a comment, so 'a #FF0000 # red' is accepted.
        const bool trailingComment = w.size() > 2 && w[2][0] == '#';
        if ((w.size() != 2 && !trailingComment) || w[0].size() != 1) throw ContentError(where, "expected a palette entry '<char> #RRGGBB[AA]'");
        const char key = w[0][0];
        if (!IsPaletteChar(key)) throw ContentError(where, fmt::format("'{}' cannot be a palette character", key));
        if (!ParseHexColor(w[1], c)) throw ContentError(where, fmt::format("bad colour '{}', expected #RRGGBB or #RRGGBBAA", w[1]));
        // emplace leaves an existing entry alone and reports it, which also catches a clash
        // between a block and an imported file.
        if (!mPalette.emplace(key, c).second) throw ContentError(where, fmt::format("palette character '{}' is defined twice", key));
    }

    void PaletteBlock() {
        for (;;) {
            if (mNext >= mLines.size()) Fail("palette block is not closed by 'end'");
            const std::string line = Trim(mLines[mNext++]);
            if (line == "end") return;
            if (line.empty() || line[0] == '#') continue;
            PaletteEntry(line, Here());
        }
    }

    void PaletteImport(const std::vector<std::string>& w) {
        if (w.size() != 2) Fail("expected 'palette' or 'palette <file>'");
        // A relative name is resolved against the folder of the source file, not the working
        // directory.
        const auto path = std::filesystem::path(mFile).parent_path() / w[1];
        std::ifstream in(path);
        if (!in) Fail(fmt::format("cannot read palette file '{}'", path.string()));
        int lineNo = 0;
        for (std::string line; std::getline(in, line);) {
            ++lineNo;
            line = Trim(line);
            if (line.empty() || line[0] == '#') continue;
            PaletteEntry(line, {path.string(), lineNo});
        }
    }

    void SpriteOptions(const std::vector<std::string>& w, SpriteDef& s) const {
        // Words 0 and 1 are the directive and the name. Each option moves i past itself and its
        // values, 3 words for pivot and 5 for border, so the two may come in either order.
        for (std::size_t i = 2; i < w.size();) {
            if (w[i] == "pivot" && i + 2 < w.size()) {
                if (!ParseNumber(w[i + 1], s.PivotX) || !ParseNumber(w[i + 2], s.PivotY)) Fail("pivot needs two numbers");
                i += 3;
            } else if (w[i] == "border" && i + 4 < w.size()) {
                for (int k = 0; k < 4; ++k)
                    if (!ParseInt(w[i + 1 + k], s.Border[k]) || s.Border[k] < 0) Fail("border needs four whole numbers >= 0 (left bottom right top)");
                s.HasBorder = true;
                i += 5;
            } else {
                Fail(fmt::format("unknown or incomplete sprite option '{}'", w[i]));
            }
        }
    }

    void SpriteRows(SpriteDef& s) {
        for (;;) {
            if (mNext >= mLines.size()) throw ContentError(s.Where, fmt::format("sprite '{}' is not closed by 'end'", s.Name));
            const std::string row = Trim(mLines[mNext++]);
            if (row == "end") break;
            // Height is 0 until the first row is stored, so that row sets the width and later ones
            // must match it. A blank line further down is therefore reported as ragged, 0 pixels
            // wide.
            if (s.Height > 0 && static_cast<int>(row.size()) != s.Width)
                Fail(fmt::format("ragged row: {} pixels wide, the sprite's first row has {}", row.size(), s.Width));
            if (row.empty()) Fail("empty pixel row");
            s.Width = static_cast<int>(row.size());
            for (char c : row) {
                // Colours are looked up as the row is read, so the palette must be defined above
                // the sprite that uses it.
                auto it = mPalette.find(c);
                if (it == mPalette.end()) Fail(fmt::format("unknown palette character '{}'", c));
                s.Pixels.push_back(it->second);
            }
            ++s.Height;
        }
        if (s.Height == 0) throw ContentError(s.Where, fmt::format("sprite '{}' has no pixel rows", s.Name));
    }

    void Sprite(const std::vector<std::string>& w) {
        SpriteDef s;
        s.Sheet = RequireSheet();
        s.Where = Here();
        if (w.size() < 2 || !IsName(w[1])) Fail("expected 'sprite <name> [pivot X Y] [border L B R T]'");
        s.Name = w[1];
        SpriteOptions(w, s);
        SpriteRows(s);
        // The border can be tested only now that the rows have given the size. One centre pixel
        // must remain each way: in a 16 wide sprite, 8 left and 8 right fail, 8 and 7 pass.
        const auto& b = s.Border;
        if (s.HasBorder && (b[0] + b[2] >= s.Width || b[1] + b[3] >= s.Height))
            throw ContentError(s.Where, fmt::format("border of '{}' leaves no centre in a {}x{} sprite", s.Name, s.Width, s.Height));
        mOwner.AddSprite(std::move(s));
    }

    void Mirror(const std::vector<std::string>& w) {
        SpriteDef s;
        s.Sheet = RequireSheet();
        s.Where = Here();
        if (w.size() != 3 || !IsName(w[1]) || !IsName(w[2])) Fail("expected 'mirror <name> <source sprite>'");
        s.Name = w[1];
        // Only the name of the source is kept; size, pixels, pivot and border stay at their
        // defaults until ResolveMirror copies them.
        s.MirrorOf = w[2];
        mOwner.AddSprite(std::move(s));
    }

    void Animation(const std::vector<std::string>& w) {
        AnimationDef a;
        a.Sheet = RequireSheet();
        a.Where = Here();
        // Six words are the least that holds one frame, so every animation read here has one.
        if (w.size() < 6 || !IsName(w[1]) || w[2] != "fps") Fail("expected 'animation <name> fps <n> loop|once <frame>...'");
        a.Name = w[1];
        if (!ParseNumber(w[3], a.Fps) || a.Fps <= 0) Fail(fmt::format("fps must be a number above 0, not '{}'", w[3]));
        if (w[4] != "loop" && w[4] != "once") Fail(fmt::format("expected 'loop' or 'once', not '{}'", w[4]));
        a.Loop = w[4] == "loop";
        a.Frames.assign(w.begin() + 5, w.end());
        mOwner.AddAnimation(std::move(a));
    }

    SpriteSourceParser& mOwner;
    std::string mFile;
    std::vector<std::string> mLines;
    std::size_t mNext = 0;  // index of the next line; also the 1-based number of the current one
    std::string mSheet;
    std::map<char, Color> mPalette;
};

void SpriteSourceParser::ParseFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw ContentError({file.string(), 0}, "cannot read the file");
    std::ostringstream text;
    text << in.rdbuf();
    ParseText(text.str(), file.string());
}

void SpriteSourceParser::ParseText(const std::string& text, const std::string& fileName) {
    SourceFileReader(*this, text, fileName).Run();
}

void SpriteSourceParser::AddSprite(SpriteDef sprite) {
    // The index stores the position the sprite is about to take, so the push_back below must
    // follow with nothing added in between. Names are unique over all files and sheets.
    auto [it, fresh] = mSpriteIndex.emplace(sprite.Name, mProject.Sprites.size());
    if (!fresh) {
        const SourceLocation& first = mProject.Sprites[it->second].Where;
        throw ContentError(sprite.Where, fmt::format("duplicate sprite name '{}' (first defined at {}:{})", sprite.Name, first.File, first.Line));
    }
    // A sheet is listed once its first sprite arrives; a 'sheet' line without sprites produces
    // none.
    if (std::find(mProject.Sheets.begin(), mProject.Sheets.end(), sprite.Sheet) == mProject.Sheets.end())
        mProject.Sheets.push_back(sprite.Sheet);
    mProject.Sprites.push_back(std::move(sprite));
}

void SpriteSourceParser::AddAnimation(AnimationDef animation) {
    auto [it, fresh] = mAnimationIndex.emplace(animation.Name, mProject.Animations.size());
    if (!fresh) {
        const SourceLocation& first = mProject.Animations[it->second].Where;
        throw ContentError(animation.Where, fmt::format("duplicate animation name '{}' (first defined at {}:{})", animation.Name, first.File, first.Line));
    }
    mProject.Animations.push_back(std::move(animation));
}

// Fills a mirror from its source, which is resolved first by recursion because it may itself be a
// mirror. origin stays the place of the sprite the chain began with, for the cycle message.
void SpriteSourceParser::ResolveMirror(SpriteDef& sprite, const SourceLocation& origin, int depth) {
    if (sprite.MirrorOf.empty()) return;
    auto it = mSpriteIndex.find(sprite.MirrorOf);
    if (it == mSpriteIndex.end())
        throw ContentError(sprite.Where, fmt::format("mirror of a missing sprite '{}'", sprite.MirrorOf));
    // A chain without a cycle visits each sprite at most once, so its depth stays below the sprite
    // count. With two sprites mirroring each other, the call at depth 3 throws.
    if (depth > static_cast<int>(mProject.Sprites.size()))
        throw ContentError(origin, fmt::format("mirror '{}' is part of a cycle of mirrors", sprite.Name));
    SpriteDef& source = mProject.Sprites[it->second];
    ResolveMirror(source, origin, depth + 1);
    sprite.Width = source.Width;
    sprite.Height = source.Height;
    sprite.Pixels.resize(source.Pixels.size());
    // Rows keep their order and columns are reversed: in a row 3 wide, x 0 takes column 2.
    for (int y = 0; y < source.Height; ++y)
        for (int x = 0; x < source.Width; ++x)
            sprite.Pixels[static_cast<std::size_t>(y * source.Width + x)] = source.At(source.Width - 1 - x, y);
    // The pivot is a fraction of the width, so 0.25 becomes 0.75.
    sprite.PivotX = 1.0 - source.PivotX;
    sprite.PivotY = source.PivotY;
    sprite.HasBorder = source.HasBorder;
    // Left and right trade places: {1, 2, 3, 4} becomes {3, 2, 1, 4}.
    sprite.Border = {source.Border[2], source.Border[1], source.Border[0], source.Border[3]};
    // Clearing the name marks the sprite as done, so a second visit returns at once and nothing is
    // flipped twice.
    sprite.MirrorOf.clear();
}

bool SpriteSourceParser::ReadFiles(const std::vector<std::filesystem::path>& files, SpriteProject& project) {
    try {
        SpriteSourceParser parser;
        for (const auto& file : files) parser.ParseFile(file);
        // project is assigned only when everything has passed, so a failed read leaves the
        // caller's value as it was.
        project = parser.Finish();
        return true;
    } catch (const ContentError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return false;
    }
}

SpriteProject SpriteSourceParser::Finish() {
    for (SpriteDef& s : mProject.Sprites) ResolveMirror(s, s.Where, 0);
    for (const AnimationDef& a : mProject.Animations) {
        for (const std::string& frame : a.Frames) {
            const SpriteDef* s = mProject.FindSprite(frame);
            if (!s) throw ContentError(a.Where, fmt::format("animation '{}' names a missing frame '{}'", a.Name, frame));
            if (s->Sheet != a.Sheet)
                throw ContentError(a.Where, fmt::format("animation '{}' on sheet '{}' uses frame '{}' of sheet '{}'", a.Name, a.Sheet, frame, s->Sheet));
        }
    }
    // mProject is a member, so it would be copied without the move; the parser is spent
    // afterwards.
    return std::move(mProject);
}

}  // namespace Brackenholt::SpritePack
