#pragma once
#include "arena/GameplayObject.h"
#include "platform/core/Fields.h"
#include "platform/core/Routine.h"

namespace Brackenholt {

class CircleCollider2D;

/// The magnet pickup: collected, it pulls every experience and coin of the scene to the hero.
class GetAllExp : public GameplayObject {
public:
    /// Pulls released per frame for pickups on screen, and for those off screen.
    static constexpr int OnScreenPerFrame = 6;
    static constexpr int OffScreenPerFrame = 3;
    /// A pull is never slower than this many times the hero's speed.
    static constexpr float MinPullSpeedTimes = 5;

    Ref<CircleCollider2D> SelfCollider2D;

    static void DeclareFields(FieldList<GetAllExp>& f);

    /// The magnet's routine: attaches a pull to each experience and coin pickup, on-screen
    /// ones first, nearest first, a few per frame.
    static Routine FlyToPlayerStart();

    void OnTriggerEnter2D(Collider2D& other) override;

protected:
    Collider2D* GetCollider2D() const override;
};

}  // namespace Brackenholt
