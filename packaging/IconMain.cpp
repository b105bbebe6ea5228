// makeicon: draws the desktop icon from the game's own sprite sources: one sprite scaled up
// by whole pixels over a tiled ground sprite, in a square with rounded corners.
// Exit codes: 0 done, 1 the PNG could not be written, 2 usage error, 3 bad content.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "spritepack/SpriteSourceParser.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace Brackenholt::SpritePack;

namespace {

constexpr const char* Usage =
    "usage: makeicon --sprite NAME --ground NAME --size PIXELS --out FILE SOURCE...\n";

// A Size left at 0 fails the range check in ParseOptions, which makes --size mandatory.
struct Options {
    std::string Sprite, Ground, Out;
    int Size = 0;
    std::vector<std::filesystem::path> Sources;
};

// Sources keep their command-line order, while a repeated option overwrites its earlier value. An
// option given last without its value falls through to the "--" test and is refused. Text that
// atoi cannot read gives 0, which the 16 to 1024 range rejects.
bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--sprite" && hasValue) o.Sprite = argv[++i];
        else if (arg == "--ground" && hasValue) o.Ground = argv[++i];
        else if (arg == "--out" && hasValue) o.Out = argv[++i];
        else if (arg == "--size" && hasValue) o.Size = std::atoi(argv[++i]);
        else if (arg.rfind("--", 0) == 0) return false;
        else o.Sources.push_back(arg);
    }
    return !o.Sprite.empty() && !o.Ground.empty() && !o.Out.empty() && o.Size >= 16 && o.Size <= 1024 &&
           !o.Sources.empty();
}

// Blends with straight, not premultiplied, alpha. The early return also keeps the divisor a above
// zero. For example, 200 at alpha 128 over an opaque 100 gives a = 128 + 127 = 255 and (25600 +
// 12700) / 255 = 150.
Color Over(Color top, Color below) {
    if (top.A == 255 || below.A == 0) return top.A ? top : below;
    const int a = top.A + below.A * (255 - top.A) / 255;
    auto mix = [&](int t, int b) { return static_cast<std::uint8_t>((t * top.A + b * below.A * (255 - top.A) / 255) / a); };
    return Color{mix(top.R, below.R), mix(top.G, below.G), mix(top.B, below.B), static_cast<std::uint8_t>(a)};
}

// Outside the rounded corners stays transparent, as desktop icons are.
bool InsideRoundedSquare(int x, int y, int size) {
    // Clamping finds the nearest point of the inner square, so pixels off the corners are at most
    // r away. At size 256, r is 32: (0, 32) is exactly 32 away and inside, while (0, 0) has
    // squared distance 2048 against 1024 and is outside.
    const int r = size / 8;
    const int cx = std::clamp(x, r, size - 1 - r), cy = std::clamp(y, r, size - 1 - r);
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

std::vector<Color> Draw(const SpriteDef& sprite, const SpriteDef& ground, int size) {
    // Whole-pixel scaling keeps the pixel art crisp; the margin keeps the outline off the edge.
    const int scale = std::max(1, std::min(size * 7 / 8 / sprite.Width, size * 7 / 8 / sprite.Height));
    // A 16 by 16 sprite at size 256 gets scale 224 / 16 = 14 and a margin of 16. A sprite larger
    // than the icon stays at scale 1 with a negative offset, so its middle is shown.
    const int left = (size - sprite.Width * scale) / 2, top = (size - sprite.Height * scale) / 2;
    std::vector<Color> image(static_cast<std::size_t>(size * size));
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            if (!InsideRoundedSquare(x, y, size)) continue;
            Color pixel = ground.At((x / scale) % ground.Width, (y / scale) % ground.Height);
            // Division rounds toward zero, so with a margin of 16 and scale 14, x = 15 also gives
            // column 0. The x >= left and y >= top tests keep that column and row from smearing
            // into the margin.
            const int sx = (x - left) / scale, sy = (y - top) / scale;
            if (x >= left && y >= top && sx < sprite.Width && sy < sprite.Height) pixel = Over(sprite.At(sx, sy), pixel);
            image[static_cast<std::size_t>(y * size + x)] = pixel;
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    SpriteProject project;
    if (!SpriteSourceParser::ReadFiles(options.Sources, project)) return 3;
    const SpriteDef* sprite = project.FindSprite(options.Sprite);
    const SpriteDef* ground = project.FindSprite(options.Ground);
    if (!sprite || !ground) {
        // When both names are unknown, the message gives the --sprite one.
        std::fprintf(stderr, "makeicon: no sprite named '%s'\n", (sprite ? options.Ground : options.Sprite).c_str());
        return 3;
    }
    const std::vector<Color> image = Draw(*sprite, *ground, options.Size);
    // The row stride of Size * 4 needs Color to be four packed bytes in red, green, blue, alpha
    // order.
    if (!stbi_write_png(options.Out.c_str(), options.Size, options.Size, 4, image.data(), options.Size * 4)) {
        std::fprintf(stderr, "makeicon: cannot write %s\n", options.Out.c_str());
        return 1;
    }
    return 0;
}
