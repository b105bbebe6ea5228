/*
 * Plays the test sheet's animations on a sprite renderer and checks which sprite it shows after
 * each frame. The animator and the renderer sit on the same object, and the animator's progress is
 * seen through the renderer's Sprite. Frames() moves time on by fixed steps of 0.05 s, so the
 * picture expected at any step can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/render/RenderFixture.h"
#include "platform/render/SpriteAnimator.h"

namespace Brackenholt {
namespace {

using Testing::RenderFixture;

class SpriteAnimatorTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        // "Tile" is in neither animation, so any other name shown must have been put there by the
        // animator.
        mRendererComponent = MakeSprite("Tile", Vec2{0, 0});
        mAnimator = mRendererComponent->Object().AddComponent<SpriteAnimator>();
    }
    // Frames of 1/20 s, so the 10 fps animations change every second frame.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) mEngine.RunFrame(0.05f);
    }
    std::string Shown() const { return mRendererComponent->Sprite->Name; }

    SpriteRenderer* mRendererComponent = nullptr;
    SpriteAnimator* mAnimator = nullptr;
};

TEST_F(SpriteAnimatorTest, PlaysFramesAndLoops) {
    ASSERT_TRUE(mAnimator->Play("walk"));
    EXPECT_EQ(Shown(), "Red");  // shown at once
    std::vector<std::string> seen;
    for (int i = 0; i < 8; ++i) {
        Frames(1);
        seen.push_back(Shown());
    }
    // At 0.05 s a step, Green comes at 0.1 s, Blue at 0.2 s and Red again at 0.3 s, where the loop
    // wraps.
    EXPECT_EQ(seen, (std::vector<std::string>{"Red", "Green", "Green", "Blue", "Blue", "Red", "Red", "Green"}));
}

TEST_F(SpriteAnimatorTest, PlayingTheStateThatPlaysLetsItGoOn) {
    mAnimator->Play("Walk");
    Frames(3);
    EXPECT_EQ(Shown(), "Green");
    float before = mAnimator->StateTime();
    EXPECT_TRUE(mAnimator->Play("Walk"));
    EXPECT_FLOAT_EQ(mAnimator->StateTime(), before);
    // This brings the time to 0.2 s, where Blue starts. Had the second Play begun again, it would
    // be 0.05 s and Red.
    Frames(1);
    EXPECT_EQ(Shown(), "Blue");

    EXPECT_TRUE(mAnimator->Play("Once"));  // another state starts from its first frame
    EXPECT_EQ(Shown(), "Red");
    EXPECT_FLOAT_EQ(mAnimator->StateTime(), 0);
    // Half a second, well past the 0.2 s that two frames at 10 fps last.
    Frames(10);
    EXPECT_EQ(Shown(), "Green");  // not looped: held on the last frame
    EXPECT_TRUE(mAnimator->Finished());

    // An unknown name is refused and leaves the current state as it was.
    EXPECT_FALSE(mAnimator->Play("NoSuchState"));
    EXPECT_EQ(mAnimator->CurrentState(), "Once");
}

TEST_F(SpriteAnimatorTest, StandsStillWhileTimeIsStoppedAndStartsItsDefaultState) {
    GameObject* other = mEngine.GetWorld().CreateObject("Other");
    auto* r = other->AddComponent<SpriteRenderer>();
    auto* a = other->AddComponent<SpriteAnimator>();
    a->States = {mEngine.Assets().Get<SpriteAnimation>("Walk")};
    a->DefaultState = "Walk";
    Frames(1);
    EXPECT_EQ(a->CurrentState(), "Walk");
    // The renderer was given no sprite, so the animator must have set this one.
    ASSERT_TRUE(r->Sprite);
    mEngine.GetTime().SetTimeScale(0);
    std::string shown = r->Sprite->Name;
    Frames(10);
    EXPECT_EQ(r->Sprite->Name, shown);
    // The default state starts and advances within the same first frame. The ten frames at time
    // scale 0 add nothing to it.
    EXPECT_FLOAT_EQ(a->StateTime(), 0.05f);
}

}  // namespace
}  // namespace Brackenholt
