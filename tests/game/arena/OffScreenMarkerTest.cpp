#include <gtest/gtest.h>

#include "arena/OffScreenMarker.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

namespace Brackenholt {
namespace {

// No renderer: a 1920x1080 screen, so the view is 16/9 times the camera's size on each side.
TEST(OffScreenMarker, StaysBeyondTheScreensSideBorderAsTheViewWidensAndNeverMovesIn) {
    Engine engine;
    World& world = engine.GetWorld();
    GameObject* cameraObject = world.CreateObject("Camera");
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->OrthographicSize = 5.4f;  // 9.6 units either side
    cameraObject->SetPosition(Vec3{30, -4, -10});  // the marker is the camera's child: only widths count

    struct Case { float placedX, margin, expected; };
    const Case cases[] = {
        {-10.6f, 1, -10.6f},  // already a unit beyond the border: kept where placed
        {10.6f, 1, 10.6f},
        {-12, 1, -12},        // placed further out: never pulled in
        {8, 1, 10.6f},        // inside the view: pushed out to the margin
        {-8, 0.5f, -10.1f},
    };
    for (const Case& c : cases) {
        GameObject* marker = world.CreateObject("Marker");
        marker->SetParent(cameraObject);
        marker->SetLocalPosition(Vec3{c.placedX, 6.2f, 0});
        OffScreenMarker* fit = marker->AddComponent<OffScreenMarker>();
        fit->Margin = c.margin;
        fit->Update();
        EXPECT_NEAR(marker->LocalPosition().x, c.expected, 1e-4f) << c.placedX;
        EXPECT_EQ(marker->LocalPosition().y, 6.2f);
    }

    // A wider view (a 20:9 phone shows as much more at the sides) moves a marker out on the next
    // frame, and a narrower one brings it back to where it was placed, not further in.
    GameObject* marker = world.CreateObject("Marker");
    marker->SetParent(cameraObject);
    marker->SetLocalPosition(Vec3{-10.6f, -7, 0});
    auto* fit = marker->AddComponent<OffScreenMarker>();
    camera->OrthographicSize = 6.75f;  // 12 units either side
    fit->Update();
    EXPECT_NEAR(marker->LocalPosition().x, -13, 1e-4f);
    camera->OrthographicSize = 4;
    fit->Update();
    EXPECT_NEAR(marker->LocalPosition().x, -10.6f, 1e-4f);
}

}  // namespace
}  // namespace Brackenholt
