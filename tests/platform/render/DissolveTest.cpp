/*
 * Checks the dissolve effect, which replaces a sprite by a prebuilt picture with pixels removed
 * and a coloured edge. The first tests ask the cache for pictures directly and count their pixels
 * or compare the returned pointers. The others set _Fade on materials and draw whole frames, to
 * see that sprites share one picture and that fully faded ones cost nothing.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/render/RenderFixture.h"

namespace Brackenholt {
namespace {

using Testing::RenderFixture;

class DissolveTest : public RenderFixture {
protected:
    // Counts the picture's pixels that are transparent, the sprite's own red, and the edge colour.
    struct Census {
        // A pixel of any other colour is counted nowhere, so the three adding up to the full total
        // proves there is none.
        int Clear = 0, Original = 0, Edge = 0;
    };
    static Census Count(const Image& image) {
        Census c;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                const std::uint8_t* p = image.At(x, y);
                // Alpha is tested first, because a transparent pixel may still carry red or blue
                // in its colour bytes.
                if (p[3] == 0) ++c.Clear;
                else if (p[0] == 255 && p[1] == 0 && p[2] == 0) ++c.Original;
                else if (p[0] == 0 && p[1] == 0 && p[2] == 255) ++c.Edge;
            }
        return c;
    }
    const Color kEdge{0, 0, 1, 1};
};

TEST_F(DissolveTest, FadeOneIsWholeZeroIsNothingAndBetweenHasATintedEdge) {
    auto red = SpriteNamed("Red");
    DissolveCache& cache = mRenderer->Dissolves();
    const int total = 16 * 16;

    const DissolveCache::Frame* whole = cache.Get(red, 1, kEdge);
    ASSERT_TRUE(whole);
    EXPECT_EQ(Count(whole->Pixels).Original, total);
    const DissolveCache::Frame* none = cache.Get(red, 0, kEdge);
    ASSERT_TRUE(none);
    EXPECT_EQ(Count(none->Pixels).Clear, total);

    // Starts from the whole picture at fade 1, where nothing is clear yet.
    Census previous{0, total, 0};
    for (float fade : {0.8f, 0.5f, 0.2f}) {
        Census c = Count(cache.Get(red, fade, kEdge)->Pixels);
        EXPECT_EQ(c.Clear + c.Original + c.Edge, total) << fade;
        EXPECT_GT(c.Edge, 0) << fade;
        // The total less the previous original and edge pixels is the previous clear count, so the
        // clear part must grow strictly at each step.
        EXPECT_GT(c.Clear, total - previous.Original - previous.Edge) << "less remains as the fade falls: " << fade;
        previous = c;
    }
}

TEST_F(DissolveTest, PicturesAreCachedPerSpriteQuantisedFadeAndColour) {
    auto red = SpriteNamed("Red");
    DissolveCache& cache = mRenderer->Dissolves();
    const DissolveCache::Frame* a = cache.Get(red, 0.5f, kEdge);
    // Taken after the first picture is built, so the counts below cover only later requests.
    std::uint64_t builds = cache.Builds();
    EXPECT_EQ(cache.Get(red, 0.5f, kEdge), a);
    // 0.5 × 32 = 16 and 0.505 × 32 = 16.16 fall in the same step; 0.6 × 32 = 19.2 does not.
    EXPECT_EQ(cache.Get(red, 0.505f, kEdge), a);  // the same of 32 steps
    EXPECT_EQ(cache.Builds(), builds);
    EXPECT_NE(cache.Get(red, 0.6f, kEdge), a);
    EXPECT_NE(cache.Get(red, 0.5f, Color{0, 1, 0, 1}), a);
    EXPECT_NE(cache.Get(SpriteNamed("Green"), 0.5f, kEdge), a);
    // One build each for the new fade, the new edge colour and the other sprite.
    EXPECT_EQ(cache.Builds(), builds + 3);
    EXPECT_EQ(cache.Pages(), 1);  // all of them share one page texture
}

TEST_F(DissolveTest, HundredsDyingTogetherCostOnePictureAndOneDrawCall) {
    auto material = Material::MakeDissolve();
    material->SetColor("_Color", kEdge);
    material->SetFloat("_Fade", 0.5f);
    for (int i = 0; i < 300; ++i) {
        // Positions stay within 8 units across and 4 up or down, inside the view, so none of the
        // 300 is left out as off screen.
        SpriteRenderer* r = MakeSprite("Red", Vec2{static_cast<float>(i % 17) - 8, static_cast<float>(i % 9) - 4});
        r->Material = material;
    }
    Frame();
    EXPECT_EQ(mRenderer->Dissolves().Builds(), 1u);
    EXPECT_EQ(mRenderer->LastFrame().DrawCalls, 1);
    EXPECT_EQ(mRenderer->LastFrame().SpritesDrawn, 300);
    EXPECT_NE(mBackend->Calls()[0].Texture, SpriteNamed("Red")->Sheet->Texture());

    material->SetFloat("_Fade", 0);
    // The sprites share the material, so one change of _Fade reaches them all.
    Frame();
    EXPECT_EQ(mRenderer->LastFrame().SpritesDrawn, 0);
    material->SetFloat("_Fade", 1);
    Frame();
    EXPECT_EQ(mBackend->Calls()[0].Texture, SpriteNamed("Red")->Sheet->Texture());  // whole: the sheet itself
}

TEST_F(DissolveTest, ThePerObjectCopyLeavesTheSharedMaterialAlone) {
    auto shared = mEngine.Assets().Get<Material>("Dissolve");
    ASSERT_TRUE(shared);
    SpriteRenderer* a = MakeSprite("Red", Vec2{0, 0});
    SpriteRenderer* b = MakeSprite("Red", Vec2{2, 0});
    // Copying the material gives this object its own _Fade; setting it through the shared pointer
    // would make both sprites vanish.
    auto copy = std::make_shared<Material>(*shared);
    a->Material = copy;
    b->Material = shared;
    copy->SetFloat("_Fade", 0);
    Frame();
    // Only b is drawn, as a's copy is at fade 0.
    EXPECT_EQ(mRenderer->LastFrame().SpritesDrawn, 1);
    EXPECT_FLOAT_EQ(shared->GetFloat("_Fade"), 1);
}

}  // namespace
}  // namespace Brackenholt
