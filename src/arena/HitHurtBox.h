#pragma once
#include "arena/GameplayObject.h"
#include "platform/core/Fields.h"
#include "platform/core/Handle.h"

namespace Brackenholt {

class GameObject;

/// Marks a collider as the vulnerable box of its Owner. A contact is an enemy contact only
/// through a box whose Owner carries the tag "Enemy".
class HitHurtBox : public GameplayObject {
public:
    /// A hit box is part of its owner; it never brings an object back on its own.
    bool KeepsObject() const override { return false; }
    /// Authored, or else the box's parent from its first frame on.
    ObjectHandle Owner;

    static void DeclareFields(FieldList<HitHurtBox>& f) { f.Add("Owner", &HitHurtBox::Owner); }

    /// The "Enemy"-tagged owner of the box on the collider's object, or null when the
    /// collider is no enemy's hurt box.
    static GameObject* EnemyOwnerOf(const Collider2D& collider);

    void OnCreate() override;
    void Start() override;

protected:
    Collider2D* GetCollider2D() const override { return mCollider2D; }

private:
    Collider2D* mCollider2D = nullptr;
};

}  // namespace Brackenholt
