/*
 * Moves a set of wanderers and one hero between random spots around this object. Start builds the
 * Walker states from the handles, and Update advances them by the frame's delta time. Both kinds
 * move through Step; wanderers get a new target as soon as they arrive, while UpdateHero
 * alternates between resting and walking and calls Animate when the state or the side changes.
 */
#include "flow/TitleScenery.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/SpriteAnimator.h"
#include "platform/render/SpriteRenderer.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(TitleScenery);

void TitleScenery::DeclareFields(FieldList<TitleScenery>& f) {
    f.Add("Wanderers", &TitleScenery::Wanderers)
        .Add("Hero", &TitleScenery::Hero)
        .Add("Area", &TitleScenery::Area).Within(0, 1000)
        .Add("WandererSpeed", &TitleScenery::WandererSpeed).Within(0, 100)
        .Add("HeroSpeed", &TitleScenery::HeroSpeed).Within(0, 100)
        .Add("HeroRest", &TitleScenery::HeroRest).Within(0, 1000)
        .Add("HeroClearance", &TitleScenery::HeroClearance).Within(0, 1000);
}

void TitleScenery::Start() {
    mWanderers.clear();
    for (const ObjectHandle& handle : Wanderers) {
        Walker walker;
        walker.Object = handle;
        walker.Target = RandomSpot();
        walker.Walking = true;
        mWanderers.push_back(walker);
    }
    mHero.Object = Hero;
    mHero.Mirror = false;
    // The first rest is the lower bound; later ones are drawn from the whole range.
    mHero.Rest = HeroRest.x;
    Animate(mHero);
}

void TitleScenery::Update() {
    float dt = GetEngine().GetTime().DeltaTime();
    for (Walker& walker : mWanderers)
        if (Step(walker, WandererSpeed, dt)) walker.Target = RandomSpot();
    UpdateHero(dt);
}

Vec2 TitleScenery::RandomSpot() {
    Vec3 centre = Object().Position();
    return {centre.x + mRandom.Range(-Area.x, Area.x), centre.y + mRandom.Range(-Area.y, Area.y)};
}

Vec2 TitleScenery::HeroSpot() {
    Vec2 spot = RandomSpot();
    float side = mRandom.Value() < 0.5f ? -1.0f : 1.0f;
    // Without the min, a clearance wider than the area would turn the range around. With the
    // default fields the hero stops 5.4 to 7 units left or right of the centre.
    float from = std::min(HeroClearance, Area.x);
    spot.x = Object().Position().x + side * mRandom.Range(from, Area.x);
    return spot;
}

bool TitleScenery::Step(Walker& walker, float speed, float dt) {
    GameObject* object = walker.Object.Get();
    if (!object) return false;
    Vec3 p = object->Position();
    float dx = walker.Target.x - p.x, dy = walker.Target.y - p.y;
    float distance = std::sqrt(dx * dx + dy * dy);
    float stride = speed * dt;
    // A nearly vertical path keeps the old side, so that tiny changes of sign in dx do not flip
    // the sprite.
    if (std::fabs(dx) > 0.01f) walker.FacingLeft = dx < 0;
    if (walker.Mirror)
        if (auto* sprite = object->GetComponent<SpriteRenderer>()) sprite->FlipX = walker.FacingLeft;
    // The last step lands on the target instead of passing it: at speed 2.2 and a delta time of
    // 0.5 the stride is 1.1, so a target 1 unit away is reached now. This also catches a distance
    // of 0 before the division below.
    if (distance <= stride) {
        object->SetPosition({walker.Target.x, walker.Target.y, p.z});
        return true;
    }
    object->SetPosition({p.x + dx / distance * stride, p.y + dy / distance * stride, p.z});
    return false;
}

void TitleScenery::UpdateHero(float dt) {
    if (!mHero.Object.Get()) return;
    if (!mHero.Walking) {
        mHero.Rest -= dt;
        if (mHero.Rest > 0) return;
        mHero.Target = HeroSpot();
        mHero.Walking = true;
        // No step is taken on this frame, so the walk starts on the side faced last; the check at
        // the end plays the other one once Step has turned the hero.
        Animate(mHero);
        return;
    }
    bool left = mHero.FacingLeft;
    bool arrived = Step(mHero, HeroSpeed, dt);
    if (arrived) {
        mHero.Walking = false;
        mHero.Rest = mRandom.Range(HeroRest.x, HeroRest.y);
    }
    if (arrived || left != mHero.FacingLeft) Animate(mHero);
}

void TitleScenery::Animate(const Walker& walker) const {
    GameObject* object = walker.Object.Get();
    auto* animator = object ? object->GetComponent<SpriteAnimator>() : nullptr;
    if (!animator) return;
    const char* side = walker.FacingLeft ? "Left" : "Right";
    animator->Play(std::string(walker.Walking ? "PlayerWalk" : "PlayerIdle") + side);
}

}  // namespace Brackenholt
