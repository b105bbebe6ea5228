#pragma once
#include <vector>

#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"
#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace Brackenholt {

/// Life behind the start screen's menu: slimes that wander about the field and the hero,
/// who idles a while, then strolls somewhere else. Only looks: nothing collides, and its
/// own random source leaves the one that makes runs repeat untouched.
class TitleScenery : public GameComponent {
public:
    /// Sprites with an animator that hop from place to place.
    std::vector<ObjectHandle> Wanderers;
    /// A sprite with the hero's animator (the idle and walk states, left and right).
    ObjectHandle Hero;
    /// Half the size of the field they keep to, around this object.
    Vec2 Area{7, 3.2f};
    float WandererSpeed = 0.9f;
    float HeroSpeed = 2.2f;
    /// Seconds the hero stands before the next stroll, at least and at most.
    Vec2 HeroRest{1.5f, 4};
    /// How far from the middle the hero's resting spots lie, at least: the menu stands there.
    float HeroClearance = 5.4f;

    static void DeclareFields(FieldList<TitleScenery>& f);

    void Start() override;
    void Update() override;

private:
    struct Walker {
        ObjectHandle Object;
        Vec2 Target{};
        float Rest = 0;
        bool Walking = false;
        bool FacingLeft = false;
        /// Slimes turn by mirroring; the hero's art has a walk for each side.
        bool Mirror = true;
    };

    Vec2 RandomSpot();
    /// A spot left or right of the menu.
    Vec2 HeroSpot();
    /// Moves the walker toward its target; true on the frame it arrives.
    bool Step(Walker& walker, float speed, float dt);
    void UpdateHero(float dt);
    void Animate(const Walker& walker) const;

    Random mRandom{0x71713};
    std::vector<Walker> mWanderers;
    Walker mHero;
};

}  // namespace Brackenholt
