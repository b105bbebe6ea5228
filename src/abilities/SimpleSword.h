#pragma once
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/ISnapshotState.h"
#include "platform/core/Stopwatch.h"

namespace Brackenholt {

class BoxCollider2D;
class Sprite;
class Collider2D;
class Enemy;
class GameObject;

/// The sword: every interval, a blade beside each of the nearest enemies within reach. A
/// blade winds up, sweeps down through a half turn (hurting what it touches) and folds away.
class SimpleSword : public GameComponent, public ISnapshotState {
public:
    /// The blade's timing: wind-up, sweep (the only time it can hit), return, in seconds.
    static constexpr float WindUpSeconds = 0.2f;
    static constexpr float SweepSeconds = 0.2f;
    static constexpr float ReturnSeconds = 0.3f;
    /// Blades appear this far left of their target.
    static constexpr float BladeOffsetX = 0.25f;

    /// The blade template; each blade is a free copy of it.
    Ref<BoxCollider2D> Sword;
    /// What the blades show in the paired form; empty keeps the template's sprite.
    AssetRef<Brackenholt::Sprite> PairedSprite;

    static void DeclareFields(FieldList<SimpleSword>& f);

    /// The enemies a strike would target now, nearest first: closer than `reach` to the
    /// hero (strictly), at most `count` of them. Empty without a hero.
    static std::vector<Enemy*> Targets(float reach, int count);

    /// The time since the last strike.
    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    void Update() override;

private:
    void Strike();
    void SetUpBlade(GameObject& blade, int damageTimes, bool paired);
    void OnBladeHit(Collider2D& other, int damageTimes);

    Stopwatch mCurrentSeconds;
};

}  // namespace Brackenholt
