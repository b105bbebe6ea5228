#pragma once
#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/ISnapshotState.h"
#include "platform/core/Stopwatch.h"

namespace Brackenholt {

class BoxCollider2D;
class Collider2D;

/// The axe: once a second an axe is tossed up and sideways from this object; it arcs over
/// under gravity, hurts every enemy hit box it passes by exactly 2 (no damage rule), and is
/// removed once it has fallen well below the hero. No upgrade unlocks or changes it.
class SimpleAxe : public GameComponent, public ISnapshotState {
public:
    static constexpr float IntervalSeconds = 1;
    static constexpr float Damage = 2;
    /// An axe this far below the hero is removed.
    static constexpr float RemoveDepth = 15;
    static constexpr float HorizontalSpeeds[] = {-8, -5, -3, 3, 5, 8};
    static constexpr float VerticalSpeeds[] = {3, 5, 8};

    /// The axe template; its rigid body falls under gravity. Each axe is a free copy of it.
    Ref<BoxCollider2D> Axe;

    static void DeclareFields(FieldList<SimpleAxe>& f);

    /// The time since the last strike.
    void WriteState(SnapshotWriter& out) const override;
    void ReadState(SnapshotReader& in) override;
    void Update() override;

private:
    void Toss();
    static void OnAxeHit(Collider2D& other);

    Stopwatch mCurrentSeconds;
};

}  // namespace Brackenholt
