/*
 * Feeds small sprite sources to the parser as strings and checks either the finished project or
 * the exact place and wording of the error. Sources go in one after another under a file name, and
 * Finish() then yields the project, so a test can spread a sheet over several files or refer to a
 * sprite that comes later. A table of broken sources drives one parameterized test, and the
 * remaining tests read back pixels, pivots, borders, animations, mirrors and imported palettes.
 * Only the palette test touches the disk.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "spritepack/SpriteSourceParser.h"

namespace Brackenholt::SpritePack {
namespace {

struct SourceFile {
    std::string Name;
    std::string Text;
};

// One parser sees all the files in the given order, so names and sheets are shared between them. A
// ContentError from either step passes through to the caller.
SpriteProject ParseAll(const std::vector<SourceFile>& files) {
    SpriteSourceParser parser;
    for (const SourceFile& f : files) parser.ParseText(f.Text, f.Name);
    return parser.Finish();
}

// Four lines long, which the expected line numbers below depend on. 'r' is opaque red and 'g' is
// green with alpha 0x80, or 128.
const char* Palette = "palette\nr #ff0000\ng #00ff0080\nend\n";

// One broken project and the error it must raise. The label also becomes part of the test's name.
struct ErrorCase {
    const char* Label;
    std::vector<SourceFile> Files;
    std::string Where;    // "file:line"
    std::string Problem;  // part of the message after the location
};

class ParseErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ParseErrors, StopWithFileLineAndProblem) {
    const ErrorCase& c = GetParam();
    try {
        ParseAll(c.Files);
        // FAIL() records the failure and returns, so the handler below does not see it. An
        // exception of another type is not caught here and fails the test too.
        FAIL() << "no error for " << c.Label;
    } catch (const ContentError& e) {
        const std::string message = e.what();
        EXPECT_EQ(message.rfind(c.Where + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(c.Problem), std::string::npos) << message;
    }
}

std::string S(const std::string& body) { return std::string("sheet s\n") + Palette + body; }

// Line numbers count the "sheet" line and the four palette lines that S() puts first.
INSTANTIATE_TEST_SUITE_P(Table, ParseErrors, ::testing::Values(
    ErrorCase{"unknown palette char", {{"a.sprite", S("sprite a\nrr\nrx\nend\n")}}, "a.sprite:8", "unknown palette character 'x'"},
    ErrorCase{"ragged row", {{"a.sprite", S("sprite a\nrrr\nrr\nend\n")}}, "a.sprite:8", "ragged row: 2 pixels wide"},
    ErrorCase{"duplicate name in one file", {{"a.sprite", S("sprite a\nr\nend\nsprite a\ng\nend\n")}}, "a.sprite:9", "duplicate sprite name 'a' (first defined at a.sprite:6)"},
    ErrorCase{"duplicate name across sheets", {{"a.sprite", S("sprite a\nr\nend\n")}, {"b.sprite", "sheet t\nsprite a\n.\nend\n"}}, "b.sprite:2", "duplicate sprite name 'a'"},
    ErrorCase{"animation with a missing frame", {{"a.sprite", S("sprite a\nr\nend\nanimation Run fps 8 loop a b\n")}}, "a.sprite:9", "animation 'Run' names a missing frame 'b'"},
    ErrorCase{"animation across sheets", {{"a.sprite", S("sprite a\nr\nend\n")}, {"b.sprite", "sheet t\nanimation Run fps 8 loop a\n"}}, "b.sprite:2", "uses frame 'a' of sheet 's'"},
    ErrorCase{"duplicate animation", {{"a.sprite", S("sprite a\nr\nend\nanimation A fps 8 loop a\nanimation A fps 4 once a\n")}}, "a.sprite:10", "duplicate animation name 'A'"},
    ErrorCase{"mirror of a missing sprite", {{"a.sprite", S("mirror left ghost\n")}}, "a.sprite:6", "mirror of a missing sprite 'ghost'"},
    ErrorCase{"mirror cycle", {{"a.sprite", S("mirror x y\nmirror y x\n")}}, "a.sprite:6", "cycle of mirrors"},
    ErrorCase{"unknown directive", {{"a.sprite", S("sprit a\n")}}, "a.sprite:6", "unknown directive 'sprit'"},
    ErrorCase{"sprite before sheet", {{"a.sprite", "sprite a\n.\nend\n"}}, "a.sprite:1", "must come before"},
    ErrorCase{"unclosed sprite", {{"a.sprite", S("sprite a\nrr\n")}}, "a.sprite:6", "not closed by 'end'"},
    ErrorCase{"sprite without rows", {{"a.sprite", S("sprite a\nend\n")}}, "a.sprite:6", "has no pixel rows"},
    ErrorCase{"bad colour", {{"a.sprite", "sheet s\npalette\nq #12345\nend\n"}}, "a.sprite:3", "bad colour '#12345'"},
    ErrorCase{"palette char defined twice", {{"a.sprite", "sheet s\npalette\nq #123456\nq #654321\nend\n"}}, "a.sprite:4", "defined twice"},
    ErrorCase{"transparent char redefined", {{"a.sprite", "sheet s\npalette\n. #123456\nend\n"}}, "a.sprite:3", "cannot be a palette character"},
    ErrorCase{"border without centre", {{"a.sprite", S("sprite a border 1 1 1 1\nrr\nrr\nend\n")}}, "a.sprite:6", "leaves no centre"},
    ErrorCase{"fps not above zero", {{"a.sprite", S("sprite a\nr\nend\nanimation A fps 0 loop a\n")}}, "a.sprite:9", "fps must be a number above 0"},
    ErrorCase{"loop flag missing", {{"a.sprite", S("sprite a\nr\nend\nanimation A fps 8 a\n")}}, "a.sprite:9", "expected"},
    ErrorCase{"bad pivot", {{"a.sprite", S("sprite a pivot 0.5 low\nr\nend\n")}}, "a.sprite:6", "pivot needs two numbers"}),
    [](const auto& param) {
        std::string n = param.param.Label;
        // Test names may hold only letters, digits and underscores, so "ragged row" becomes
        // "ragged_row". Labels must still differ after this. The cast matters because isalnum is
        // undefined for negative values.
        for (char& ch : n) if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return n;
    });

// The rows are indented unevenly and one has trailing blanks, yet both must come out 4 pixels
// wide. The border leaves one centre pixel each way: 4 - 1 - 2 across and 2 - 0 - 1 down.
TEST(SpriteSourceParser, ReadsPixelsPivotBorderAndAnimations) {
    const SpriteProject p = ParseAll({{"a.sprite", S(
        "# a comment line\n"
        "sprite frame pivot 0.25 0 border 1 0 2 1\n"
        "  r.gg  \n"
        "  .rgg\n"
        "end\n"
        "animation Blink fps 2.5 once frame frame\n")}});
    ASSERT_EQ(p.Sprites.size(), 1u);
    const SpriteDef& s = p.Sprites[0];
    EXPECT_EQ(s.Sheet, "s");
    EXPECT_EQ(s.Width, 4);
    EXPECT_EQ(s.Height, 2);
    EXPECT_EQ(s.At(0, 0), (Color{255, 0, 0, 255}));
    // '.' needs no palette entry and reads as a default Color.
    EXPECT_EQ(s.At(1, 0), (Color{}));
    EXPECT_EQ(s.At(3, 1), (Color{0, 255, 0, 128}));
    EXPECT_DOUBLE_EQ(s.PivotX, 0.25);
    EXPECT_DOUBLE_EQ(s.PivotY, 0.0);
    EXPECT_TRUE(s.HasBorder);
    EXPECT_EQ(s.Border, (std::array<int, 4>{1, 0, 2, 1}));
    ASSERT_EQ(p.Animations.size(), 1u);
    // Frames stay names in the written order, and a repeated frame is kept.
    EXPECT_EQ(p.Animations[0].Frames, (std::vector<std::string>{"frame", "frame"}));
    EXPECT_DOUBLE_EQ(p.Animations[0].Fps, 2.5);
    EXPECT_FALSE(p.Animations[0].Loop);
}

// The mirror is parsed before its source exists, so it can be resolved only after both files have
// been read.
TEST(SpriteSourceParser, MirrorFlipsPixelsPivotAndBorderAndMayPrecedeItsSource) {
    const SpriteProject p = ParseAll({
        {"left.sprite", "sheet s\nmirror left right\n"},
        {"right.sprite", S("sprite right pivot 0.2 0.1 border 1 0 0 0\nrgg\nr..\nend\n")}});
    const SpriteDef* left = p.FindSprite("left");
    const SpriteDef* right = p.FindSprite("right");
    // Both pointers are checked before use, since a failed lookup would otherwise be dereferenced.
    ASSERT_TRUE(left && right);
    ASSERT_EQ(left->Width, 3);
    ASSERT_EQ(left->Height, 2);
    // With a width of 3, column x comes from column 2 - x: the row "rgg" turns into "ggr". Rows
    // keep their order.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(left->At(x, y), right->At(2 - x, y)) << x << "," << y;
    // The horizontal pivot is measured from the other side, 1 - 0.2 = 0.8, and the vertical one
    // stays.
    EXPECT_DOUBLE_EQ(left->PivotX, 0.8);
    EXPECT_DOUBLE_EQ(left->PivotY, 0.1);
    // The first and third border values swap, as left and right do in a mirror.
    EXPECT_EQ(left->Border, (std::array<int, 4>{0, 0, 1, 0}));
    // Both files open sheet "s", but it is listed once.
    EXPECT_EQ(p.Sheets, (std::vector<std::string>{"s"}));
}

TEST(SpriteSourceParser, ImportsPaletteFilesNextToTheSourceAndReportsTheirLines) {
    const auto dir = std::filesystem::temp_directory_path() / ("bh_palette_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // parser opens the file. The '#' of a colour must not be taken for the start of a comment.
    std::ofstream(dir / "good.palette") << "# shared\nb #0000ff  # blue\n";
    std::ofstream(dir / "bad.palette") << "b #0000ff\nz blue\n";
    // This file is never written. Its path only tells the parser which folder to look in for the
    // palette.
    const std::string source = (dir / "a.sprite").string();

    const SpriteProject p = ParseAll({{source, "sheet s\npalette good.palette\nsprite a\nb.\nend\n"}});
    EXPECT_EQ(p.Sprites[0].At(0, 0), (Color{0, 0, 255, 255}));
    try {
        ParseAll({{source, "sheet s\npalette bad.palette\n"}});
        // Unlike FAIL(), this does not leave the test, so the folder is still removed below.
        ADD_FAILURE() << "a bad palette file was accepted";
    } catch (const ContentError& e) {
        EXPECT_EQ(std::string(e.what()).rfind((dir / "bad.palette").string() + ":2: bad colour 'blue'", 0), 0u) << e.what();
    }
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Brackenholt::SpritePack
