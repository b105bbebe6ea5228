/*
 * Checks how rectangles are worked out, from the canvas scale for a screen size, through the
 * anchors of a single transform, to a layout group that places its children. The expected numbers
 * use a y axis that grows upwards, with a rectangle's x and y at its lower left corner. The group
 * cases give the root its rectangle first and then call Arrange themselves, since the children's
 * expected positions are measured from that rectangle.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"

namespace Brackenholt {
namespace {

TEST(Layout, CanvasMatchedOnWidthScalesByWidth) {
    Canvas canvas;
    struct Row {
        Vec2 Screen;
        float Scale;
        Rect Root;
    };
    const Row rows[] = {
        {{1920, 1080}, 1.0f, {0, 0, 1920, 1080}},
        {{1280, 720}, 2.0f / 3.0f, {0, 0, 1920, 1080}},
        {{2560, 1440}, 4.0f / 3.0f, {0, 0, 1920, 1080}},
        {{1920, 886}, 1.0f, {0, 0, 1920, 886}},  // a wide phone: the height shrinks, the width holds
    };
    for (const Row& r : rows) {
        EXPECT_NEAR(canvas.ScaleFor(r.Screen), r.Scale, 1e-5f);
        // The root is the screen measured in canvas units: 1280 wide at a scale of 1280 / 1920 =
        // 2/3 gives 1920 again, and 720 gives 1080.
        Rect root = canvas.RootRect(r.Screen);
        EXPECT_NEAR(root.w, r.Root.w, 1e-2f);
        EXPECT_NEAR(root.h, r.Root.h, 1e-2f);
    }
}

TEST(Layout, AnchorsPivotAndSize) {
    const Rect parent{0, 0, 1920, 1080};
    RectTransform rt;
    rt.AnchorMin = rt.AnchorMax = {1, 1};  // top-right corner
    rt.Pivot = {1, 1};
    rt.AnchoredPosition = {-20, -10};
    rt.SizeDelta = {200, 50};
    rt.LayoutIn(parent);
    // The pivot lands at the anchor plus the offset, (1920 - 20, 1080 - 10) = (1900, 1070). It is
    // the rectangle's own top right corner, so the lower left is (1900 - 200, 1070 - 50).
    EXPECT_EQ(rt.WorldRect(), (Rect{1700, 1020, 200, 50}));

    rt.AnchorMin = {0, 0};
    rt.AnchorMax = {1, 1};  // stretched, inset by 10 on each side
    rt.Pivot = {0.5f, 0.5f};
    rt.AnchoredPosition = {0, 0};
    // With the anchors apart, SizeDelta is added to the span between them: 1920 - 20 = 1900 and
    // 1080 - 20 = 1060.
    rt.SizeDelta = {-20, -20};
    rt.LayoutIn(parent);
    EXPECT_EQ(rt.WorldRect(), (Rect{10, 10, 1900, 1060}));
}

TEST(Layout, VerticalGroupSkipsHiddenChildrenAndFitsContent) {
    Engine engine;
    World& w = engine.GetWorld();
    GameObject* root = w.CreateObject("list");
    auto* rt = root->AddComponent<RectTransform>();
    rt->Pivot = {0.5f, 1};
    // The height of 10 is a start value that fitting the content has to replace with 215.
    rt->SizeDelta = {400, 10};
    auto* group = root->AddComponent<LayoutGroup>();
    group->Spacing = 10;
    group->PaddingTop = 5;
    group->FitContent = true;
    std::vector<RectTransform*> items;
    for (int i = 0; i < 3; ++i) {
        GameObject* child = w.CreateObject("item", root);
        auto* crt = child->AddComponent<RectTransform>();
        crt->SizeDelta = {300, 100};
        items.push_back(crt);
    }
    items[1]->Object().SetActive(false);
    rt->LayoutIn(Rect{0, 0, 400, 1000});  // pivot at the top: top edge at y = 500
    group->Arrange(*rt, rt->Pivot);
    EXPECT_FLOAT_EQ(rt->WorldRect().h, 5 + 100 + 10 + 100);
    EXPECT_FLOAT_EQ(rt->WorldRect().y + rt->WorldRect().h, 500);
    // Down from the top edge: 500 - 5 - 100 = 395, then 395 - 10 - 100 = 285. The hidden child
    // takes neither height nor spacing.
    EXPECT_EQ(items[0]->WorldRect(), (Rect{0, 395, 300, 100}));
    EXPECT_EQ(items[2]->WorldRect(), (Rect{0, 285, 300, 100}));
}

TEST(Layout, GridFillsRowsInSiblingOrder) {
    Engine engine;
    World& w = engine.GetWorld();
    GameObject* root = w.CreateObject("grid");
    auto* rt = root->AddComponent<RectTransform>();
    auto* group = root->AddComponent<LayoutGroup>();
    group->Direction = LayoutGroup::Grid;
    group->CellSize = {100, 50};
    group->GridSpacing = {10, 10};
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i) cells.push_back(w.CreateObject("c", root)->AddComponent<RectTransform>());
    // Three columns need 3 * 100 + 2 * 10 = 320 of the 330; a fourth would need 430.
    rt->SetRect(Rect{0, 0, 330, 200});  // three columns fit
    group->Arrange(*rt, rt->Pivot);
    EXPECT_EQ(cells[0]->WorldRect(), (Rect{0, 150, 100, 50}));
    EXPECT_EQ(cells[2]->WorldRect(), (Rect{220, 150, 100, 50}));
    // Index 3 wraps to the first column, one cell and one gap below the first row: 150 - 50 - 10 =
    // 90.
    EXPECT_EQ(cells[3]->WorldRect(), (Rect{0, 90, 100, 50}));
}

}  // namespace
}  // namespace Brackenholt
