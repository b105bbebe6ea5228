/*
 * Runs a boss through a cycle of walking, warning, dashing and resting. Start builds the states;
 * after that FixedUpdate drives the walk, and Update drives the other three and then checks for
 * death. A hit lowers HP only when the hurt window closes, and it is Update, not Hurt, that
 * destroys the object. A velocity set by one state stays in force until another changes it, which
 * is why warning and rest begin by zeroing it.
 */
#include "arena/EnemyMiniBoss.h"

#include <cmath>

#include "arena/EnemyGenerator.h"
#include "arena/Player.h"
#include "audio/GameAudio.h"
#include "pickups/DropTable.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "settings/Accessibility.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(EnemyMiniBoss);

void EnemyMiniBoss::DeclareFields(FieldList<EnemyMiniBoss>& f) {
    f.Add("HP", &EnemyMiniBoss::HP).Within(0, 1e9)
        .Add("MovementSpeed", &EnemyMiniBoss::MovementSpeed).Within(0, 1000)
        .Add("Sprite", &EnemyMiniBoss::Sprite)
        .Add("SelfRigidbody2D", &EnemyMiniBoss::SelfRigidbody2D);
}

// Counted from its first activation, not its first frame: a last wave that creates its
// enemy in its final frame must not see the run as cleared before the enemy starts.
void EnemyMiniBoss::OnEnable() {
    if (mCounted) return;
    mCounted = true;
    EnemyGenerator::CountWhileAlive(Object());
}

void EnemyMiniBoss::WriteState(SnapshotWriter& out) const {
    out.F32(HP);
    out.F32(MovementSpeed);
    // Stored as a number, and ReadState takes Wait as the highest: renumbering the states or
    // adding one after it breaks that.
    out.I32(static_cast<int>(FSM.CurrentStateId()));
    out.I32(FSM.FrameCountOfCurrentState());
    for (float v : {dashStartPos.x, dashStartPos.y, dashStartPos.z, dashStartDistanceToPlayer}) out.F32(v);
    out.F64(mDashSeconds.Seconds());
}

void EnemyMiniBoss::ReadState(SnapshotReader& in) {
    HP = in.F32();
    MovementSpeed = in.F32();
    auto state = static_cast<States>(in.IntIn(0, static_cast<int>(States::Wait)));
    int frames = in.IntIn(0, 1 << 30);
    dashStartPos.x = in.F32();
    dashStartPos.y = in.F32();
    dashStartPos.z = in.F32();
    dashStartDistanceToPlayer = in.F32();
    mDashSeconds.Set(in.F64());
    if (in.Ok()) FSM.RestoreState(state, frames);
}

void EnemyMiniBoss::Start() {
    // Generate has applied the wave's scale by now, so this is the scaled HP. The states must be
    // built before StartState names one.
    mStartHP = HP;
    BuildStates();
    dashStartPos = {};
    dashStartDistanceToPlayer = 0;
    FSM.StartState(States::FlowingPlayer);
    PlayMusic(MusicTrack::Boss);
}

void EnemyMiniBoss::BuildStates() {
    FSM.AddState(States::FlowingPlayer).OnFixedUpdate = [this] { Follow(); };

    auto& warning = FSM.AddState(States::Warning);
    warning.OnEnter = [this] { SetVelocity({}); };
    warning.OnUpdate = [this] {
        Blink();
        if (FSM.FrameCountOfCurrentState() >= WarningFrames) FSM.ChangeState(States::Dash);
    };
    // Without this, a warning that ends on a tinted phase would leave the tint on through the
    // dash.
    warning.OnExit = [this] { SetColor(Color::White()); };

    auto& dash = FSM.AddState(States::Dash);
    dash.OnEnter = [this] { Aim(); };
    dash.OnUpdate = [this] { CheckDashEnd(); };

    auto& rest = FSM.AddState(States::Wait);
    rest.OnEnter = [this] { SetVelocity({}); };
    rest.OnUpdate = [this] {
        if (FSM.FrameCountOfCurrentState() >= WaitFrames) FSM.ChangeState(States::FlowingPlayer);
    };
}

void EnemyMiniBoss::Update() {
    FSM.Update();
    if (HP > 0) return;
    DropTable::Drop(Object(), true);
    Object().Destroy();
    if (!AnotherBossLives()) PlayMusic(MusicTrack::Run);
}

bool EnemyMiniBoss::AnotherBossLives() const {
    // Bosses without HP are skipped as well as this one, so when two fall in the same frame
    // neither keeps the boss music going for the other.
    for (EnemyMiniBoss* other : GetEngine().GetWorld().FindAll<EnemyMiniBoss>())
        if (other != this && other->HP > 0) return true;
    return false;
}

void EnemyMiniBoss::FixedUpdate() { FSM.FixedUpdate(); }

void EnemyMiniBoss::Follow() {
    if (!Player::Default) {
        SetVelocity({});
        return;
    }
    Vec3 d = Player::Default->Object().Position() - Object().Position();
    SetVelocity(d.Normalized().XY() * MovementSpeed);
    if (d.Length() <= WarningDistance) FSM.ChangeState(States::Warning);
}

void EnemyMiniBoss::Blink() {
    // The phases shorten as the warning goes on: k falls from 20 to 3 frames.
    int n = FSM.FrameCountOfCurrentState();
    // Integer division throughout: at n = 60, k is 120 / 10 + 3 = 15 and 60 / 15 = 4 is even, so
    // tinted; at n = 100, k is 11 and 100 / 11 = 9 is odd, so white. The + 3 keeps k from being 0
    // when n reaches WarningFrames.
    int k = (WarningFrames - n) / 10 + 3;
    SetColor((n / k) % 2 == 0 ? Accessibility::WarningTint() : Color::White());
}

void EnemyMiniBoss::Aim() {
    // Comes before the player check so that a dash without a target doesn't inherit the previous
    // dash's time.
    mDashSeconds.Reset();
    if (!Player::Default) return;
    Vec3 d = Player::Default->Object().Position() - Object().Position();
    // The direction is set once, so the dash doesn't follow a player who moves.
    SetVelocity(d.Normalized().XY() * DashSpeed);
    dashStartPos = Object().Position();
    dashStartDistanceToPlayer = d.Length();
}

void EnemyMiniBoss::CheckDashEnd() {
    mDashSeconds.Add(GetEngine().GetTime().DeltaTime());
    float travelled = Vec3::Distance(dashStartPos, Object().Position());
    // A player 15 away makes the dash 20 long, about 1.3 seconds at DashSpeed. In 3 seconds it
    // covers 45, so beyond a distance of 40 the time limit ends it first.
    if (travelled >= dashStartDistanceToPlayer + DashOvershoot || mDashSeconds.Reached(MaxDashSeconds))
        FSM.ChangeState(States::Wait);
}

void EnemyMiniBoss::SetVelocity(Vec2 velocity) {
    if (Rigidbody2D* body = SelfRigidbody2D.Get()) body->SetVelocity(velocity);
}

void EnemyMiniBoss::SetColor(Color color) {
    if (SpriteRenderer* sprite = Sprite.Get()) sprite->Color = color;
}

// Unlike the ordinary enemy it is not stopped: a dash goes on through hits.
void EnemyMiniBoss::Hurt(float value, bool force, bool critical) {
    if (!mHurt.Accept(force)) return;
    mHurt.Strike(Object(), Sprite, value, critical, [this, value] { HP -= value; });
}

}  // namespace Brackenholt
