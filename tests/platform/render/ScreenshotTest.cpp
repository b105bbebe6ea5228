/*
 * Renders real pixels without a display, saves them as a PNG and compares single pixels with what
 * the scene should show. OffscreenTest installs an offscreen renderer of 320 × 180 with a camera
 * at the origin. Place adds sprites, and Shoot runs frames until the picture is written, then
 * loads it back. With 100 pixels a unit, world x = 0 falls on column 160 and y = 0 on row 90. The
 * last test covers a backend that has no pixels to save.
 */
#include <gtest/gtest.h>

#include "platform/debug/DebugGui.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Tilemap.h"

namespace Brackenholt {
namespace {

using Testing::TempDir;
using Testing::WriteTestSheet;

// Headless with pixels: SDL's software renderer on a surface, no display needed.
class OffscreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        WriteTestSheet(mDir, "content/sheets");
        // Has to come before Install, which loads the sheets from the content folder. No test here
        // loads them itself.
        mEngine.SetContentDir(mDir.Path() + "/content");
        RendererSettings settings;
        settings.Backend = RendererSettings::Kind::Offscreen;
        settings.Width = 320;
        settings.Height = 180;
        auto installed = Renderer::Install(mEngine, settings);
        ASSERT_TRUE(installed.Service) << installed.Error;
        ASSERT_EQ(installed.Error, "");
        mRenderer = installed.Service;
        GameObject* cam = mEngine.GetWorld().CreateObject("Camera");
        auto* camera = cam->AddComponent<Camera>();
        camera->BackgroundColor = Color{0, 0, 0, 1};
        // The size is half the view's height: 2 × 0.9 = 1.8 units over 180 pixels.
        camera->OrthographicSize = 0.9f;  // 100 px a unit at 180 px high
    }
    SpriteRenderer* Place(const std::string& name, Vec2 at, int order = 0) {
        GameObject* o = mEngine.GetWorld().CreateObject(name);
        o->SetPosition(Vec3(at));
        auto* r = o->AddComponent<SpriteRenderer>();
        r->Sprite = mEngine.Assets().Get<Sprite>(name);
        r->SortingOrder = order;
        return r;
    }
    Image Shoot(std::uint64_t frame) {
        std::string path = mDir.Path() + "/shot.png";
        // The request is only queued here. The frames run below carry it out, and the pending
        // count falls to 0 once it is dealt with.
        mRenderer->RequestScreenshot(frame, path);
        while (mRenderer->PendingScreenshots() > 0) mEngine.RunFrame(1.0f / 60.0f);
        Image image;
        std::string error;
        // An ASSERT cannot be used in a function that returns a value, so after a failure the test
        // goes on with whatever image holds.
        EXPECT_TRUE(Image::LoadPng(path, image, error)) << error << " " << mRenderer->ScreenshotError();
        return image;
    }
    static std::vector<int> Rgb(const Image& image, int x, int y) {
        const std::uint8_t* p = image.At(x, y);
        return {p[0], p[1], p[2]};
    }

    TempDir mDir;
    Engine mEngine;
    Renderer* mRenderer = nullptr;
};

TEST_F(OffscreenTest, ScreenshotShowsTheFrameWithSpritesInOrder) {
    Place("Red", Vec2{-1, 0});
    // Blue covers columns 135 to 234 and green 160 to 259. Blue is created first, so it can only
    // end up on top through its sorting order, not through being drawn last by chance.
    Place("Blue", Vec2{0.25f, 0}, 1);
    Place("Green", Vec2{0.5f, 0}, 0);  // under the blue one where they overlap
    Image image = Shoot(2);
    ASSERT_EQ(image.Width(), 320);
    ASSERT_EQ(image.Height(), 180);
    EXPECT_EQ(Rgb(image, 5, 5), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(Rgb(image, 60, 90), (std::vector<int>{255, 0, 0}));   // red spans x in [10, 110)
    EXPECT_EQ(Rgb(image, 170, 90), (std::vector<int>{0, 0, 255}));  // blue over green
    EXPECT_EQ(Rgb(image, 250, 90), (std::vector<int>{0, 255, 0}));  // green alone
    EXPECT_GE(image.DistinctColors(), 4u);
}

TEST_F(OffscreenTest, TintsTilemapsAndDebugLabelsMakePixels) {
    GameObject* ground = mEngine.GetWorld().CreateObject("Ground");
    auto* map = ground->AddComponent<Tilemap>();
    map->Palette = {mEngine.Assets().Get<Sprite>("Tile")};
    map->Rows = {"00"};
    map->Color = Color{0.5f, 0.5f, 0.5f, 1};
    // The two cells cover columns 60 to 259 and rows 40 to 139.
    ground->SetPosition(Vec3{-1, -0.5f, 0});
    DebugGui* gui = DebugGui::Install(mEngine);
    EXPECT_TRUE(gui->DrawsPixels());
    auto s = mEngine.Scheduler().OnGui().Subscribe([] { DebugGui::Label("HELLO"); });
    Image image = Shoot(1);
    // Column 160 is where the two cells meet, so a gap between them would show the black
    // background here. The white tile times 0.5 gives about 128.
    EXPECT_NEAR(Rgb(image, 160, 90)[0], 128, 2);
    // The label sits at the top-left in white (over its dark shadow).
    bool white = false;
    // The grey map starts at row 40, outside this corner, so white here can only come from the
    // label.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 60; ++x) white = white || Rgb(image, x, y) == std::vector<int>{255, 255, 255};
    EXPECT_TRUE(white);
    s.Cancel();
}

TEST(NullScreenshot, SaysItHasNoPixels) {
    Engine engine;
    auto* r = engine.AddService(std::make_unique<Renderer>(std::make_unique<NullRenderBackend>()));
    r->RequestScreenshot(0, "/nonexistent/shot.png");
    engine.RunFrame(1.0f / 60.0f);
    // A request that cannot be met is dropped with an error. If it stayed pending, a loop like the
    // one in Shoot would never end.
    EXPECT_EQ(r->PendingScreenshots(), 0u);
    EXPECT_NE(r->ScreenshotError().find("no pixels"), std::string::npos);
}

}  // namespace
}  // namespace Brackenholt
