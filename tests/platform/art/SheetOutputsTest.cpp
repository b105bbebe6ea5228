// Checks the sheets this build produced from content/sprites against the sources and
// against the names the game looks up.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "spritepack/SpriteSourceParser.h"

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

namespace Brackenholt::SpritePack {
namespace {

namespace fs = std::filesystem;

// The sheets are read from the content folder the build filled, while the sources come from the
// source tree, so a stale build shows up as a difference between the two.
const fs::path SheetDir = fs::path(BRACKENHOLT_CONTENT_DIR) / "sheets";
const fs::path SourceDir = fs::path(BRACKENHOLT_SOURCE_DIR) / "content" / "sprites";
// Each name stands for a pair of files, name.json and name.png. A sheet missing from this list is
// not loaded, and its sprites are then missing from the count against the sources.
const std::vector<std::string> SheetNames = {"characters", "items", "ground", "ui", "Icon"};

// An image stored row by row from the top left, without padding. Comparing two also compares their
// sizes, so equal data in another shape is not a match.
struct Pixels {
    int Width = 0, Height = 0;
    std::vector<Color> Data;
    // No bounds check: x and y must lie inside the image. With a width of 10, pixel (3, 2) is at
    // index 23.
    const Color& At(int x, int y) const { return Data[static_cast<std::size_t>(y * Width + x)]; }
    bool operator==(const Pixels&) const = default;
};

struct Sheet {
    nlohmann::json Doc;
    Pixels Image;
};

// The rectangle is [x, y, width, height] in pixels and must lie within the image. Rows are
// appended in order, so the result has the same layout as its source.
Pixels Crop(const Pixels& image, const nlohmann::json& rect) {
    Pixels out;
    out.Width = rect[2].get<int>();
    out.Height = rect[3].get<int>();
    for (int y = 0; y < out.Height; ++y)
        for (int x = 0; x < out.Width; ++x) out.Data.push_back(image.At(rect[0].get<int>() + x, rect[1].get<int>() + y));
    return out;
}

// Mirrors left to right: in a row 4 pixels wide, column 0 takes column 3 and column 1 takes column
// 2.
Pixels Flipped(const Pixels& p) {
    Pixels out = p;
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x) out.Data[static_cast<std::size_t>(y * p.Width + x)] = p.At(p.Width - 1 - x, y);
    return out;
}

class SheetOutputs : public ::testing::Test {
protected:
    // Loads every sheet once for the whole suite, since decoding the images again for each test
    // would be wasted work. The tests only read the map afterwards, so their order does not
    // matter.
    static void SetUpTestSuite() {
        for (const std::string& name : SheetNames) {
            Sheet& sheet = mSheets[name];
            std::ifstream in(SheetDir / (name + ".json"));
            ASSERT_TRUE(in) << "missing " << (SheetDir / (name + ".json"));
            sheet.Doc = nlohmann::json::parse(in);
            int channels = 0;
            const std::string png = (SheetDir / (name + ".png")).string();
            // The final 4 asks for four channels whatever the file holds; channels receives the
            // file's own count and is not used. The cast below relies on a Color being exactly
            // those four bytes.
            stbi_uc* data = stbi_load(png.c_str(), &sheet.Image.Width, &sheet.Image.Height, &channels, 4);
            ASSERT_NE(data, nullptr) << "cannot read " << png;
            const auto* px = reinterpret_cast<const Color*>(data);
            // Copies the pixels before the decoder's buffer is freed.
            sheet.Image.Data.assign(px, px + sheet.Image.Width * sheet.Image.Height);
            stbi_image_free(data);
        }
    }
    static const Sheet& Get(const std::string& name) { return mSheets.at(name); }
    // Goes through the rectangle in the JSON, so a comparison with the source tests the packed
    // position as well as the pixels. An unknown sheet or sprite name throws.
    static Pixels SpritePixels(const std::string& sheet, const std::string& sprite) {
        const Sheet& s = Get(sheet);
        return Crop(s.Image, s.Doc["sprites"].at(sprite)["rect"]);
    }
    static std::map<std::string, Sheet> mSheets;
};
std::map<std::string, Sheet> SheetOutputs::mSheets;

TEST_F(SheetOutputs, EverySheetIsWellFormedAndNamesAreUniqueAcrossSheets) {
    // Both sets live outside the loop, so a name used in two different sheets is caught, not only
    // a repeat within one.
    std::set<std::string> spriteNames, animationNames;
    for (const std::string& name : SheetNames) {
        const Sheet& sheet = Get(name);
        EXPECT_EQ(sheet.Doc["image"], name + ".png");
        EXPECT_EQ(sheet.Doc["pixelsPerUnit"], 25);
        for (const auto& [sprite, entry] : sheet.Doc["sprites"].items()) {
            EXPECT_TRUE(spriteNames.insert(sprite).second) << "sprite name used twice: " << sprite;
            const auto& r = entry["rect"];
            // Together with the two checks below this keeps one free pixel along every edge of the
            // sheet. In a sheet 64 wide, x starts at 1 or more and x + width is at most 63, so
            // columns 0 and 63 stay free.
            EXPECT_TRUE(r[0] >= 1 && r[1] >= 1 && r[2] >= 1 && r[3] >= 1) << sprite;
            EXPECT_LE(r[0].get<int>() + r[2].get<int>(), sheet.Image.Width - 1) << sprite;
            EXPECT_LE(r[1].get<int>() + r[3].get<int>(), sheet.Image.Height - 1) << sprite;
            EXPECT_EQ(entry["pivot"].size(), 2u) << sprite;
        }
        for (const auto& [anim, entry] : sheet.Doc["animations"].items()) {
            EXPECT_TRUE(animationNames.insert(anim).second) << "animation name used twice: " << anim;
            EXPECT_GT(entry["fps"].get<double>(), 0) << anim;
            ASSERT_FALSE(entry["frames"].empty()) << anim;
            // Frames are looked up in the same sheet, so an animation can't borrow sprites from
            // another one.
            for (const auto& frame : entry["frames"]) EXPECT_TRUE(sheet.Doc["sprites"].contains(frame)) << anim << " -> " << frame;
        }
    }
}

// The names one sheet must hold. A sprite under NineSlices must also have a border entry, the
// margins that stay unstretched when it is resized.
struct Required {
    std::string Sheet;
    std::vector<std::string> Sprites;
    std::vector<std::string> Animations;
    std::vector<std::string> NineSlices;
};

TEST_F(SheetOutputs, EveryNameTheGameLooksUpExists) {
    const std::vector<Required> table = {
        {"Icon",
         {"simple_sword_icon", "rotate_sword_icon", "bomb_icon", "simple_knife_icon", "ball_icon", "critical_icon", "damage_icon",
          "fly_icon", "movement_icon", "collectable_icon", "exp_icon", "paired_simple_sword_icon", "paired_rotate_sword_icon",
          "paired_bomb_icon", "paired_simple_knife_icon", "paired_ball_icon", "achievement_time_icon", "achievement_level_icon",
          "achievement_all_icon"},
         {},
         {}},
        {"ui",
         {"button_bg", "exp_bg", "exp_value", "hp_value", "ui_bg", "button_normal", "button_pressed", "button_disabled", "panel_card",
          "ui_close", "ui_check", "ui_lock", "ui_coin", "white", "joystick_ring", "joystick_knob"},
         {},
         {"ui_bg", "button_bg", "exp_bg", "button_normal", "button_pressed", "button_disabled", "panel_card"}},
        {"characters", {}, {"PlayerIdleLeft", "PlayerIdleRight", "PlayerWalkLeft", "PlayerWalkRight", "SlimeWalk", "BatFly", "BruteWalk", "BossWalk"}, {}},
        {"items",
         {"pickup_exp", "pickup_coin", "pickup_heart", "pickup_bomb", "pickup_magnet", "pickup_chest", "weapon_sword", "weapon_sword_paired",
          "weapon_knife", "weapon_knife_paired", "weapon_guard_sword", "weapon_guard_sword_paired", "weapon_ball", "weapon_ball_paired",
          "weapon_axe", "fx_bomb_blast", "fx_shadow"},
         {},
         {}},
    };
    for (const Required& r : table) {
        const nlohmann::json& doc = Get(r.Sheet).Doc;
        for (const auto& s : r.Sprites) EXPECT_TRUE(doc["sprites"].contains(s)) << r.Sheet << ": missing sprite " << s;
        for (const auto& a : r.Animations) EXPECT_TRUE(doc["animations"].contains(a)) << r.Sheet << ": missing animation " << a;
        for (const auto& s : r.NineSlices) {
            // Has to stop the test: indexing a constant JSON object with a missing key is
            // undefined behaviour.
            ASSERT_TRUE(doc["sprites"].contains(s)) << s;
            EXPECT_TRUE(doc["sprites"][s].contains("border")) << s << " is not a 9-slice";
        }
    }
    for (const auto& [name, entry] : Get("Icon").Doc["sprites"].items()) {
        EXPECT_EQ(entry["rect"][2], 32) << name;
        EXPECT_EQ(entry["rect"][3], 32) << name;
    }
    // 25 pixels match the pixelsPerUnit value checked for every sheet, so one ground tile covers
    // one unit in each direction.
    for (const auto& [name, entry] : Get("ground").Doc["sprites"].items()) {
        EXPECT_EQ(entry["rect"][2], 25) << name << " is not one world unit wide";
        EXPECT_EQ(entry["rect"][3], 25) << name;
    }
}

// The skin colour comes from the shared palette, so this test follows palette edits.
Color SkinColour() {
    // Parses a sprite of a single pixel, drawn with the letter s, and takes the colour that pixel
    // gets. The sprite text comes from memory; probe.sprite only gives it a place in the sources
    // folder, next to the shared palette.
    SpriteSourceParser parser;
    parser.ParseText("sheet probe\npalette shared.palette\nsprite probe\ns\nend\n", (SourceDir / "probe.sprite").string());
    return parser.Finish().Sprites[0].At(0, 0);
}

// Averages the centres of all pixels that match the colour exactly. Skin in columns 10 and 11
// gives (10.5 + 11.5) / 2 = 11. With no such pixel the result is the middle of the image, which
// fails both facing checks in the test below.
double SkinCentreX(const Pixels& p, const Color& skin) {
    double sum = 0;
    int count = 0;
    for (int y = 0; y < p.Height; ++y)
        for (int x = 0; x < p.Width; ++x)
            if (p.At(x, y) == skin) { sum += x + 0.5; ++count; }
    return count ? sum / count : p.Width / 2.0;
}

TEST_F(SheetOutputs, HeroLeftFramesMirrorRightFramesAndRightFramesFaceRight) {
    const nlohmann::json& anims = Get("characters").Doc["animations"];
    const Color skin = SkinColour();
    for (const char* state : {"Idle", "Walk"}) {
        // The names are put together from the state and the side, such as PlayerIdleRight, and
        // must match the animation names in the sheet.
        const auto& right = anims[std::string("Player") + state + "Right"];
        const auto& left = anims[std::string("Player") + state + "Left"];
        // The loop below uses one index for both sides, so a difference in length has to end the
        // test here.
        ASSERT_EQ(right["frames"].size(), left["frames"].size()) << state;
        EXPECT_EQ(right["frames"].size(), std::string(state) == "Idle" ? 2u : 4u) << state;
        EXPECT_TRUE(right["loop"].get<bool>() && left["loop"].get<bool>()) << state;
        EXPECT_EQ(right["fps"], left["fps"]) << state;
        for (std::size_t i = 0; i < right["frames"].size(); ++i) {
            const Pixels r = SpritePixels("characters", right["frames"][i]);
            const Pixels l = SpritePixels("characters", left["frames"][i]);
            // The left frame must be the exact mirror of the right one. That alone would also hold
            // if both faced the wrong way, so the skin is then checked to lie more than one pixel
            // off the middle: in a frame 20 wide, beyond 11 for right and below 9 for left.
            EXPECT_EQ(l, Flipped(r)) << state << " frame " << i;
            // The face (most of the skin) is on the side the hero looks to.
            EXPECT_GT(SkinCentreX(r, skin), r.Width / 2.0 + 1) << right["frames"][i];
            EXPECT_LT(SkinCentreX(l, skin), l.Width / 2.0 - 1) << left["frames"][i];
        }
    }
}

TEST_F(SheetOutputs, EverySourceSpriteRoundTripsToItsSheetPixelForPixel) {
    SpriteSourceParser parser;
    std::vector<fs::path> sources;
    for (const auto& entry : fs::directory_iterator(SourceDir))
        if (entry.path().extension() == ".sprite") sources.push_back(entry.path());
    // Directory order is not fixed, and one parser takes in all the files, so sorting keeps the
    // parse the same on every machine.
    std::sort(sources.begin(), sources.end());
    for (const auto& f : sources) parser.ParseFile(f);
    // Called once, after the last file, to get the sprites of all the sources together.
    const SpriteProject project = parser.Finish();

    std::size_t packed = 0;
    for (const std::string& name : SheetNames) packed += Get(name).Doc["sprites"].size();
    // The loop below finds source sprites missing from the sheets. Equal counts cover the other
    // direction, a packed sprite that no source defines.
    EXPECT_EQ(packed, project.Sprites.size()) << "the sheets are stale or hold sprites no source defines";
    for (const SpriteDef& s : project.Sprites) {
        // Names the unknown sheet and stops, where Get would throw on it.
        ASSERT_TRUE(mSheets.count(s.Sheet)) << s.Sheet;
        const nlohmann::json& entry = Get(s.Sheet).Doc["sprites"].at(s.Name);
        Pixels expected;
        expected.Width = s.Width;
        expected.Height = s.Height;
        expected.Data = s.Pixels;
        EXPECT_EQ(SpritePixels(s.Sheet, s.Name), expected) << s.Name;
        EXPECT_DOUBLE_EQ(entry["pivot"][0].get<double>(), s.PivotX) << s.Name;
        EXPECT_DOUBLE_EQ(entry["pivot"][1].get<double>(), s.PivotY) << s.Name;
        // Checked both ways: a border must not be lost in packing, nor appear on a sprite that has
        // none.
        EXPECT_EQ(entry.contains("border"), s.HasBorder) << s.Name;
    }
}

}  // namespace
}  // namespace Brackenholt::SpritePack
