/*
 * Turns tagged text into styled runs in two passes over the same string. The first reads candidate
 * tags and marks those that pair up, using a stack of openers; the second walks the paired tags
 * and cuts the text between them, tracking bold depth and a stack of colours. Whatever is not a
 * paired tag is never skipped, so it ends up in the runs as ordinary text. Colour values go
 * through ParseColorName, which can also be called on its own.
 */
#include "platform/ui/RichText.h"

#include <cctype>

namespace Brackenholt {

namespace {

struct NamedColor {
    const char* Name;
    unsigned Rgba;
};

constexpr NamedColor kNamedColors[] = {
    {"aqua", 0x00ffffff},  {"black", 0x000000ff},  {"blue", 0x0000ffff},      {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff},  {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff},  {"gray", 0x808080ff},   {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff}, {"navy", 0x000080ff},    {"olive", 0x808000ff},
    {"orange", 0xffa500ff}, {"purple", 0x800080ff}, {"red", 0xff0000ff},      {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff},  {"white", 0xffffffff},  {"yellow", 0xffff00ff},
};

// Red is in the top byte and alpha in the lowest: 0xffa500ff gives 1, 0.647, 0, 1.
Color FromRgba(unsigned v) {
    return {static_cast<float>((v >> 24) & 0xff) / 255.0f, static_cast<float>((v >> 16) & 0xff) / 255.0f,
            static_cast<float>((v >> 8) & 0xff) / 255.0f, static_cast<float>(v & 0xff) / 255.0f};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast matters because tolower is undefined for a negative char other than EOF.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

enum class TagKind { Bold, Color };

struct Tag {
    std::size_t Begin = 0, End = 0;  // the tag's characters, '<' to '>' inclusive
    TagKind Kind = TagKind::Bold;
    bool Closing = false;
    Color Value{};
};

// Reads the tag whose '<' is at the given index, or returns nothing if the text up to the next '>'
// is not a known tag. In "a < b <b>" the first '<' yields the body " b <b" and fails; the caller
// then tries the second one.
std::optional<Tag> ReadTag(std::string_view text, std::size_t at) {
    std::size_t close = text.find('>', at);
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view body = text.substr(at + 1, close - at - 1);
    Tag tag;
    tag.Begin = at;
    tag.End = close + 1;
    if (body == "b") return tag;
    if (body == "/b") {
        tag.Closing = true;
        return tag;
    }
    tag.Kind = TagKind::Color;
    if (body == "/color") {
        tag.Closing = true;
        return tag;
    }
    constexpr std::string_view prefix = "color=";
    if (body.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view value = body.substr(prefix.size());
    // The size test keeps a single quote character from counting as both the opening and the
    // closing quote.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    auto color = ParseColorName(value);
    if (!color) return std::nullopt;
    tag.Value = *color;
    return tag;
}

}  // namespace

std::optional<Color> ParseColorName(std::string_view name) {
    if (!name.empty() && name[0] == '#') {
        std::string_view hex = name.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        unsigned v = 0;
        for (char c : hex) {
            int d = HexDigit(c);
            if (d < 0) return std::nullopt;
            v = (v << 4) | static_cast<unsigned>(d);
        }
        // Six digits mean opaque: "#ff0000" becomes 0xff0000ff.
        if (hex.size() == 6) v = (v << 8) | 0xffu;
        return FromRgba(v);
    }
    // The match is exact, so "Red" is not found.
    for (const NamedColor& c : kNamedColors)
        if (name == c.Name) return FromRgba(c.Rgba);
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(std::string_view text) {
    // Pass 1: find the tags that pair up properly; everything else stays text.
    std::vector<Tag> tags;
    // Holds indices into tags of openers still waiting for a closer; paired runs parallel to tags.
    std::vector<std::size_t> open;
    std::vector<bool> paired;
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        auto tag = ReadTag(text, i);
        if (!tag) continue;
        if (!tag->Closing) {
            open.push_back(tags.size());
            tags.push_back(*tag);
            paired.push_back(false);
            continue;
        }
        // Only the innermost opener can be closed. In "<b>x</color>y</b>" the stray "</color>" is
        // dropped from tags, and the bold run's text is "x</color>y".
        if (open.empty() || tags[open.back()].Kind != tag->Kind) continue;  // out of order: literal
        paired[open.back()] = true;
        open.pop_back();
        tags.push_back(*tag);
        paired.push_back(true);
        i = tag->End - 1;
    }
    // Pass 2: emit runs, applying only the paired tags.
    std::vector<TextRun> runs;
    int bold = 0;
    std::vector<Color> colors;
    std::size_t cursor = 0;
    auto emit = [&](std::size_t end) {
        // Adjacent tags have no text between them and make no run.
        if (end <= cursor) return;
        TextRun run;
        run.Text = std::string(text.substr(cursor, end - cursor));
        run.Bold = bold > 0;
        if (!colors.empty()) run.Tint = colors.back();
        // Equal neighbours are merged, so "<b>a</b><b>b</b>" gives one bold run "ab".
        if (!runs.empty() && runs.back().Bold == run.Bold && runs.back().Tint == run.Tint)
            runs.back().Text += run.Text;
        else
            runs.push_back(std::move(run));
    };
    for (std::size_t t = 0; t < tags.size(); ++t) {
        if (!paired[t]) continue;
        const Tag& tag = tags[t];
        // Text before the tag is emitted before the style changes, so it keeps the style it was
        // written in.
        emit(tag.Begin);
        cursor = tag.End;
        // Bold is a depth, so an inner closer leaves the outer bold on. The colour stack cannot be
        // empty at a closer, because pass 1 let it through only with its opener.
        if (tag.Kind == TagKind::Bold) bold += tag.Closing ? -1 : 1;
        else if (tag.Closing) colors.pop_back();
        else colors.push_back(tag.Value);
    }
    emit(text.size());
    return runs;
}

}  // namespace Brackenholt
