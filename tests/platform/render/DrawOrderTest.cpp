#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/WorldAccess.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Tilemap.h"

namespace Brackenholt {
namespace {

using Testing::RenderFixture;

class DrawOrderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        mBackend->KeepVertices(true);
    }
    // The red channel of each quad drawn this frame, in drawing order.
    std::vector<int> QuadTags() const {
        std::vector<int> tags;
        for (auto& call : mBackend->Calls())
            for (std::size_t v = 0; v < call.Vertices.size(); v += 4) tags.push_back(call.Vertices[v].R);
        return tags;
    }
    static Color Tag(int n) { return Color{static_cast<float>(n) / 255.0f, 0, 0, 1}; }
    std::vector<GameObject*> mMade;
};

TEST_F(DrawOrderTest, BySortingOrderThenCreationOrder) {
    MakeSprite("Red", Vec2{0, 0}, 2, Tag(1));
    MakeSprite("Red", Vec2{0, 0}, 0, Tag(2));
    MakeSprite("Red", Vec2{0, 0}, 2, Tag(3));
    MakeSprite("Red", Vec2{0, 0}, -5, Tag(4));
    MakeSprite("Red", Vec2{0, 0}, 0, Tag(5));
    Frame();
    EXPECT_EQ(QuadTags(), (std::vector<int>{4, 2, 5, 1, 3}));
    EXPECT_EQ(mRenderer->LastFrame().SpritesDrawn, 5);
}

// Few sorting orders take the spread over orders, many the plain sort: both give the full order.
TEST_F(DrawOrderTest, ManySpritesOverFewOrManyOrdersKeepCreationOrderWithinAnOrder) {
    for (int distinct : {3, 40}) {
        for (GameObject* made : mMade) made->Destroy();
        mMade.clear();
        WorldAccess::FlushDestroyed(mEngine.GetWorld());
        std::vector<std::pair<int, int>> expected;  // sorting order, tag
        unsigned seed = 12345;
        for (int tag = 1; tag <= 200; ++tag) {
            seed = seed * 1103515245u + 12345u;
            int order = static_cast<int>((seed >> 16) % static_cast<unsigned>(distinct)) - distinct / 2;
            mMade.push_back(&MakeSprite("Red", Vec2{0, 0}, order, Tag(tag))->Object());
            expected.emplace_back(order, tag);
        }
        std::stable_sort(expected.begin(), expected.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<int> tags;
        for (const auto& e : expected) tags.push_back(e.second);
        Frame();
        EXPECT_EQ(QuadTags(), tags) << distinct << " orders";
    }
}

TEST_F(DrawOrderTest, TilemapsTakeTheirPlaceInTheOrder) {
    MakeSprite("Red", Vec2{0, 0}, 1, Tag(1));
    GameObject* ground = mEngine.GetWorld().CreateObject("Ground");
    auto* map = ground->AddComponent<Tilemap>();
    map->Palette.push_back(SpriteNamed("Tile"));
    map->Rows = {"00"};
    map->Color = Tag(9);
    map->SortingOrder = 0;
    MakeSprite("Red", Vec2{0, 0}, 0, Tag(2));
    Frame();
    EXPECT_EQ(QuadTags(), (std::vector<int>{9, 9, 2, 1}));
}

TEST_F(DrawOrderTest, OneDrawCallPerRunOfOneTexture) {
    for (int i = 0; i < 500; ++i) MakeSprite(i % 2 ? "Red" : "Blue", Vec2{static_cast<float>(i % 19) - 9, 0});
    Frame();
    ASSERT_EQ(mBackend->Calls().size(), 1u);
    EXPECT_EQ(mBackend->Calls()[0].IndexCount, 500 * 6);
    EXPECT_EQ(mRenderer->LastFrame().DrawCalls, 1);
    EXPECT_EQ(mRenderer->LastFrame().SpritesDrawn, 500);

    // A sprite of another sheet in the middle of the order splits the run in three.
    auto other = std::make_shared<SpriteSheet>("Other", Image(8, 8));
    Sprite dot;
    dot.Name = "Dot";
    dot.PixelRect = Rect{0, 0, 8, 8};
    ASSERT_EQ(mRenderer->Sprites().AddSheet(other, {dot}), "");
    SpriteRenderer* middle = MakeSprite("Dot", Vec2{0, 0}, 0);
    middle->Sprite = mRenderer->Sprites().FindSprite("Dot");
    middle->SortingOrder = 0;
    MakeSprite("Red", Vec2{0, 0}, 1);
    Frame();
    EXPECT_EQ(mBackend->Calls().size(), 3u);
    EXPECT_EQ(mRenderer->Totals().DrawCalls, 4);
}

TEST_F(DrawOrderTest, SpritesOffScreenAreNotDrawn) {
    MakeSprite("Red", Vec2{0, 0});
    MakeSprite("Red", Vec2{40, 0});
    MakeSprite("Red", Vec2{0, -20});
    Frame();
    EXPECT_EQ(mRenderer->LastFrame().SpritesDrawn, 1);
}

TEST_F(DrawOrderTest, SpritesHalfAPixelOverAnEdgeAreDrawnAndHalfAPixelBeyondAreNot) {
    // The screen shows 9.6 units either side and 5.4 above and below; "Red" is 1 unit across.
    const float in = 0.005f, reach = 0.5f;
    const std::vector<std::pair<Vec2, bool>> cases = {
        {{9.6f + reach - in, 0}, true},   {{9.6f + reach + in, 0}, false},  {{-9.6f - reach + in, 0}, true},
        {{-9.6f - reach - in, 0}, false}, {{0, 5.4f + reach - in}, true},   {{0, 5.4f + reach + in}, false},
        {{0, -5.4f - reach + in}, true},  {{0, -5.4f - reach - in}, false},
    };
    for (const auto& [at, drawn] : cases) {
        SCOPED_TRACE(testing::Message() << at.x << "," << at.y);
        SpriteRenderer* r = MakeSprite("Red", at);
        Frame();
        EXPECT_EQ(mRenderer->LastFrame().SpritesDrawn, drawn ? 1 : 0);
        // Turned a quarter, the sprite keeps its square and so its reach.
        r->Object().SetRotation(90);
        Frame();
        EXPECT_EQ(mRenderer->LastFrame().SpritesDrawn, drawn ? 1 : 0);
        r->Object().Destroy();
        Frame();
    }
}

TEST_F(DrawOrderTest, QuadSitsAtItsPoseWithPivotScaleRotationAndFlip) {
    // "Big" is 2 × 1 units with its pivot at the bottom-left; the camera shows 100 px a unit.
    SpriteRenderer* r = MakeSprite("Big", Vec2{1, 1});
    r->Object().SetLocalScale(Vec3{2, 1, 1});
    Frame();
    const auto& v = mBackend->Calls().at(0).Vertices;
    ASSERT_EQ(v.size(), 4u);
    EXPECT_NEAR(v[0].X, 960 + 100, 1e-3f);  // bottom-left at the pivot
    EXPECT_NEAR(v[0].Y, 540 - 100, 1e-3f);
    EXPECT_NEAR(v[2].X, 960 + 100 + 400, 1e-3f);  // top-right: 2 units × scale 2 across, 1 up
    EXPECT_NEAR(v[2].Y, 540 - 200, 1e-3f);
    EXPECT_NEAR(v[0].U, 0, 1e-6f);
    EXPECT_NEAR(v[0].V, 1, 1e-6f);  // the bottom of the sprite is the bottom of its rect
    EXPECT_NEAR(v[2].U, 0.5f, 1e-6f);
    EXPECT_NEAR(v[2].V, 0.5f, 1e-6f);

    r->FlipX = true;
    r->Object().SetLocalScale(Vec3{1, 1, 1});
    Frame();
    const auto& f = mBackend->Calls().at(0).Vertices;
    EXPECT_NEAR(f[2].X, 960 + 100 - 200, 1e-3f);  // mirrored about the pivot

    r->FlipX = false;
    r->Object().SetRotation(90);
    Frame();
    const auto& turned = mBackend->Calls().at(0).Vertices;
    EXPECT_NEAR(turned[1].X, 960 + 100, 1e-3f);  // the bottom-right corner turns to straight above
    EXPECT_NEAR(turned[1].Y, 540 - 100 - 200, 1e-3f);
}

TEST_F(DrawOrderTest, SpritesOfDynamicBodiesAreDrawnBetweenTheirLastTwoPhysicsStates) {
    PhysicsWorld::Install(mEngine);
    GameObject* hero = mEngine.GetWorld().CreateObject("Hero");
    auto* body = hero->AddComponent<Rigidbody2D>();
    GameObject* picture = mEngine.GetWorld().CreateObject("Picture", hero);
    picture->SetLocalPosition(Vec3{0, 1, 0});
    picture->AddComponent<SpriteRenderer>()->Sprite = SpriteNamed("Red");
    body->SetVelocity(Vec2{10, 0});
    // The centre of the quad drawn last frame, in world units (100 px a unit, 1 unit wide).
    auto drawnCentre = [this] {
        const auto& v = mBackend->Calls().at(0).Vertices;
        return Vec2{(v[0].X + v[2].X) / 2 - 960, 540 - (v[0].Y + v[2].Y) / 2} / 100;
    };
    Frame();
    Frame();  // one step of 0.02 s has run, with 2/3 of the next one's time left over
    float alpha = mEngine.GetTime().PhysicsInterpolation();
    ASSERT_GT(alpha, 0.1f);
    ASSERT_GT(hero->Position().x, 0.1f);
    Vec2 expected = body->InterpolatedPosition(alpha) + Vec2{0, 1};
    EXPECT_NEAR(drawnCentre().x, expected.x, 1e-3f);
    EXPECT_NEAR(drawnCentre().y, expected.y, 1e-3f);
    EXPECT_LT(drawnCentre().x, hero->Position().x - 0.01f);  // the game sees the physics pose

    body->SetBodyType(RigidbodyType::Kinematic);  // only dynamic bodies are drawn in between
    Frame();
    EXPECT_NEAR(drawnCentre().x, picture->Position().x, 1e-3f);
}

TEST_F(DrawOrderTest, PassesRunAfterTheWorldInOrderAndCanBeCancelled) {
    MakeSprite("Red", Vec2{0, 0}, 0, Tag(1));
    std::vector<int> ran;
    auto late = mRenderer->AddPass(RenderPassOrder::DebugGui, [&](RenderContext& ctx) {
        ran.push_back(3);
        ctx.DrawRect(Rect{0, 0, 10, 10}, Tag(3));
    });
    auto early = mRenderer->AddPass(RenderPassOrder::WorldCanvas, [&](RenderContext& ctx) {
        ran.push_back(2);
        ctx.DrawRect(Rect{0, 0, 10, 10}, Tag(2));
    });
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{2, 3}));
    EXPECT_EQ(QuadTags(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(mBackend->Calls().size(), 2u);  // the rectangles share the untextured batch
    early.Cancel();
    ran.clear();
    Frame();
    EXPECT_EQ(ran, (std::vector<int>{3}));
}

TEST_F(DrawOrderTest, APassCancellingItselfAndAddingAnotherIsSafe) {
    int added = 0;
    Subscription self;
    Subscription later;
    self = mRenderer->AddPass(0, [&](RenderContext&) {
        self.Cancel();
        later = mRenderer->AddPass(0, [&](RenderContext&) { ++added; });
    });
    Frame();
    EXPECT_EQ(added, 0);  // a pass added during the passes waits for the next frame
    Frame();
    EXPECT_EQ(added, 1);
}

}  // namespace
}  // namespace Brackenholt
