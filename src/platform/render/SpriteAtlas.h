#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/Sprite.h"

namespace Brackenholt {

/// One sheet under its name (e.g. "Icon") with its sprites found by name, without regard
/// to letter case.
class SpriteAtlas {
public:
    static constexpr const char* AssetTypeName = "SpriteAtlas";

    explicit SpriteAtlas(std::shared_ptr<SpriteSheet> sheet) : mSheet(std::move(sheet)) {}

    const std::string& Name() const { return mSheet->Name(); }
    const std::shared_ptr<SpriteSheet>& Sheet() const { return mSheet; }
    void Add(std::shared_ptr<const Sprite> sprite);
    /// The sprite, or null when the atlas has none of that name.
    std::shared_ptr<const Sprite> GetSprite(const std::string& name) const;
    /// Sprite names in the order the sheet lists them.
    std::vector<std::string> SpriteNames() const;
    std::size_t Count() const { return mOrder.size(); }

private:
    std::shared_ptr<SpriteSheet> mSheet;
    std::unordered_map<std::string, std::shared_ptr<const Sprite>> mByName;
    std::vector<std::shared_ptr<const Sprite>> mOrder;
};

}  // namespace Brackenholt
