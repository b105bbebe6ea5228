/*
 * Boots the start scene headless and steps it through 1200 frames, watching the slimes and the
 * hero from outside. What they do over the whole stretch is gathered in sets and judged after the
 * loop, while the bounds are checked in every frame, so a short excursion fails at the frame it
 * happens.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "flow/TitleScenery.h"
#include "game/support/GameHost.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteAnimator.h"
#include "platform/render/SpriteRenderer.h"

namespace Brackenholt::Testing {
namespace {

// The start scene as the game ships it: slimes roam the field, the hero idles and strolls,
// all inside the area, and the run's random source is left as it was.
TEST(TitleScenery, SlimesRoamAndTheHeroStrollsWithoutDrawingFromTheRunsRandomSource) {
    GameHost host;
    host.Boot("GameStart");
    host.Step();
    auto* scenery = host.GetWorld().FindFirst<TitleScenery>();
    ASSERT_NE(scenery, nullptr);
    ASSERT_GE(scenery->Wanderers.size(), 3u);
    GameObject* hero = scenery->Hero.Get();
    ASSERT_NE(hero, nullptr);
    // A copy, taken after boot and the first step so that draws made while the scene starts do not
    // count. At the end both generators give one more number, and the two agree only if the
    // stepping left the engine's source alone.
    Random untouched = host.GetEngine().Rng();

    std::vector<Vec3> start;
    for (const ObjectHandle& w : scenery->Wanderers) start.push_back(w.Get()->Position());
    const Vec3 centre = scenery->Object().Position();
    std::set<std::string> heroStates;
    std::set<bool> slimeFacings;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        host.Step();
        heroStates.insert(hero->GetComponent<SpriteAnimator>()->CurrentState());
        for (const ObjectHandle& w : scenery->Wanderers) {
            Vec3 p = w.Get()->Position();
            // Area is measured from the centre to each side, so it is half the field's size. The
            // 0.01 allows for float rounding at the edge.
            ASSERT_LE(std::fabs(p.x - centre.x), scenery->Area.x + 0.01f) << "frame " << frame;
            ASSERT_LE(std::fabs(p.y - centre.y), scenery->Area.y + 0.01f) << "frame " << frame;
            slimeFacings.insert(w.Get()->GetComponent<SpriteRenderer>()->FlipX);
        }
        Vec3 h = hero->Position();
        ASSERT_LE(std::fabs(h.x - centre.x), scenery->Area.x + 0.01f) << "frame " << frame;
    }
    for (std::size_t i = 0; i < start.size(); ++i) {
        Vec3 p = scenery->Wanderers[i].Get()->Position();
        EXPECT_GT(std::hypot(p.x - start[i].x, p.y - start[i].y), 0.1f) << "slime " << i << " moved";
    }
    EXPECT_EQ(slimeFacings.size(), 2u) << "slimes turn to where they go";
    EXPECT_TRUE(heroStates.count("PlayerIdleRight") || heroStates.count("PlayerIdleLeft"));
    EXPECT_TRUE(heroStates.count("PlayerWalkRight") || heroStates.count("PlayerWalkLeft"));
    EXPECT_EQ(host.GetEngine().Rng().NextU32(), untouched.NextU32());
}

}  // namespace
}  // namespace Brackenholt::Testing
