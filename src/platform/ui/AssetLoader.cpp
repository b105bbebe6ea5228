/*
 * Looks atlases up in the current engine and keeps one shared reference per successful call, so
 * loading a name twice holds two entries.
 */
#include "platform/ui/AssetLoader.h"

#include "platform/core/Engine.h"
#include "platform/render/SpriteAtlas.h"

namespace Brackenholt {

std::shared_ptr<const SpriteAtlas> AssetLoader::LoadSpriteAtlas(const std::string& name) {
    if (!Engine::HasCurrent()) return nullptr;
    auto atlas = Engine::Current().Assets().Get<SpriteAtlas>(name);
    if (atlas) mHeld.push_back(atlas);
    return atlas;
}

}  // namespace Brackenholt
