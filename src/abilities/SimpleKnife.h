#pragma once
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/ISnapshotState.h"
#include "platform/core/Stopwatch.h"

namespace Brackenholt {

class Collider2D;
class Enemy;
class FlyingKnife;
class GameObject;
class Sprite;
class SpriteRenderer;

/// The flying knife: every interval a volley of knives from the ability object, one at each
/// of the nearest enemies whatever their distance. A knife flies straight on, hurting the
/// enemy hit boxes it passes until its hits are used up, and goes once far from the hero.
class SimpleKnife : public GameComponent, public ISnapshotState {
public:
    static constexpr float KnifeSpeed = 10;
    /// A knife farther than this from the hero (in the plane) is removed.
    static constexpr float RemoveDistance = 20;
    /// A volley sounds at most this many times, this many frames apart.
    static constexpr int MaxSounds = 4;
    static constexpr int SoundFramesApart = 11;

    /// The knife template's sprite. The knife that is copied is the FlyingKnife object the
    /// sprite belongs to (the sprite may sit on a turned child of it).
    Ref<SpriteRenderer> Knife;
    /// What knives show in the paired form; empty keeps the template's sprite.
    AssetRef<Brackenholt::Sprite> PairedSprite;

    static void DeclareFields(FieldList<SimpleKnife>& f);

    /// The enemies a volley would aim at now, nearest to the hero first, at most `count`.
    static std::vector<Enemy*> Targets(int count);

    /// The time since the last strike.
    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    void Update() override;

private:
    void Throw();
    void SetUpKnife(GameObject& knife, Enemy& target);
    // Needs nothing of the ability object: the subscription ends with the knife.
    static void OnKnifeHit(FlyingKnife& knife, Collider2D& other);
    GameObject* KnifeTemplate() const;

    Stopwatch mCurrentSeconds;
};

}  // namespace Brackenholt
