/*
 * Drives the UI system with simulated pointer frames and checks which button, if any, gets the
 * click. The fixture builds a canvas with boxes on it, and each frame lays the tree out before it
 * routes the pointer, so hits follow the current positions and active states. Tests give points in
 * canvas units, which a helper flips to pixels. Press and release are separate frames, so a test
 * can hide a button or drag in between. The scroll tests check offsets, clamping and the thumb's
 * rectangle against rows 100 high.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace Brackenholt {
namespace {

// A 1920×1080 screen canvas; elements are placed by centre in canvas units (y up).
struct UiFixture : ::testing::Test {
    Engine engine;
    UiSystem ui;
    GameObject* canvas = nullptr;

    void SetUp() override {
        // The height here must match the 1080 that Px flips against, or every simulated pointer
        // lands on the wrong row of pixels.
        ui.SetScreenSizeSource([] { return Vec2{1920, 1080}; });
        canvas = engine.GetWorld().CreateObject("canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<RectTransform>();
    }
    GameObject* Box(const char* name, GameObject* parent, Vec2 centre, Vec2 size) {
        GameObject* o = engine.GetWorld().CreateObject(name, parent);
        auto* rt = o->AddComponent<RectTransform>();
        // With both anchors on the parent's lower left corner, the position counts from that
        // corner and SizeDelta is the full size.
        rt->AnchorMin = rt->AnchorMax = {0, 0};
        rt->AnchoredPosition = centre;
        rt->SizeDelta = size;
        o->AddComponent<Text>();
        return o;
    }
    Button* MakeButton(const char* name, Vec2 centre, int* clicks) {
        GameObject* o = Box(name, canvas, centre, {200, 100});
        auto* b = o->AddComponent<Button>();
        // The counter is held by raw pointer, so it must outlive every frame the test runs.
        b->OnClick().Subscribe([clicks] { ++*clicks; });
        return b;
    }
    // Screen pixels (y down) of a canvas point.
    static Vec2 Px(Vec2 canvasPoint) { return {canvasPoint.x, 1080 - canvasPoint.y}; }
    void Frame(UiPointer p) {
        ui.Layout(engine);
        ui.Route(p);
    }
    /// A 400 × 400 scroll view centred at (500, 500) and its content, which stacks its rows from the top.
    std::pair<ScrollView*, GameObject*> ScrollList() {
        GameObject* view = Box("view", canvas, {500, 500}, {400, 400});
        auto* sv = view->AddComponent<ScrollView>();
        GameObject* content = engine.GetWorld().CreateObject("content", view);
        auto* crt = content->AddComponent<RectTransform>();
        // Anchored across the view's top edge with the pivot at its own top, the content takes the
        // view's width and grows downwards as rows are added.
        crt->AnchorMin = {0, 1};
        crt->AnchorMax = {1, 1};
        crt->Pivot = {0.5f, 1};
        crt->SizeDelta = {0, 0};
        content->AddComponent<LayoutGroup>()->FitContent = true;
        sv->Content = content->Handle();
        return {sv, content};
    }
    // The pointer's flags are, in order, went down, went up and is held; the last number is the
    // wheel.
    void Tap(Vec2 down, Vec2 up) {
        Frame({Px(down), true, false, true, 0});
        Frame({Px(up), false, true, false, 0});
    }
};

TEST_F(UiFixture, PressAndReleaseOnTheSameButtonClicks) {
    int clicks = 0;
    MakeButton("a", {300, 300}, &clicks);
    // The button covers x 200 to 400 and y 250 to 350, so a release that has moved by 10 each way
    // is still on it.
    Tap({300, 300}, {310, 290});
    EXPECT_EQ(clicks, 1);
    Tap({900, 900}, {300, 300});  // pressed outside, released inside
    EXPECT_EQ(clicks, 1);
    Tap({300, 300}, {900, 900});  // pressed inside, released outside
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, TopmostWinsAndHiddenOrDisabledNeverClick) {
    int under = 0, over = 0;
    MakeButton("under", {300, 300}, &under);
    Button* top = MakeButton("over", {300, 300}, &over);  // later sibling: drawn on top
    Tap({300, 300}, {300, 300});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    top->SetInteractable(false);  // a disabled button still covers what lies under it
    Tap({300, 300}, {300, 300});
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);
    top->Object().SetActive(false);
    Tap({300, 300}, {300, 300});
    EXPECT_EQ(under, 1);
}

TEST_F(UiFixture, ButtonHiddenWhilePressedDoesNotClick) {
    int clicks = 0;
    Button* b = MakeButton("a", {300, 300}, &clicks);
    Frame({Px({300, 300}), true, false, true, 0});
    EXPECT_TRUE(b->IsPressed());
    // Hidden between press and release: the next frame's layout sees it inactive, so a release on
    // the same spot finds no button to click.
    b->Object().SetActive(false);
    Frame({Px({300, 300}), false, true, false, 0});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, DragInScrollViewScrollsAndDoesNotClick) {
    auto [sv, content] = ScrollList();
    int clicks = 0;
    for (int i = 0; i < 8; ++i) {
        GameObject* item = engine.GetWorld().CreateObject("item", content);
        item->AddComponent<RectTransform>()->SizeDelta = {400, 100};
        item->AddComponent<Text>();
        item->AddComponent<Button>()->OnClick().Subscribe([&clicks] { ++clicks; });
    }
    ui.Layout(engine);  // the content's size is known from the first layout on
    Frame({Px({500, 600}), true, false, true, 0});
    // The pointer rises from 600 to 700 in two steps of 50, and the expected offset of 100 counts
    // both: the start of the drag is not lost.
    Frame({Px({500, 650}), false, false, true, 0});
    Frame({Px({500, 700}), false, false, true, 0});
    Frame({Px({500, 700}), false, true, false, 0});
    EXPECT_EQ(clicks, 0);
    EXPECT_FLOAT_EQ(sv->Offset().y, 100);
    for (int i = 0; i < 10; ++i) Frame({Px({500, 500}), false, false, false, -1});  // wheel down, far
    ui.Layout(engine);
    EXPECT_FLOAT_EQ(sv->Offset().y, 400);  // 800 of content in a 400 view
    // At offset 400 the content's top is at y 1100, so y 650 lies 450 below it, in the middle of
    // the fifth row. This also shows that an earlier drag doesn't block later clicks.
    Tap({500, 650}, {500, 650});
    EXPECT_EQ(clicks, 1);
}

// The thumb stands for the shown part of the content and is left out while it all fits.
TEST_F(UiFixture, ScrollThumbFollowsTheViewAndHidesWhenTheContentFits) {
    auto [sv, content] = ScrollList();  // y 300..700
    GameObject* thumb = engine.GetWorld().CreateObject("thumb", &sv->Object());
    auto* trt = thumb->AddComponent<RectTransform>();
    // A strip 20 wide along the view's right edge, x 680 to 700; the scroll view then sets its
    // vertical extent.
    trt->AnchorMin = {1, 0};
    trt->AnchorMax = {1, 1};
    trt->Pivot = {1, 0.5f};
    trt->SizeDelta = {20, 0};
    thumb->AddComponent<Text>();  // a graphic the hit test can find
    sv->Thumb = thumb->Handle();
    std::vector<GameObject*> items;
    for (int i = 0; i < 8; ++i) {
        items.push_back(engine.GetWorld().CreateObject("item", content));
        items.back()->AddComponent<RectTransform>()->SizeDelta = {300, 100};
    }
    // Laid out twice, since the thumb depends on a content size that is only known once a layout
    // has run.
    ui.Layout(engine);
    ui.Layout(engine);
    EXPECT_EQ(trt->WorldRect(), (Rect{680, 500, 20, 200})) << "800 of content in a 400 view: the top half";
    // Half of the 400 that can be scrolled, so the thumb, 200 high in a 400 track, moves down half
    // of its own 200 of travel: from y 500 to 400.
    sv->ScrollBy({0, 200});
    ui.Layout(engine);
    ui.Layout(engine);
    EXPECT_EQ(trt->WorldRect(), (Rect{680, 400, 20, 200}));
    sv->ScrollBy({0, 1000});
    ui.Layout(engine);
    ui.Layout(engine);
    EXPECT_EQ(trt->WorldRect(), (Rect{680, 300, 20, 200})) << "clamped at the bottom";
    const UiNode* atThumb = ui.NodeAt(Px({690, 350}));
    ASSERT_NE(atThumb, nullptr);
    EXPECT_EQ(atThumb->Object, thumb);

    for (std::size_t i = 3; i < items.size(); ++i) items[i]->SetActive(false);  // 300 fits in 400
    ui.Layout(engine);
    ui.Layout(engine);
    EXPECT_FALSE(sv->CanScrollVertically());
    const UiNode* fitted = ui.NodeAt(Px({690, 350}));
    // The view's own box may still be hit here, so a null result and any object but the thumb both
    // pass.
    EXPECT_TRUE(fitted == nullptr || fitted->Object != thumb) << "no thumb while everything fits";
}

}  // namespace
}  // namespace Brackenholt
