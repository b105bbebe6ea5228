/*
 * Holds a sheet's name and size, and loads its pixels from the file on first request unless they
 * were given at construction.
 */
#include "platform/render/SpriteSheet.h"

#include <cstdio>

namespace Brackenholt {

SpriteSheet::SpriteSheet(std::string name, std::string imagePath, int width, int height)
    : mName(std::move(name)), mImagePath(std::move(imagePath)), mWidth(width), mHeight(height) {}

// Width and height are declared before mPixels, so they are read before pixels is moved from.
SpriteSheet::SpriteSheet(std::string name, Image pixels)
    : mName(std::move(name)),
      mWidth(pixels.Width()),
      mHeight(pixels.Height()),
      mPixels(std::move(pixels)),
      mTriedLoading(true) {}

const Image* SpriteSheet::Pixels() const {
    if (!mTriedLoading) {
        // Set before loading, so a failure is reported once and not retried.
        mTriedLoading = true;
        std::string error;
        if (!Image::LoadPng(mImagePath, mPixels, error))
            std::fprintf(stderr, "brackenholt: %s: %s\n", mImagePath.c_str(), error.c_str());
    }
    return mPixels.Empty() ? nullptr : &mPixels;
}

}  // namespace Brackenholt
