#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace Brackenholt {

/// A stretch of text with one style.
struct TextRun {
    std::string Text;
    bool Bold = false;
    std::optional<Color> Tint;  // empty: the text's own colour
    bool operator==(const TextRun&) const = default;
};

/// Splits rich text into styled runs. Known tags are <b>…</b>, <color=name>…</color> and
/// <color=#RRGGBB[AA]>…</color>, nested in any order. A tag that is unknown, malformed,
/// unclosed or closed out of order is kept as plain text; tags are never drawn.
std::vector<TextRun> ParseRichText(std::string_view text);

/// A colour by one of the names rich text accepts ("green", "red", ...), or "#RRGGBB[AA]".
std::optional<Color> ParseColorName(std::string_view name);

}  // namespace Brackenholt
