#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"
#include "platform/render/SpriteAnimation.h"
#include "platform/render/SpriteAtlas.h"

namespace Brackenholt {

class AssetLibrary;

/// Every sprite sheet of the content: sprites, animations and atlases by name (names are
/// unique across sheets and match without regard to letter case).
class SpriteLibrary {
public:
    SpriteLibrary();

    /// Reads every sheet (`*.json` beside its PNG) of the folder; a missing folder holds none.
    /// Returns an empty string, or one line naming the file, the field and what is wrong.
    std::string LoadDirectory(const std::string& dir);
    /// Reads one sheet description and the size of its image.
    std::string LoadSheet(const std::string& jsonPath);
    /// Adds a sheet made in code with its sprites and animations (tests, tools).
    std::string AddSheet(std::shared_ptr<SpriteSheet> sheet, std::vector<Sprite> sprites,
                         std::vector<SpriteAnimation> animations = {});
    /// Registers the kinds "Sprite", "SpriteAnimation" and "SpriteAtlas" with the library.
    void RegisterKinds(AssetLibrary& assets) const;

    std::shared_ptr<const Sprite> FindSprite(const std::string& name) const;
    std::shared_ptr<const SpriteAnimation> FindAnimation(const std::string& name) const;
    std::shared_ptr<const SpriteAtlas> FindAtlas(const std::string& name) const;
    const std::vector<std::shared_ptr<SpriteSheet>>& Sheets() const;

private:
    struct PendingAnimation {
        std::string File;
        SpriteAnimation Animation;
        std::vector<std::string> FrameNames;
    };
    std::string ReadSheet(const std::string& jsonPath, std::vector<PendingAnimation>& pending);
    std::string ResolveAnimations(std::vector<PendingAnimation>& pending);

    struct Data;
    std::shared_ptr<Data> mData;  // shared with the asset loaders, which may outlive this object
};

}  // namespace Brackenholt
