#include "arena/ScreenEdgeMover.h"

#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody2D.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(ScreenEdgeMover);

void ScreenEdgeMover::DeclareFields(FieldList<ScreenEdgeMover>& f) {
    f.Add("Target", &ScreenEdgeMover::Target).Add("Body", &ScreenEdgeMover::Body);
}

void ScreenEdgeMover::Start() {
    // Placed once where the camera is; from then on it only ever moves by velocity.
    if (GameObject* target = Target.Get()) {
        Vec3 at = target->Position();
        Object().SetPosition({at.x, at.y, Object().Position().z});
    }
}

// After the camera's move of this frame (it comes first in the scene), and again after each
// step, so that a second step in one frame does not carry the walls past the camera.
void ScreenEdgeMover::Update() { Follow(); }

void ScreenEdgeMover::FixedUpdate() { Follow(); }

void ScreenEdgeMover::Follow() {
    GameObject* target = Target.Get();
    Rigidbody2D* body = Body.Get();
    if (!target || !body) return;
    // Reaches the camera's place of this moment at the end of the next step.
    Vec2 offset = target->Position().XY() - Object().Position().XY();
    body->SetVelocity(offset / Time::FixedDeltaTime);
}

}  // namespace Brackenholt
