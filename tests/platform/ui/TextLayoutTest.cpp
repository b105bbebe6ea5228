/*
 * Runs LayoutText on real fonts and checks the lines, size and glyph quads it returns. Make builds
 * a Text at size 32, and the tests lay it out at scale 1, so glyph metrics can be compared
 * directly with quad positions. Two tests go on from a quad to its Face, reading the glyph's
 * offsets or its pixels on the atlas page. Without a ready font library the tests are skipped.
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
    // Owns the texts behind the references Make returns. The vector may grow and move its
    // pointers, but each Text stays where it is.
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
    auto laid = LayoutText(fonts, t, Rect{0, 0, 1000, 200}, 1.0f);
    EXPECT_EQ(laid.Lines, 2);
    auto plain = LayoutText(fonts, Make("<b>成就</b>"), Rect{0, 0, 1000, 200}, 1.0f);
    EXPECT_EQ(plain.Quads.size(), 2u);  // two glyphs; the tags draw nothing
    // Not a tag the layout knows, so it is drawn as written: '<', 'i' and '>' make three quads.
    auto literal = LayoutText(fonts, Make("<i>"), Rect{0, 0, 1000, 200}, 1.0f);
    EXPECT_EQ(literal.Quads.size(), 3u);
}

TEST_F(TextFixture, WrapsAtTheWidthBetweenWordsAndAnywhereInChinese) {
    auto words = LayoutText(fonts, Make("alpha beta gamma delta"), Rect{0, 0, 150, 400}, 1.0f);
    EXPECT_GE(words.Lines, 2);
    EXPECT_LE(words.Size.x, 150.0f);
    // Twelve characters without a space, so several lines are possible only if a break may fall
    // between two of them.
    auto cjk = LayoutText(fonts, Make("增加五十金币增加五十金币"), Rect{0, 0, 100, 400}, 1.0f);
    EXPECT_GE(cjk.Lines, 3);
    auto unwrapped = LayoutText(fonts, Make("增加五十金币增加五十金币", 0, false), Rect{0, 0, 100, 400}, 1.0f);
    EXPECT_EQ(unwrapped.Lines, 1);
}

TEST_F(TextFixture, AlignmentPlacesTheBlockInItsRectangle) {
    const Rect rect{100, 100, 400, 200};
    const Text& x = Make("X", 0);
    auto topLeft = LayoutText(fonts, x, rect, 1.0f);
    auto centre = LayoutText(fonts, Make("X", 4), rect, 1.0f);
    auto bottomRight = LayoutText(fonts, Make("X", 8), rect, 1.0f);
    ASSERT_EQ(topLeft.Quads.size(), 1u);
    // A quad covers the glyph's ink, which sits at its offsets in the glyph's line-high box.
    FontFace* face = topLeft.Quads[0].Face;
    const Glyph& g = face->GetGlyph('X');
    // OffsetY counts down from the top of the line box to the ink, so what remains after the ink's
    // height is the gap beneath it.
    const float below = static_cast<float>(face->LineHeight() - g.OffsetY - g.H);
    const Rect a = topLeft.Quads[0].Target, b = centre.Quads[0].Target, c = bottomRight.Quads[0].Target;
    EXPECT_NEAR(a.x - g.OffsetX, rect.x, 1);
    // The y axis points up: the ink's top edge plus OffsetY is the top of the line box, here 100 +
    // 200 = 300.
    EXPECT_NEAR(a.y + a.h + g.OffsetY, rect.y + rect.h, 1);
    EXPECT_NEAR(b.x - g.OffsetX + g.Advance / 2.0f, rect.x + rect.w / 2, 3);
    EXPECT_NEAR(c.y - below, rect.y, 4);
    EXPECT_GT(c.x, b.x);
}

TEST_F(TextFixture, AGlyphKeepsOnlyItsInkWithAClearPixelRoundIt) {
    const Text& t = Make("X X");
    auto laid = LayoutText(fonts, t, Rect{0, 0, 400, 100}, 1.0f);
    ASSERT_EQ(laid.Quads.size(), 2u);  // the space takes its advance and draws nothing
    FontFace* face = laid.Quads[0].Face;
    const Glyph& g = face->GetGlyph('X');
    EXPECT_LT(g.H, face->LineHeight());
    EXPECT_GT(face->GetGlyph(' ').Advance, 0);
    EXPECT_EQ(face->GetGlyph(' ').W, 0);
    const Image& page = face->PagePixels(g.Page);
    auto alpha = [&](int x, int y) { return page.At(g.X + x, g.Y + y)[3]; };
    auto rowInk = [&](int y) {
        int n = 0;
        for (int x = 0; x < g.W; ++x) n += alpha(x, y) > 0;
        return n;
    };
    auto columnInk = [&](int x) {
        int n = 0;
        for (int y = 0; y < g.H; ++y) n += alpha(x, y) > 0;
        return n;
    };
    // The glyph's box is far taller than an X, so rows of clear pixels are trimmed to one.
    EXPECT_EQ(rowInk(0), 0);
    EXPECT_EQ(rowInk(g.H - 1), 0);
    EXPECT_GT(rowInk(1), 0);
    EXPECT_GT(rowInk(g.H - 2), 0);
    // Looser than the rows: the ink may begin in either of the two outermost columns.
    EXPECT_GT(columnInk(1) + columnInk(0), 0);
    EXPECT_GT(columnInk(g.W - 2) + columnInk(g.W - 1), 0);
}

TEST_F(TextFixture, GlyphsShareOneAtlasPage) {
    FontFace* face = fonts.Face("fusion-pixel", 32, false);
    ASSERT_NE(face, nullptr);
    // Five hundred strings use just ten different digits, so glyphs must be reused between
    // layouts.
    for (int i = 0; i < 500; ++i) LayoutText(fonts, Make(std::to_string(i)), Rect{0, 0, 200, 50}, 1.0f);
    EXPECT_EQ(face->PageCount(), 1u);
}

}  // namespace
}  // namespace Brackenholt
