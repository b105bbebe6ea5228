/*
 * Keeps one sheet's sprites in two forms that Add fills together: a map keyed by folded name for
 * lookup and a list that preserves order.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/core/AssetLibrary.h"

namespace Brackenholt {

void SpriteAtlas::Add(std::shared_ptr<const Sprite> sprite) {
    // The map copies the pointer first, because the next line moves it away.
    mByName[AssetLibrary::Fold(sprite->Name)] = sprite;
    mOrder.push_back(std::move(sprite));
}

std::shared_ptr<const Sprite> SpriteAtlas::GetSprite(const std::string& name) const {
    auto it = mByName.find(AssetLibrary::Fold(name));
    return it == mByName.end() ? nullptr : it->second;
}

std::vector<std::string> SpriteAtlas::SpriteNames() const {
    std::vector<std::string> names;
    names.reserve(mOrder.size());
    for (auto& s : mOrder) names.push_back(s->Name);
    return names;
}

}  // namespace Brackenholt
