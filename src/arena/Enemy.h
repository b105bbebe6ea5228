#pragma once
#include "arena/HurtWindow.h"
#include "arena/IEnemy.h"
#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/ISnapshotState.h"
#include "platform/core/Math.h"

namespace Brackenholt {

class SpriteRenderer;
class Rigidbody2D;

/// The ordinary foe: walks straight at the hero, takes a hit at most once per 0.2 s window
/// (the damage lands at the window's end), and on death drops, dissolves and disappears.
class Enemy : public GameComponent, public IEnemy, public ISnapshotState {
public:
    float HP = 3;
    float MovementSpeed = 2;
    /// Edge colour of the death effect.
    Color DissolveColor{1, 0.92156863f, 0.015686275f, 1};
    bool TreasureChestEnemy = false;
    Ref<SpriteRenderer> Sprite;
    Ref<Rigidbody2D> SelfRigidbody2D;

    static constexpr float HurtWindowSeconds = HurtWindow::Seconds;

    static void DeclareFields(FieldList<Enemy>& f);

    void Hurt(float value, bool force, bool critical) override;
    void SetSpeedScale(float speedScale) override { MovementSpeed *= speedScale; }
    void SetHPScale(float hpScale) override { HP *= hpScale; }
    bool IgnoringHurt() const { return mHurt.IsOpen(); }

    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    void OnEnable() override;
    void Update() override;
    void FixedUpdate() override;

private:
    void Die();

    HurtWindow mHurt;
    bool mCounted = false;
};

}  // namespace Brackenholt
