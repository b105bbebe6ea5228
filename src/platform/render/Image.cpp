/*
 * Loads, measures and saves images through a tightly packed buffer of four bytes per pixel, in R,
 * G, B, A order. Loading decodes the whole file with SDL_image, while ReadPngSize looks only at
 * the header. Failures return false with a message in the error argument.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <fstream>
#include <unordered_set>

#include "platform/core/BoundedFile.h"

namespace Brackenholt {

// Widening the width to size_t first keeps the product out of int arithmetic. Pixels start as
// transparent black.
Image::Image(int width, int height)
    : mWidth(width), mHeight(height), mPixels(static_cast<std::size_t>(width) * height * 4, 0) {}

std::size_t Image::DistinctColors() const {
    std::unordered_set<std::uint32_t> seen;
    for (std::size_t i = 0; i + 3 < mPixels.size(); i += 4) {
        std::uint32_t v;
        // Compares all four bytes, so pixels that differ only in alpha count as different colours.
        std::memcpy(&v, &mPixels[i], 4);
        seen.insert(v);
    }
    return seen.size();
}

bool Image::LoadPng(const std::string& path, Image& out, std::string& error) {
    std::string problem;
    // The file is checked before SDL_image decodes it.
    if (!BoundedFile::Check(path, BoundedFile::kMediaBytes, problem)) {
        error = "the image " + problem;
        return false;
    }
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        error = std::string("cannot read image: ") + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = std::string("cannot convert image: ") + SDL_GetError();
        return false;
    }
    out = Image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may be larger than width * 4, while rows here
    // have no padding.
    for (int y = 0; y < rgba->h; ++y)
        std::memcpy(out.At(0, y), static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch,
                    static_cast<std::size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return true;
}

bool Image::ReadPngSize(const std::string& path, int& width, int& height, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    // A PNG starts with an 8-byte signature, a 4-byte chunk length and the name IHDR; width and
    // height follow at bytes 16 and 20, so 24 bytes are enough.
    unsigned char head[24];
    if (!in || !in.read(reinterpret_cast<char*>(head), sizeof head)) {
        error = "cannot read image";
        return false;
    }
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (std::memcmp(head, kSignature, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) {
        error = "not a PNG image";
        return false;
    }
    // PNG integers are big-endian: the bytes 0, 0, 4, 0 give 4 * 256 = 1024.
    auto be32 = [](const unsigned char* p) {
        return static_cast<int>((std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) |
                                std::uint32_t(p[3]));
    };
    width = be32(head + 16);
    height = be32(head + 20);
    return true;
}

bool Image::SavePng(const std::string& path, std::string& error) const {
    // The surface borrows mPixels without copying, so freeing it leaves the buffer alone. The
    // const_cast only satisfies SDL's non-const parameter.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(mPixels.data()), mWidth, mHeight, 32,
                                                        mWidth * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s) {
        error = std::string("cannot wrap pixels: ") + SDL_GetError();
        return false;
    }
    int rc = IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    if (rc != 0) {
        error = std::string("cannot write ") + path + ": " + IMG_GetError();
        return false;
    }
    return true;
}

}  // namespace Brackenholt
