/*
 * Checks that a ScreenAdapter moves the points of an EdgeCollider2D sideways onto the screen
 * borders, which lie at half the width, 19.2 / 2 = 9.6, either side of zero.
 */
#include <gtest/gtest.h>

#include "arena/ScreenAdapter.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Camera.h"

namespace Brackenholt {
namespace {

TEST(ScreenAdapter, MovesEveryPointToTheLeftOrRightScreenBorderAndKeepsItsHeight) {
    Engine engine;  // no renderer: the design resolution, 19.2 units across
    World& world = engine.GetWorld();
    GameObject* camera = world.CreateObject("Camera");
    camera->AddComponent<Camera>();
    camera->SetPosition(Vec3{50, 7, -10});  // only the width counts, not where the camera is

    GameObject* edgeObject = world.CreateObject("Edge");
    auto* edge = edgeObject->AddComponent<EdgeCollider2D>();
    // The last two points probe the dividing line: x = 0 goes left, while 0.01 already goes right.
    edge->SetPoints({{-8, 1}, {8, 2}, {0, 3}, {0.01f, -4}});
    // Added after the points are set, since no frame is run before they are read back.
    edgeObject->AddComponent<ScreenAdapter>();

    std::vector<Vec2> expected{{-9.6f, 1}, {9.6f, 2}, {-9.6f, 3}, {9.6f, -4}};
    ASSERT_EQ(edge->Points().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(edge->Points()[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_EQ(edge->Points()[i].y, expected[i].y) << i;
    }
}

}  // namespace
}  // namespace Brackenholt
