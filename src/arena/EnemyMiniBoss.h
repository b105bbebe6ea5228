#pragma once
#include "arena/HurtWindow.h"
#include "arena/IEnemy.h"
#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/ISnapshotState.h"
#include "platform/core/Math.h"
#include "platform/core/StateMachine.h"
#include "platform/core/Stopwatch.h"

namespace Brackenholt {

class SpriteRenderer;
class Rigidbody2D;

/// The mini-boss: walks at the hero until within reach, blinks a warning, dashes through
/// where the hero stood and beyond, rests, and starts again. It has no Enemy component, so
/// only weapons that look for an IEnemy (the basketball) can hurt it. It always drops a
/// treasure chest.
class EnemyMiniBoss : public GameComponent, public IEnemy, public ISnapshotState {
public:
    enum class States { FlowingPlayer = 0, Warning = 1, Dash = 2, Wait = 3 };

    static constexpr float WarningDistance = 15;
    static constexpr int WarningFrames = 180;
    static constexpr float DashSpeed = 15;
    /// How far the dash goes past the hero's position at its start.
    static constexpr float DashOvershoot = 5;
    /// A dash that cannot cover its distance (blocked, or begun without a hero) ends after
    /// this many seconds of scaled time.
    static constexpr float MaxDashSeconds = 3;
    static constexpr int WaitFrames = 30;
    static constexpr float HurtWindowSeconds = HurtWindow::Seconds;

    StateMachine<States> FSM;
    float HP = 50;
    float MovementSpeed = 2;
    Ref<SpriteRenderer> Sprite;
    Ref<Rigidbody2D> SelfRigidbody2D;

    static void DeclareFields(FieldList<EnemyMiniBoss>& f);

    void Hurt(float value, bool force, bool critical) override;
    void SetSpeedScale(float speedScale) override { MovementSpeed *= speedScale; }
    void SetHPScale(float hpScale) override { HP *= hpScale; }
    bool IgnoringHurt() const { return mHurt.IsOpen(); }
    /// Its HP when it started, its wave's scale applied: what a health bar measures against.
    float StartHP() const { return mStartHP; }
    Vec3 DashStartPos() const { return dashStartPos; }
    float DashStartDistanceToPlayer() const { return dashStartDistanceToPlayer; }

    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void BuildStates();
    void Follow();
    void Blink();
    // The run's music comes back only when the last boss has fallen.
    bool AnotherBossLives() const;
    void Aim();
    void CheckDashEnd();
    void SetVelocity(Vec2 velocity);
    void SetColor(Color color);

    HurtWindow mHurt;
    bool mCounted = false;
    float mStartHP = 0;
    Vec3 dashStartPos;
    float dashStartDistanceToPlayer = 0;
    Stopwatch mDashSeconds;
};

}  // namespace Brackenholt
