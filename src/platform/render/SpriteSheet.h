#pragma once
#include <string>

#include "platform/render/Image.h"
#include "platform/render/RenderTypes.h"

namespace Brackenholt {

/// One sheet image that sprites are cut from: its size, its pixels (read from the file on
/// first use, so headless runs read them only where a dissolve needs them) and its texture.
class SpriteSheet {
public:
    SpriteSheet(std::string name, std::string imagePath, int width, int height);
    /// A sheet made in code from pixels (tests, tools).
    SpriteSheet(std::string name, Image pixels);

    const std::string& Name() const { return mName; }
    const std::string& ImagePath() const { return mImagePath; }
    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    /// The pixels, or null when the image cannot be read.
    const Image* Pixels() const;
    /// The texture on the renderer that drew it last (0 until one made it).
    TextureId Texture() const { return mTexture; }
    void SetTexture(TextureId id) { mTexture = id; }

private:
    std::string mName;
    std::string mImagePath;
    int mWidth;
    int mHeight;
    mutable Image mPixels;
    mutable bool mTriedLoading = false;
    TextureId mTexture = 0;
};

}  // namespace Brackenholt
