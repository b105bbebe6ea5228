/*
 * Picks the main camera of a world and converts between screen pixels and world points. Each
 * conversion builds a fresh CameraView from the object's position and the current screen size, so
 * no cached view can go stale.
 */
#include "platform/render/Camera.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/Renderer.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Camera);

void Camera::DeclareFields(FieldList<Camera>& f) {
    f.Add("OrthographicSize", &Camera::OrthographicSize).Within(0.01, 1e4)
        .Add("BackgroundColor", &Camera::BackgroundColor)
        .Add("IsMain", &Camera::IsMain);
}

Camera* Camera::Main() { return Engine::HasCurrent() ? Main(Engine::Current().GetWorld()) : nullptr; }

Camera* Camera::Main(const World& world) {
    std::vector<Camera*> cameras = world.FindAll<Camera>();
    // If several cameras are marked, the first one FindAll returns wins.
    for (Camera* c : cameras)
        if (c->IsMain) return c;
    return cameras.empty() ? nullptr : cameras.front();
}

Vec2 Camera::ScreenSize() const {
    World& w = GetWorld();
    if (w.HasEngine())
        if (Renderer* r = w.GetEngine().Service<Renderer>()) return r->ScreenSize();
    return Vec2{1920, 1080};
}

CameraView Camera::View() const {
    Vec2 screen = ScreenSize();
    // With a size of 5.4 on a 1080 pixel high screen, one unit covers 1080 / 10.8 = 100 pixels.
    return CameraView::Make(Object().Position().XY(), OrthographicSize, screen.x, screen.y);
}

Vec3 Camera::ScreenToWorld(Vec3 screen) const { return Vec3(View().ScreenToWorld(screen.XY()), 0); }

Vec3 Camera::WorldToScreen(Vec3 world) const { return Vec3(View().WorldToScreen(world.XY()), 0); }

}  // namespace Brackenholt
