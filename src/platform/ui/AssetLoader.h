#pragma once
#include <memory>
#include <string>
#include <vector>

namespace Brackenholt {

class SpriteAtlas;

/// Loads assets for one panel element from the running engine's asset library and keeps
/// them alive until it is released or destroyed (names match without regard to case).
class AssetLoader {
public:
    AssetLoader() = default;
    AssetLoader(const AssetLoader&) = delete;
    AssetLoader& operator=(const AssetLoader&) = delete;
    ~AssetLoader() { Release(); }

    /// The sprite atlas of that name, or null when there is none (or no engine runs).
    std::shared_ptr<const SpriteAtlas> LoadSpriteAtlas(const std::string& name);
    /// Drops every asset this loader holds.
    void Release() { mHeld.clear(); }
    std::size_t HeldCount() const { return mHeld.size(); }

private:
    std::vector<std::shared_ptr<const void>> mHeld;
};

}  // namespace Brackenholt
