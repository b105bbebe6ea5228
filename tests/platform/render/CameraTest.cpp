/*
 * Checks how the camera maps screen pixels to world units and back, and which camera counts as the
 * main one. Most tests resize the fixture's backend and then question the camera, which picks up
 * the new size without a frame being drawn. The last one runs an engine with no renderer, where
 * the camera has to fall back on a fixed size.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/RenderFixture.h"

namespace Brackenholt {
namespace {

using Testing::RenderFixture;

class CameraTest : public RenderFixture {};

TEST_F(CameraTest, ShowsTenPointEightUnitsTopToBottomAtEverySize) {
    struct Case {
        int Width, Height;
        float VisibleWidth;
    };
    // The height is fixed at 10.8 units and the width follows the aspect ratio: 1280 / 720 × 10.8
    // = 19.2, while a square output gives 10.8.
    for (Case c : {Case{1280, 720, 19.2f}, Case{1920, 1080, 19.2f}, Case{1080, 1080, 10.8f}}) {
        mBackend->SetOutputSize(c.Width, c.Height);
        mCameraObject->SetPosition(Vec3{3, -2, 0});
        EXPECT_EQ(mCamera->ScreenSize(), (Vec2{static_cast<float>(c.Width), static_cast<float>(c.Height)}));
        Rect view = mCamera->ViewRect();
        EXPECT_NEAR(view.h, 10.8f, 1e-4f);
        EXPECT_NEAR(view.w, c.VisibleWidth, 1e-4f);
        EXPECT_NEAR(view.x + view.w / 2, 3, 1e-4f);
        EXPECT_NEAR(view.y + view.h / 2, -2, 1e-4f);

        // The top-left pixel is the view's top-left corner; screen y runs down.
        Vec3 topLeft = mCamera->ScreenToWorld(Vec3{0, 0, 0});
        EXPECT_NEAR(topLeft.x, view.x, 1e-4f);
        EXPECT_NEAR(topLeft.y, view.y + view.h, 1e-4f);
        Vec3 centre = mCamera->WorldToScreen(Vec3{3, -2, 0});
        EXPECT_NEAR(centre.x, c.Width / 2.0f, 1e-3f);
        EXPECT_NEAR(centre.y, c.Height / 2.0f, 1e-3f);

        // These points are pixels, some of them off the screen, since the conversion must not
        // clamp.
        for (Vec3 p : {Vec3{0, 0, 0}, Vec3{17.5f, 3, 0}, Vec3{-123.25f, 9.5f, 0}}) {
            Vec3 back = mCamera->WorldToScreen(mCamera->ScreenToWorld(p));
            EXPECT_NEAR(back.x, p.x, 1e-2f);
            EXPECT_NEAR(back.y, p.y, 1e-2f);
        }
    }
}

TEST_F(CameraTest, OneArtPixelIsFourScreenPixelsAtTheDesignResolution) {
    mBackend->SetOutputSize(1920, 1080);
    Vec3 a = mCamera->WorldToScreen(Vec3{0, 0, 0});
    // 1080 pixels over 10.8 units is 100 pixels a unit, so 1/25 of a unit is 4 pixels.
    Vec3 b = mCamera->WorldToScreen(Vec3{1.0f / 25.0f, 0, 0});  // one pixel of 25-per-unit art
    EXPECT_NEAR(b.x - a.x, 4, 1e-3f);
}

TEST_F(CameraTest, MainIsTheMarkedCameraOrElseTheFirstActive) {
    World& w = mEngine.GetWorld();
    EXPECT_EQ(Camera::Main(w), mCamera);
    GameObject* second = w.CreateObject("Second");
    auto* other = second->AddComponent<Camera>();
    // Without a mark, a later camera does not displace the earlier one.
    EXPECT_EQ(Camera::Main(w), mCamera);
    other->IsMain = true;
    EXPECT_EQ(Camera::Main(w), other);
    EXPECT_EQ(Camera::Main(), other);
    // Being inactive outweighs the mark, so the choice falls back to the first camera.
    second->SetActive(false);
    EXPECT_EQ(Camera::Main(w), mCamera);
    mCameraObject->SetActive(false);
    EXPECT_EQ(Camera::Main(w), nullptr);
}

TEST_F(CameraTest, AMinimisedWindowStillGivesFiniteWorldPoints) {
    // A zero height would otherwise lead to a division by zero; only finite results are asked for,
    // not particular ones.
    mBackend->SetOutputSize(0, 0);
    Vec3 p = mCamera->ScreenToWorld(Vec3{0, 0, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
}

TEST(CameraWithoutRenderer, AssumesTheDesignResolution) {
    Engine engine;
    auto* camera = engine.GetWorld().CreateObject("Camera")->AddComponent<Camera>();
    EXPECT_EQ(camera->ScreenSize(), (Vec2{1920, 1080}));
    EXPECT_NEAR(camera->ViewRect().w, 19.2f, 1e-4f);
}

}  // namespace
}  // namespace Brackenholt
