/*
 * Carries a collected pickup from its place to the hero and then triggers its effect. A derived
 * class starts the flight through SetFlyingToPlayer, which also turns on updates; Update then
 * advances it until Execute runs. The flag and the frame count are saved, so a restored flight
 * resumes in the same phase.
 */
#include "pickups/PowerUp.h"

#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/render/SpriteRenderer.h"
#include "state/Global.h"

namespace Brackenholt {

void PowerUp::OnCreate() { SetUpdating(mFlyingToPlayer); }

void PowerUp::SetFlyingToPlayer(bool flying) {
    // A flight can be neither cancelled nor restarted, so false is ignored.
    if (!flying || mFlyingToPlayer) return;
    mFlyingToPlayer = true;
    SetUpdating(true);
}

void PowerUp::WriteState(SnapshotWriter& out) const {
    GameplayObject::WriteState(out);
    out.Bool(mFlyingToPlayer);
    out.I32(mFlyingToPlayerFrameCount);
}

void PowerUp::ReadState(SnapshotReader& in) {
    GameplayObject::ReadState(in);
    bool flying = in.Bool();
    mFlyingToPlayerFrameCount = in.IntIn(0, 1 << 30);
    // After a failed read no flight is started.
    if (!in.Ok()) return;
    SetFlyingToPlayer(flying);
    // Fly raises the sprite only at count 0, so a flight restored later than that needs it done
    // here.
    if (flying && mFlyingToPlayerFrameCount > 0)
        if (auto* sprite = Object().GetComponent<SpriteRenderer>()) sprite->SortingOrder = FlyingSortingOrder;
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
    Vec3 hero = Player::Default->Object().Position();
    float distance = Vec3::Distance(hero, self.Position());
    float dt = GetEngine().GetTime().DeltaTime();
    // Frames 1 to 15 move away from the hero; frame 16 is the first to approach.
    if (mFlyingToPlayerFrameCount <= BackOffFrames) {
        self.SetPosition(self.Position() - (hero - self.Position()).Normalized() * (BackOffSpeed * dt));
    } else {
        float speed = 2 * Player::Default->MovementSpeed * Global::MovementSpeedRate.Value();
        self.SetPosition(MoveTowards(self.Position(), hero, speed * dt));
    }
    // The distance was measured before this frame's move, so a pickup that reaches the hero now
    // takes effect on the next running frame. Execute comes last because it destroys the pickup.
    if (distance < ArriveDistance) Execute();
}

}  // namespace Brackenholt
