#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace Brackenholt {

/// RGBA pixels in memory, 4 bytes a pixel, rows from the top; read from and written to PNG files.
class Image {
public:
    Image() = default;
    Image(int width, int height);

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }
    bool Empty() const { return mWidth <= 0 || mHeight <= 0; }
    std::uint8_t* Pixels() { return mPixels.data(); }
    const std::uint8_t* Pixels() const { return mPixels.data(); }
    std::uint8_t* At(int x, int y) { return mPixels.data() + (static_cast<std::size_t>(y) * mWidth + x) * 4; }
    const std::uint8_t* At(int x, int y) const {
        return mPixels.data() + (static_cast<std::size_t>(y) * mWidth + x) * 4;
    }
    /// Number of different RGBA values (for checks that a frame is not blank).
    std::size_t DistinctColors() const;

    /// Reads a PNG; on failure returns false with a message in `error`.
    static bool LoadPng(const std::string& path, Image& out, std::string& error);
    /// Reads only the size from a PNG's header, without decoding it.
    static bool ReadPngSize(const std::string& path, int& width, int& height, std::string& error);
    bool SavePng(const std::string& path, std::string& error) const;

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint8_t> mPixels;
};

}  // namespace Brackenholt
