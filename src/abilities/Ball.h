#pragma once
#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"

namespace Brackenholt {

class CircleCollider2D;
class Collider2D;
class Rigidbody2D;
class Sprite;
struct Collision2D;

/// One basketball: starts at a random speed, re-draws one axis of its speed and spins at
/// random each time it hits something solid, and hurts the enemy hit boxes it passes.
class Ball : public GameComponent {
public:
    /// Uniform scale of a paired ball.
    static constexpr float PairedScale = 3;
    static constexpr float MaxSpinDegrees = 360;
    static constexpr float KnockBackFromBall = 5;
    static constexpr float KnockBackFromHero = 10;

    /// The trigger that hurts enemies.
    Ref<CircleCollider2D> HurtBox;
    Ref<Rigidbody2D> SelfRigidbody2D;
    /// What the ball shows in the paired form; empty keeps the template's sprite.
    AssetRef<Brackenholt::Sprite> PairedSprite;

    static void DeclareFields(FieldList<Ball>& f);

    void Start() override;
    void OnCollisionEnter2D(const Collision2D& collision) override;

private:
    void ShowPaired(bool paired);
    void OnBallHit(Collider2D& other);
};

}  // namespace Brackenholt
