/*
 * Tests how DamageSystem turns a base value into one hit. A recording enemy keeps the arguments of
 * each Hurt call in place of losing health. One test replays the random draws on a copied
 * generator to fix their number and order, another checks the range of many hits, and the first
 * shows that a null enemy leaves the generator untouched.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "abilities/DamageSystem.h"
#include "arena/IEnemy.h"
#include "platform/core/Engine.h"
#include "state/Global.h"

namespace Brackenholt {
namespace {

class RecordingEnemy : public IEnemy {
public:
    struct Hit {
        float Value;
        bool Force;
        bool Critical;
    };
    void Hurt(float value, bool force, bool critical) override { Hits.push_back(Hit{value, force, critical}); }
    void SetSpeedScale(float) override {}
    void SetHPScale(float) override {}
    std::vector<Hit> Hits;
};

class DamageSystemTest : public ::testing::Test {
protected:
    // Global's state is static, hence a reset on each side of a test. The members are built before
    // this body and destroyed after the destructor's, so both resets run while the engine exists.
    DamageSystemTest() { Global::ResetForTests(); }
    ~DamageSystemTest() override { Global::ResetForTests(); }

    void Deal(float base) {
        DamageSystem::CalculateDamage(base, &mEnemy, DamageSystem::MaxNormalDamage, DamageSystem::CriticalDamageTimes);
    }

    Engine mEngine{11};
    RecordingEnemy mEnemy;
};

TEST_F(DamageSystemTest, NoEnemyDrawsNothingAndHurtsNobody) {
    Random before = mEngine.Rng();
    DamageSystem::CalculateDamage(3, nullptr, 2, 5);
    EXPECT_EQ(mEngine.Rng().NextU32(), before.NextU32());
}

TEST_F(DamageSystemTest, EachHitIsTheRollThenOneDrawOfItsKind) {
    // Replayed on a copy of the generator: the roll, then the factor or the spread, nothing more.
    struct Case {
        float DamageRate;
        float CriticalRate;
    };
    // A critical rate of 0 makes no hit critical, 2 makes all of them so, and 0.5 mixes both
    // kinds. At damage rate 1.5, base 3 gives 4.5, so a normal hit is 3.5, 4.5 or 5.5.
    for (Case c : {Case{1, 0}, Case{2, 0}, Case{1, 2}, Case{1.5f, 0.5f}}) {
        Global::DamageRate = c.DamageRate;
        Global::CriticalRate = c.CriticalRate;
        for (int i = 0; i < 50; ++i) {
            Random replay = mEngine.Rng();
            mEnemy.Hits.clear();
            Deal(3);
            ASSERT_EQ(mEnemy.Hits.size(), 1u);
            const RecordingEnemy::Hit& hit = mEnemy.Hits[0];
            bool critical = replay.Value() < c.CriticalRate;
            float expected = critical ? c.DamageRate * 3 * replay.Range(2.0f, 5.0f)
                                      : c.DamageRate * 3 + static_cast<float>(replay.Range(-1, 2));
            EXPECT_EQ(hit.Critical, critical);
            EXPECT_FLOAT_EQ(hit.Value, expected);
            EXPECT_FALSE(hit.Force);
            // Equal next numbers mean both generators have advanced by the same number of draws.
            EXPECT_EQ(mEngine.Rng().NextU32(), replay.NextU32()) << "one draw too many or too few";
        }
    }
}

TEST_F(DamageSystemTest, NormalHitsSpreadByOneEitherWayAndCriticalsMultiplyTwoToFiveTimes) {
    struct Case {
        float DamageRate;
        float CriticalRate;
        std::set<float> Normal;  // every value a normal hit of base 3 can deal, each seen
        float CriticalLow, CriticalHigh;
    };
    // Doubling the rate moves the normal spread to 6 plus or minus 1 without widening it, while
    // the critical range doubles from 6-15 to 12-30.
    const Case cases[] = {
        {1, 0, {2, 3, 4}, 0, 0},
        {2, 0, {5, 6, 7}, 0, 0},
        {1, 2, {}, 6, 15},
        {2, 2, {}, 12, 30},
    };
    for (const Case& c : cases) {
        Global::DamageRate = c.DamageRate;
        Global::CriticalRate = c.CriticalRate;
        mEnemy.Hits.clear();
        for (int i = 0; i < 300; ++i) Deal(3);
        std::set<float> normal;
        for (const auto& hit : mEnemy.Hits) {
            if (hit.Critical) {
                EXPECT_GE(hit.Value, c.CriticalLow);
                EXPECT_LE(hit.Value, c.CriticalHigh);
            } else {
                normal.insert(hit.Value);
            }
        }
        // For the critical cases the empty set means that no hit was normal.
        EXPECT_EQ(normal, c.Normal) << "rate " << c.DamageRate << ", critical rate " << c.CriticalRate;
    }
}

}  // namespace
}  // namespace Brackenholt
