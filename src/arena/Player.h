#pragma once
#include "platform/audio/SoundPlayer.h"
#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/ISnapshotState.h"
#include "platform/core/Math.h"
#include "platform/core/Signal.h"

namespace Brackenholt {

class SpriteAnimator;
class CircleCollider2D;
class Collider2D;
class UiImage;
class Rigidbody2D;

/// The hero: steered by a drag from where the touch began (a joystick without magnitude),
/// facing left or right, losing a hit point on each new enemy hurt-box contact.
class Player : public GameComponent, public ISnapshotState {
public:
    /// World units per second before Global::MovementSpeedRate.
    float MovementSpeed = 5;
    /// The hero of the current scene, or null.
    static Player* Default;
    /// Triggered when the hero falls, after its object was destroyed: the run is lost.
    static Signal<> Died;

    Ref<SpriteAnimator> Sprite;
    Ref<CircleCollider2D> HurtBox;
    Ref<UiImage> HPValue;
    Ref<Rigidbody2D> SelfRigidbody2D;

    static void DeclareFields(FieldList<Player>& f);

    /// Drops the current drag and stops the footsteps; the target velocity is kept.
    void InitInput();
    bool FaceRight() const { return mFaceRight; }
    Vec2 TargetVelocity() const { return targetVelocity; }

    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    void OnCreate() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Steer();
    void WalkOrIdle();
    void EaseVelocity(float dt);
    void OnHurtBoxTouched(Collider2D& other);
    void RefreshHPBar();
    void ClearDefault();

    SoundHandle mWalkSfx;
    bool mFaceRight = true;
    bool mAwaitingTouch = true;
    // Screen pixels, but with the vertical offset pointing up like the world's y.
    float horizontal = 0, vertical = 0;
    Vec2 touchDownPos;
    Vec2 touchPos;
    Vec2 targetVelocity;
    Vec2 targetDir;
};

}  // namespace Brackenholt
