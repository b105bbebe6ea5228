#include "pickups/PowerUp.h"

#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "state/Global.h"

namespace Brackenholt {

void PowerUp::OnCreate() { SetUpdating(mFlyingToPlayer); }

void PowerUp::SetFlyingToPlayer(bool flying) {
    if (!flying || mFlyingToPlayer) return;
    mFlyingToPlayer = true;
    SetUpdating(true);
}

void PowerUp::Update() {
    if (mFlyingToPlayer) Fly();
}

void PowerUp::Fly() {
    // A paused run collects nothing: a flight would otherwise count its frames and land
    // while a level-up choice or a chest is on screen.
    if (GetEngine().GetTime().TimeScale() == 0) return;
    if (mFlyingToPlayerFrameCount == 0)
        if (auto* sprite = Object().GetComponent<SpriteRenderer>()) sprite->SortingOrder = FlyingSortingOrder;
    ++mFlyingToPlayerFrameCount;
    if (!Player::Default) return;

    GameObject& self = Object();
    Vec3 d = Player::Default->Object().Position() - self.Position();
    float distance = d.Length();
    Vec3 direction = d.Normalized();
    float dt = GetEngine().GetTime().DeltaTime();
    float speed = mFlyingToPlayerFrameCount <= BackOffFrames
                      ? -BackOffSpeed
                      : 2 * Player::Default->MovementSpeed * Global::MovementSpeedRate.Value();
    self.SetPosition(self.Position() + direction * (speed * dt));
    if (distance < ArriveDistance) Execute();
}

}  // namespace Brackenholt
