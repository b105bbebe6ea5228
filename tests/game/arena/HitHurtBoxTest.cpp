/*
 * Checks how a collider is traced back to the enemy it belongs to through a HitHurtBox, and how
 * that box answers visibility notices. Box() builds a tagged owner with a child that carries the
 * collider, and Frame() then runs one engine frame so that the box can start and settle its Owner
 * before EnemyOwnerOf is asked. Objects made earlier in a test stay in the same world, so the
 * tests work from the references Box() hands out and not from lookups by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "arena/HitHurtBox.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/CircleCollider2D.h"

namespace Brackenholt {
namespace {

class HitHurtBoxTest : public ::testing::Test {
protected:
    // An owner object with the tag and a child carrying a collider and, if asked, a box.
    CircleCollider2D& Box(const std::string& ownerTag, bool withBox, HitHurtBox** box = nullptr) {
        GameObject* owner = mEngine.GetWorld().CreateObject("Owner");
        owner->SetTag(ownerTag);
        GameObject* child = mEngine.GetWorld().CreateObject("HurtBox", owner);
        auto* collider = child->AddComponent<CircleCollider2D>();
        if (withBox) {
            HitHurtBox* b = child->AddComponent<HitHurtBox>();
            if (box) *box = b;
        }
        return *collider;
    }
    void Frame() { mEngine.RunFrame(1.0f / 60.0f); }

    Engine mEngine;
};

TEST_F(HitHurtBoxTest, AContactIsAnEnemyContactOnlyThroughABoxOfAnEnemyTaggedOwner) {
    struct Case {
        const char* OwnerTag;
        bool WithBox;
        bool IsEnemyContact;
    };
    // The second and third cases each lack just one condition, the box or the tag, so neither is
    // enough alone.
    for (Case c : {Case{"Enemy", true, true}, Case{"Enemy", false, false}, Case{"Untagged", true, false},
                   Case{"Player", true, false}}) {
        CircleCollider2D& collider = Box(c.OwnerTag, c.WithBox);
        Frame();  // boxes take their parent as Owner when they start
        GameObject* owner = HitHurtBox::EnemyOwnerOf(collider);
        EXPECT_EQ(owner != nullptr, c.IsEnemyContact) << c.OwnerTag << (c.WithBox ? " with a box" : " without a box");
        if (owner) {
            EXPECT_EQ(owner, collider.Object().Parent());
        }
    }
}

TEST_F(HitHurtBoxTest, AnAuthoredOwnerIsKeptAndAMissingOneBecomesTheParentAtStart) {
    HitHurtBox* defaulted = nullptr;
    HitHurtBox* authored = nullptr;
    Box("Enemy", true, &defaulted);
    Box("Enemy", true, &authored);
    GameObject* elsewhere = mEngine.GetWorld().CreateObject("Elsewhere");
    // Assigned before the first frame: the box then finds an Owner when it starts and leaves it
    // alone.
    authored->Owner = elsewhere->Handle();

    EXPECT_TRUE(defaulted->Owner.IsEmpty()) << "set when the box starts, not when it is made";
    Frame();
    EXPECT_EQ(defaulted->Owner.Get(), defaulted->Object().Parent());
    EXPECT_EQ(authored->Owner.Get(), elsewhere);
    // Not tagged "Enemy": the box counts for nobody although its parent is an enemy.
    EXPECT_EQ(HitHurtBox::EnemyOwnerOf(*authored->Object().GetComponent<CircleCollider2D>()), nullptr);
}

TEST_F(HitHurtBoxTest, VisibilityNoticesSwitchTheBoxColliderAndInScreen) {
    HitHurtBox* box = nullptr;
    CircleCollider2D& collider = Box("Enemy", true, &box);
    EXPECT_FALSE(box->InScreen()) << "false until the first notice";
    EXPECT_TRUE(collider.IsEnabled()) << "the authored state until the first notice";

    // Invisible comes first because the collider starts enabled and InScreen() false: this notice
    // shows the collider switching, the next one shows both changing.
    box->OnBecameInvisible();
    EXPECT_FALSE(collider.IsEnabled());
    EXPECT_FALSE(box->InScreen());
    box->OnBecameVisible();
    EXPECT_TRUE(collider.IsEnabled());
    EXPECT_TRUE(box->InScreen());
}

}  // namespace
}  // namespace Brackenholt
