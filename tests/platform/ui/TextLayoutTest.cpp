/*
 * Checks how a text becomes glyph rectangles: line breaks, tags, wrapping, alignment and the use
 * of atlas pages. Make builds a text of size 32 and keeps it for the length of the test, and
 * LayoutText then places it in a rectangle at scale 1. Where font metrics decide the result, the
 * checks use bounds or tolerances instead of exact numbers.
 */
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/FontLibrary.h"
#include "platform/ui/Text.h"

namespace Brackenholt {
namespace {

struct TextFixture : ::testing::Test {
    FontLibrary fonts;
    void SetUp() override {
        if (!fonts.Ready()) GTEST_SKIP() << fonts.Error();
    }
    // Owns the texts so that the references from Make stay valid: when the vector grows, the
    // pointers move and the Text objects do not.
    std::vector<std::unique_ptr<Text>> made;
    const Text& Make(const std::string& value, int alignment = 0, bool wrap = true) {
        auto t = std::make_unique<Text>();
        t->Value = value;
        t->FontSize = 32;
        t->Alignment = alignment;
        t->Wrap = wrap;
        made.push_back(std::move(t));
        return *made.back();
    }
};

TEST_F(TextFixture, LineBreaksAndTagsAreNotDrawn) {
    const Text& t = Make("坚持 3 分钟\n奖励 1000 金币");
    // Wide enough that the line break in the string is the one thing that splits it.
    auto laid = LayoutText(fonts, t, Rect{0, 0, 1000, 200}, 1.0f);
    EXPECT_EQ(laid.Lines, 2);
    auto plain = LayoutText(fonts, Make("<b>成就</b>"), Rect{0, 0, 1000, 200}, 1.0f);
    EXPECT_EQ(plain.Quads.size(), 2u);  // two glyphs; the tags draw nothing
    auto literal = LayoutText(fonts, Make("<i>"), Rect{0, 0, 1000, 200}, 1.0f);
    // An unknown tag stays text, so "<", "i" and ">" get a glyph each.
    EXPECT_EQ(literal.Quads.size(), 3u);
}

TEST_F(TextFixture, WrapsAtTheWidthBetweenWordsAndAnywhereInChinese) {
    auto words = LayoutText(fonts, Make("alpha beta gamma delta"), Rect{0, 0, 150, 400}, 1.0f);
    EXPECT_GE(words.Lines, 2);
    EXPECT_LE(words.Size.x, 150.0f);
    auto cjk = LayoutText(fonts, Make("增加五十金币增加五十金币"), Rect{0, 0, 100, 400}, 1.0f);
    // Twelve characters about as wide as the font size of 32 fit three to a line of 100, which
    // makes about four lines; the bound leaves some room.
    EXPECT_GE(cjk.Lines, 3);
    auto unwrapped = LayoutText(fonts, Make("增加五十金币增加五十金币", 0, false), Rect{0, 0, 100, 400}, 1.0f);
    EXPECT_EQ(unwrapped.Lines, 1);
}

TEST_F(TextFixture, AlignmentPlacesTheBlockInItsRectangle) {
    const Rect rect{100, 100, 400, 200};
    // Alignment counts row by row through a grid of three by three: 0 is top left, 4 the centre, 8
    // bottom right.
    auto topLeft = LayoutText(fonts, Make("X", 0), rect, 1.0f);
    auto centre = LayoutText(fonts, Make("X", 4), rect, 1.0f);
    auto bottomRight = LayoutText(fonts, Make("X", 8), rect, 1.0f);
    ASSERT_EQ(topLeft.Quads.size(), 1u);
    const Rect a = topLeft.Quads[0].Target, b = centre.Quads[0].Target, c = bottomRight.Quads[0].Target;
    EXPECT_NEAR(a.x, rect.x, 1);
    EXPECT_NEAR(a.y + a.h, rect.y + rect.h, 1);
    EXPECT_NEAR(b.x + b.w / 2, rect.x + rect.w / 2, 3);
    EXPECT_NEAR(c.y, rect.y, 4);
    EXPECT_GT(c.x, b.x);
}

TEST_F(TextFixture, GlyphsShareOneAtlasPage) {
    FontFace* face = fonts.Face("fusion-pixel", 32, false);
    ASSERT_NE(face, nullptr);
    // The 500 strings use just ten different digits, so glyphs have to be shared between layouts.
    for (int i = 0; i < 500; ++i) LayoutText(fonts, Make(std::to_string(i)), Rect{0, 0, 200, 50}, 1.0f);
    EXPECT_EQ(face->PageCount(), 1u);
}

}  // namespace
}  // namespace Brackenholt
