#include "arena/Player.h"

#include <algorithm>
#include <cmath>

#include "arena/HitHurtBox.h"
#include "audio/GameAudio.h"
#include "effects/GameFeel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/input/Input.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteAnimator.h"
#include "platform/ui/UiImage.h"
#include "state/Global.h"
#include "state/RunOutcome.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Player);

Player* Player::Default = nullptr;
Signal<> Player::Died;

void Player::DeclareFields(FieldList<Player>& f) {
    f.Add("MovementSpeed", &Player::MovementSpeed).Within(0, 1000)
        .Add("Sprite", &Player::Sprite)
        .Add("HurtBox", &Player::HurtBox)
        .Add("HPValue", &Player::HPValue)
        .Add("SelfRigidbody2D", &Player::SelfRigidbody2D);
}

void Player::OnCreate() {
    Default = this;
    // Cleared the moment the hero is destroyed, not at the end of that frame, so that
    // everything following the hero stops at once.
    Object().OnDestroyCalled([this] { ClearDefault(); });
}

void Player::OnDestroy() { ClearDefault(); }

void Player::ClearDefault() {
    // Reached both from the destroy callback and from OnDestroy. The test makes the second call
    // harmless and keeps a hero that registered later in place.
    if (Default == this) Default = nullptr;
}

void Player::WriteState(SnapshotWriter& out) const {
    out.Bool(mFaceRight);
    for (float v : {targetVelocity.x, targetVelocity.y, targetDir.x, targetDir.y}) out.F32(v);
}

// The drag in progress is not kept: the continued run waits for a new touch.
void Player::ReadState(SnapshotReader& in) {
    mFaceRight = in.Bool();
    targetVelocity.x = in.F32();
    targetVelocity.y = in.F32();
    targetDir.x = in.F32();
    targetDir.y = in.F32();
}

void Player::Start() {
    InitInput();
    // The callbacks capture this, so each subscription is bound to the hero's object.
    if (CircleCollider2D* hurtBox = HurtBox.Get())
        hurtBox->OnTriggerBegin.Subscribe([this](Collider2D& other) { OnHurtBoxTouched(other); }).BindTo(Object());
    Global::HP.RegisterWithInitValue([this](int) { RefreshHPBar(); }).BindTo(Object());
    Global::MaxHP.RegisterWithInitValue([this](int) { RefreshHPBar(); }).BindTo(Object());
}

void Player::InitInput() {
    horizontal = 0;
    vertical = 0;
    targetDir = {};
    touchDownPos = {};
    // A finger still down measured from the zeroed anchor would steer from the screen's
    // corner: steering waits for the next touch instead.
    mAwaitingTouch = true;
    mWalkSfx.Stop();
}

void Player::Update() {
    Steer();
    EaseVelocity(GetEngine().GetTime().DeltaTime());
}

void Player::Steer() {
    // Without an input service the pointer simply never goes down.
    Input* input = Input::Current();
    if (input && input->PointerPressed()) {
        touchDownPos = input->PointerPosition();
        mAwaitingTouch = false;
    }
    if (input && input->PointerReleased()) {
        InitInput();
        return;
    }
    if (input && input->PointerHeld() && !mAwaitingTouch) {
        touchPos = input->PointerPosition();
        horizontal = touchPos.x - touchDownPos.x;
        vertical = touchDownPos.y - touchPos.y;  // screen pixels run down
        targetDir = Vec2{horizontal, vertical}.Normalized();
    }
    targetVelocity = targetDir * (MovementSpeed * Global::MovementSpeedRate.Value());
    WalkOrIdle();
}

void Player::WalkOrIdle() {
    SpriteAnimator* animator = Sprite.Get();
    if (horizontal != 0 || vertical != 0) {
        // Runs on every frame of a drag, so the loop is started only while the handle is empty.
        if (!mWalkSfx) {
            if (auto* sound = GetEngine().Service<SoundPlayer>()) mWalkSfx = sound->PlayLoop("Walk");
        }
        // A purely vertical drag matches neither test and keeps the last facing.
        if (horizontal > 0) mFaceRight = true;
        if (horizontal < 0) mFaceRight = false;
        if (animator) animator->Play(mFaceRight ? "PlayerWalkRight" : "PlayerWalkLeft");
    } else {
        if (animator) animator->Play(mFaceRight ? "PlayerIdleRight" : "PlayerIdleLeft");
        mWalkSfx.Stop();
    }
}

void Player::EaseVelocity(float dt) {
    Rigidbody2D* body = SelfRigidbody2D.Get();
    if (!body) return;
    // The exponential makes the easing independent of the frame rate: a dt of 0.02 closes about
    // 9.5% of the gap, and two steps of 0.01 close just as much.
    float t = std::clamp(1.0f - std::exp(-5.0f * dt), 0.0f, 1.0f);
    Vec2 v = body->Velocity();
    body->SetVelocity(v + (targetVelocity - v) * t);
}

void Player::OnHurtBoxTouched(Collider2D& other) {
    // Once the run has ended nothing costs a hit point: two enemies touching in the death
    // step would otherwise die the hero twice, with two "Die" and two game-over screens.
    if (RunOutcome::Ended() || !HitHurtBox::EnemyOwnerOf(other)) return;
    Global::HP = Global::HP.Value() - 1;
    if (Global::HP.Value() > 0) {
        PlaySfx("Hurt");
        Feel(HitFeel::Hurt);
        return;
    }
    RunOutcome::End(RunOutcome::Kind::GameOver);
    PlaySfx("Die");
    Feel(HitFeel::Fall);
    InitInput();
    Object().Destroy();
    Died.Trigger();
}

void Player::RefreshHPBar() {
    UiImage* bar = HPValue.Get();
    if (!bar) return;
    int max = Global::MaxHP.Value();
    bar->SetFillAmount(max > 0 ? static_cast<float>(Global::HP.Value()) / static_cast<float>(max) : 0.0f);
}

}  // namespace Brackenholt
