/*
 * Sets an edge collider's width from the camera once, at creation; a later change of the screen
 * size is not followed.
 */
#include "arena/ScreenAdapter.h"

#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/render/Camera.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(ScreenAdapter);

void ScreenAdapter::OnCreate() {
    auto* edge = Object().GetComponent<EdgeCollider2D>();
    Camera* camera = Camera::Main(GetWorld());
    if (!edge || !camera) return;
    Vec2 screen = camera->ScreenSize();
    float left = camera->ScreenToWorld(Vec3{0, 0, 0}).x;
    float right = camera->ScreenToWorld(Vec3{screen.x, screen.y, 0}).x;
    float h = std::fabs(left - right) * 0.5f;
    std::vector<Vec2> points = edge->Points();
    // With borders at -8 and 8, h is 8: a point at x = 3 moves to 8, one at 0 or -3 to -8.
    for (Vec2& p : points) p.x = p.x > 0 ? h : -h;
    edge->SetPoints(std::move(points));
}

}  // namespace Brackenholt
