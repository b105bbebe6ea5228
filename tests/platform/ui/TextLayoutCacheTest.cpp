#include "platform/ui/TextLayoutCache.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/RenderFixture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontLibrary.h"
#include "platform/ui/Outline.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiPainter.h"
#include "platform/ui/UiSystem.h"

namespace Brackenholt {
namespace {

void ExpectSameLayout(const TextLayoutResult& a, const TextLayoutResult& b) {
    // Guards the indexing below. A failed ASSERT leaves this helper alone, and the calling test
    // goes on.
    ASSERT_EQ(a.Quads.size(), b.Quads.size());
    EXPECT_EQ(a.Lines, b.Lines);
    for (std::size_t i = 0; i < a.Quads.size(); ++i) {
        EXPECT_EQ(a.Quads[i].Target, b.Quads[i].Target) << i;
        EXPECT_EQ(a.Quads[i].Source, b.Quads[i].Source) << i;
        EXPECT_EQ(a.Quads[i].Face, b.Quads[i].Face) << i;
    }
}

struct TextLayoutCacheTest : ::testing::Test {
    FontLibrary fonts;
    // Built from fonts, so it has to be declared after it: members are constructed in order of
    // declaration.
    TextLayoutCache cache{fonts};
    Text text;
    const Rect rect{0, 0, 200, 60};
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so the bodies can rely on the
        // fonts.
        if (!fonts.Ready()) GTEST_SKIP() << fonts.Error();
        text.Value = "123";
        text.FontSize = 32;
    }
};

// Each change the layout reads is a new layout, equal to laying the changed text out afresh;
// a colour is applied when drawing and keeps the layout.
TEST_F(TextLayoutCacheTest, LaysOutAgainExactlyWhenWhatTheLayoutReadsChanged) {
    struct Case {
        const char* Name;
        // Takes all three inputs of the layout by reference, so that a row can change any of them.
        std::function<void(Text&, Rect&, float&)> Change;
        bool Relayout;
    };
    const Case cases[] = {
        {"string", [](Text& t, Rect&, float&) { t.Value = "98765"; }, true},
        {"font size", [](Text& t, Rect&, float&) { t.FontSize = 64; }, true},
        {"bold", [](Text& t, Rect&, float&) { t.Bold = true; }, true},
        {"alignment", [](Text& t, Rect&, float&) { t.Alignment = 0; }, true},
        {"wrap", [](Text& t, Rect& r, float&) { t.Value = "alpha beta gamma", r.w = 60, t.Wrap = false; }, true},
        {"line spacing", [](Text& t, Rect&, float&) { t.Value = "1\n2", t.LineSpacing = 2; }, true},
        {"rich text", [](Text& t, Rect&, float&) { t.Value = "<b>7</b>", t.RichText = false; }, true},
        {"rectangle", [](Text&, Rect& r, float&) { r.x = 40, r.h = 300; }, true},
        {"scale", [](Text&, Rect&, float& s) { s = 2; }, true},
        {"colour", [](Text& t, Rect&, float&) { t.Tint = Color::Red(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new text for each row, so that one row's change cannot carry over into the next.
        Text changed;
        changed.Value = text.Value;
        changed.FontSize = text.FontSize;
        Rect area = rect;
        float scale = 1;
        // A new cache for each row, so that LayoutsMade starts from zero and the total is 1 when
        // the layout is kept and 2 when it is made again.
        TextLayoutCache fresh(fonts);
        // The text as it was, then changed in place: the same component asks again.
        fresh.Get(changed, area, scale);
        c.Change(changed, area, scale);
        const TextLayoutResult& second = fresh.Get(changed, area, scale);
        EXPECT_EQ(fresh.LayoutsMade(), c.Relayout ? 2u : 1u);
        // Checked for the colour row as well, where the kept layout must still equal a fresh one.
        ExpectSameLayout(second, LayoutText(fonts, changed, area, scale));
    }
}

TEST_F(TextLayoutCacheTest, KeepsALayoutWhileAskedForAndDropsItAfterAFrameWithout) {
    const TextLayoutResult* first = &cache.Get(text, rect, 1);
    for (int frame = 0; frame < 3; ++frame) {
        // Comparing addresses shows that the entry itself is kept, not replaced by an equal one.
        EXPECT_EQ(&cache.Get(text, rect, 1), first);
        // Asking comes before the end of each frame; that is what keeps the entry for the next
        // round.
        cache.EndFrame();
    }
    EXPECT_EQ(cache.LayoutsMade(), 1u);
    Text other;
    other.Value = "4";
    cache.Get(other, rect, 1);
    cache.EndFrame();  // `text` was not asked for
    EXPECT_EQ(cache.Size(), 1u);
    cache.Get(text, rect, 1);
    // One layout for text, one for other, and one more for text, whose entry was dropped: 3.
    EXPECT_EQ(cache.LayoutsMade(), 3u);
}

// A new text at the address of a destroyed one must not draw the old glyphs.
TEST_F(TextLayoutCacheTest, ANewTextAtAReusedAddressGetsItsOwnLayout) {
    auto slot = std::make_unique<Text>();
    slot->Value = "1";
    Text* address = slot.get();
    EXPECT_EQ(cache.Get(*slot, rect, 1).Quads.size(), 1u);
    // Ending the object by hand keeps its memory, so the next line can build a new Text at exactly
    // this address. Freeing and allocating again would not guarantee that.
    slot->~Text();
    // slot still owns the memory and destroys this new object when the test ends, so each object
    // is destroyed once.
    Text* reborn = new (address) Text();
    reborn->Value = "22";
    // Address, rectangle and scale are as before; a lookup going by those alone would give back
    // the single glyph of "1".
    EXPECT_EQ(cache.Get(*reborn, rect, 1).Quads.size(), 2u);
}

// Through the painter: a damage number's glyphs follow its object without a new layout, a new
// string is drawn at once, and a number out of view draws nothing.
class WorldTextDrawingTest : public Testing::RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (!mFonts.Ready()) GTEST_SKIP() << mFonts.Error();
        // GlyphCorners reads the vertices after the frame has ended, so the backend has to hold on
        // to them.
        mBackend->KeepVertices(true);
        GameObject* canvasObject = mEngine.GetWorld().CreateObject("Canvas");
        mCanvas = canvasObject->AddComponent<Canvas>();
        mCanvas->RenderMode = Canvas::WorldSpace;
        mNumber = mEngine.GetWorld().CreateObject("Number", canvasObject);
        mRect = mNumber->AddComponent<RectTransform>();
        mRect->SizeDelta = {200, 60};
        mText = mNumber->AddComponent<Text>();
        mText->Value = "42";
        // Takes the place of the UI system's layout: the node is built from the number's current
        // position in each frame, so a move shows in the next one.
        mPass = mRenderer->AddPass(RenderPassOrder::WorldCanvas, [this](RenderContext& ctx) {
            Vec3 p = mNumber->Position();
            Vec2 size = mRect->SizeDelta * mCanvas->WorldUnitsPerUnit;
            // The position is the centre, so half the size is taken off to reach the lower left
            // corner.
            Rect bounds{p.x - size.x * 0.5f, p.y - size.y * 0.5f, size.x, size.y};
            std::vector<UiNode> nodes{
                UiNode{mNumber, mCanvas, bounds, {}, false, mCanvas->WorldUnitsPerUnit, mNumber->Handle()}};
            mPainter.DrawWorld(ctx, nodes);
        });
    }
    // The first vertex of each glyph quad drawn this frame.
    std::vector<RenderVertex> GlyphCorners() const {
        std::vector<RenderVertex> corners;
        // A glyph quad has four vertices, so every fourth one begins a new glyph.
        for (auto& call : mBackend->Calls())
            for (std::size_t v = 0; v < call.Vertices.size(); v += 4) corners.push_back(call.Vertices[v]);
        return corners;
    }

    // Must stay above mPainter, which is constructed from it.
    FontLibrary mFonts;
    UiPainter mPainter{mFonts};
    Canvas* mCanvas = nullptr;
    GameObject* mNumber = nullptr;
    RectTransform* mRect = nullptr;
    Text* mText = nullptr;
    Subscription mPass;
};

TEST_F(WorldTextDrawingTest, GlyphsFollowTheObjectAndANewStringIsDrawnAtOnce) {
    Frame();
    std::vector<RenderVertex> before = GlyphCorners();
    ASSERT_EQ(before.size(), 2u);
    mNumber->SetPosition(Vec3{1.5f, -0.5f, 0});  // 100 pixels per unit: 150 right, 50 down
    Frame();
    std::vector<RenderVertex> moved = GlyphCorners();
    ASSERT_EQ(moved.size(), 2u);
    for (std::size_t i = 0; i < moved.size(); ++i) {
        EXPECT_NEAR(moved[i].X - before[i].X, 150, 0.01f);
        // Vertex y grows downwards, so a world step of -0.5 adds 50.
        EXPECT_NEAR(moved[i].Y - before[i].Y, 50, 0.01f);
    }
    // Two frames at two places, but one layout: the position is applied when drawing.
    EXPECT_EQ(mPainter.WorldTexts().LayoutsMade(), 1u);

    mText->Value = "1000";
    Frame();
    EXPECT_EQ(GlyphCorners().size(), 4u);
    mText->Tint = Color{1, 0, 0, 0.5f};
    Frame();
    ASSERT_EQ(GlyphCorners().size(), 4u);
    EXPECT_EQ(GlyphCorners()[0].G, 0);
    // The tint reaches the vertices as bytes: 0.5 * 255 = 127.5, rounded to 128.
    EXPECT_EQ(GlyphCorners()[0].A, 128);
    // The second layout belongs to "1000"; the tint added none.
    EXPECT_EQ(mPainter.WorldTexts().LayoutsMade(), 2u);
}

// A colour tag says what colour its glyphs are: a dark text keeps a green mark green.
TEST_F(WorldTextDrawingTest, TaggedGlyphsKeepTheirColourWhateverTheTextsTintFadingWithIt) {
    mText->Value = "a<color=green>bc</color>";
    mText->Tint = Color{0.2f, 0.1f, 0.0f, 0.5f};
    Frame();
    std::vector<RenderVertex> glyphs = GlyphCorners();
    ASSERT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs[0].R, 51);  // the untagged glyph in the text's colour
    EXPECT_EQ(glyphs[0].G, 26);
    for (std::size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(glyphs[i].R, 0) << i;
        EXPECT_EQ(glyphs[i].G, 128) << i;  // green is #008000
        EXPECT_EQ(glyphs[i].B, 0) << i;
        EXPECT_EQ(glyphs[i].A, 128) << i;
    }
}

// An outlined number is its outlines in the outline's colour, faded with the text, under its
// glyphs in the text's own colour: two quads a glyph.
TEST_F(WorldTextDrawingTest, AnOutlinedTextIsOneOutlineQuadUnderEachGlyph) {
    auto* outline = mNumber->AddComponent<Outline>();
    outline->EffectColor = Color{0.2f, 0.4f, 0.6f, 1};
    outline->EffectDistance = {3, 3};
    mText->Tint = Color{1, 1, 0, 0.5f};
    Frame();
    std::vector<RenderVertex> quads = GlyphCorners();
    ASSERT_EQ(quads.size(), 4u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(quads[i].R, 51) << i;
        EXPECT_EQ(quads[i].B, 153) << i;
        EXPECT_EQ(quads[i].A, 128) << i;
        EXPECT_EQ(quads[i + 2].R, 255) << i;
        EXPECT_EQ(quads[i + 2].B, 0) << i;
        // 3 canvas units at 100 pixels per world unit and 0.01 world units per canvas unit.
        EXPECT_NEAR(quads[i + 2].X - quads[i].X, 3, 0.01f) << i;
        EXPECT_NEAR(quads[i + 2].Y - quads[i].Y, 3, 0.01f) << i;
    }
    EXPECT_EQ(mPainter.WorldTexts().LayoutsMade(), 1u);
    outline->EffectDistance = {6, 6};
    Frame();
    ASSERT_EQ(GlyphCorners().size(), 4u);
    EXPECT_NEAR(GlyphCorners()[2].X - GlyphCorners()[0].X, 6, 0.01f);
    EXPECT_EQ(mPainter.WorldTexts().LayoutsMade(), 2u);
}

TEST_F(WorldTextDrawingTest, ATextOutOfViewDrawsNothingAndReturnsWhenBack) {
    mNumber->SetPosition(Vec3{30, 0, 0});
    Frame();
    EXPECT_TRUE(GlyphCorners().empty());
    // The centre is just 0.2 inside the view, so a number that is partly cut off must still be
    // drawn.
    mNumber->SetPosition(Vec3{9.4f, 0, 0});  // the right edge of the view is at 9.6
    Frame();
    EXPECT_FALSE(GlyphCorners().empty());
}

}  // namespace
}  // namespace Brackenholt
