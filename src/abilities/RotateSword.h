#pragma once
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"

namespace Brackenholt {

class CircleCollider2D;
class Collider2D;
class Sprite;

/// The guard swords: a ring of blades, children of this object, that circles it without
/// pause. A blade hurts each enemy hit box it begins to touch and may knock the enemy away.
class RotateSword : public GameComponent {
public:
    /// Degrees per frame of the paired ring.
    static constexpr float PairedSpeed = 10;
    /// Knock-back speeds: away from the blade, and away from the hero.
    static constexpr float KnockBackFromBlade = 5;
    static constexpr float KnockBackFromHero = 10;

    /// The blade template; each blade is a copy of it, parented to the ring.
    Ref<CircleCollider2D> Sword;
    /// What blades show in the paired form; empty keeps the template's sprite.
    AssetRef<Brackenholt::Sprite> PairedSprite;

    static void DeclareFields(FieldList<RotateSword>& f);

    /// The blades made so far, in order of creation.
    std::vector<CircleCollider2D*> Blades() const;

    void Start() override;
    void Update() override;

private:
    void CreateMissingBlades();
    void PlaceBlades();
    void ShowPaired(bool paired);
    void OnBladeHit(const GameObject& blade, Collider2D& other);

    std::vector<Ref<CircleCollider2D>> mSwords;
};

}  // namespace Brackenholt
