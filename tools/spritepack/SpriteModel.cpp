/*
 * Finds sprites by exact name and builds the one-line text of content errors.
 */
#include "SpriteModel.h"

#include <fmt/core.h>

namespace Brackenholt::SpritePack {

// The result points into Sprites and is valid only until that vector changes; null means no match.
const SpriteDef* SpriteProject::FindSprite(const std::string& name) const {
    for (const SpriteDef& s : Sprites)
        if (s.Name == name) return &s;
    return nullptr;
}

ContentError::ContentError(const SourceLocation& where, const std::string& problem)
    : std::runtime_error(fmt::format("{}:{}: {}", where.File, where.Line, problem)) {}

}  // namespace Brackenholt::SpritePack
