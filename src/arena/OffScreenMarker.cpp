/*
 * Pushes an object sideways past the camera's half-width, refitting it on each update.
 */
#include "arena/OffScreenMarker.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/Camera.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(OffScreenMarker);

void OffScreenMarker::DeclareFields(FieldList<OffScreenMarker>& f) { f.Add("Margin", &OffScreenMarker::Margin).Within(0, 100); }

void OffScreenMarker::OnCreate() {
    // Fit measures from this authored x, not the current one, so a marker pushed out for a wide
    // screen comes back when it narrows.
    mPlacedX = Object().LocalPosition().x;
    Fit();
}

void OffScreenMarker::Update() { Fit(); }

void OffScreenMarker::Fit() {
    Camera* camera = Camera::Main(GetWorld());
    if (!camera) return;
    float halfWidth = camera->View().WorldRect().w * 0.5f;
    // With a half-width of 12 and Margin 1, a placed x of -10 becomes -13, while -20 stays.
    float x = std::copysign(std::max(std::fabs(mPlacedX), halfWidth + Margin), mPlacedX);
    Vec3 local = Object().LocalPosition();
    if (local.x != x) Object().SetLocalPosition(Vec3{x, local.y, local.z});
}

}  // namespace Brackenholt
