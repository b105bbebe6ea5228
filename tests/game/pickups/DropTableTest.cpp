/*
 * Drops loot for a dead enemy on the bare field and checks both which pickup appears and how many
 * random draws the choice used. Each row of the case table sets the chances in Global, lays out
 * pickups and winds the engine's random source forward to suitable numbers. The pickup counts and
 * the generator are then compared with copies taken just before the drop. Counting draws matters
 * because one draw more or less would shift every later random result of a run.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/pickups/FieldScene.h"
#include "pickups/Bomb.h"
#include "pickups/Coin.h"
#include "pickups/DropTable.h"
#include "pickups/Exp.h"
#include "pickups/GetAllExp.h"
#include "pickups/HP.h"
#include "pickups/TreasureChest.h"

namespace Brackenholt::Testing {
namespace {

// What the next draw must be for a case: anything, under the fixed 0.1 of the heart and
// the magnet, or not.
enum class Next { Any, Under, NotUnder };

class DropTableTest : public FieldScene {
protected:
    void SetUp() override { Launch(); }

    /// Advances the random source until its next draws are as asked.
    void Arrange(const std::vector<Next>& next) {
        // Each try peeks on a copy and moves the real source on by a single draw, so no matching
        // run of numbers is skipped. An empty list fits at once and leaves the source where it
        // was.
        for (int tries = 0; tries < 100000; ++tries) {
            Random peek = GetEngine().Rng();
            bool fits = true;
            for (Next n : next) {
                float v = peek.Value();
                // Under needs the comparison true and NotUnder needs it false: 0.05 fits Under,
                // 0.1 itself fits NotUnder. Any accepts the value but has still used up its draw,
                // which keeps the later entries in position.
                fits = fits && (n == Next::Any || (n == Next::Under) == (v < 0.1f));
            }
            if (fits) return;
            GetEngine().Rng().Value();
        }
        FAIL() << "no such draws ahead";
    }
    /// How many uniform draws were made since `before` was copied.
    int DrawsSince(Random before) {
        // Replays 0, 1, 2 and up to 8 draws from the old copy until its next number matches the
        // engine's. Both sides are copied afresh in each round because NextU32 advances them. More
        // than 8 draws gives -1, which matches no row.
        for (int n = 0; n <= 8; ++n) {
            Random now = GetEngine().Rng(), then = before;
            for (int i = 0; i < n; ++i) then.Value();
            if (now.NextU32() == then.NextU32()) return n;
        }
        return -1;
    }
    // The order here must stay that of the Kind enum in the table test, which uses a Kind as an
    // index into this list.
    std::vector<int> Counts() {
        World& w = GetWorld();
        return {static_cast<int>(w.FindAll<Exp>().size()),  static_cast<int>(w.FindAll<Coin>().size()),
                static_cast<int>(w.FindAll<HP>().size()),   static_cast<int>(w.FindAll<Bomb>().size()),
                static_cast<int>(w.FindAll<GetAllExp>().size()), static_cast<int>(w.FindAll<TreasureChest>().size())};
    }
    void ClearPickups() {
        for (Component* c : GetWorld().FindAll<Exp>()) c->Object().Destroy();
        for (Component* c : GetWorld().FindAll<Coin>()) c->Object().Destroy();
        for (Component* c : GetWorld().FindAll<HP>()) c->Object().Destroy();
        for (Component* c : GetWorld().FindAll<Bomb>()) c->Object().Destroy();
        for (Component* c : GetWorld().FindAll<GetAllExp>()) c->Object().Destroy();
        for (Component* c : GetWorld().FindAll<TreasureChest>()) c->Object().Destroy();
        // The step carries the removals through before the next row counts what lies on the field.
        Step();
    }
};

TEST_F(DropTableTest, DrawsInOrderDropsAtMostOneAndKeepsOneHeartBombAndMagnet) {
    enum Kind { ExpKind, CoinKind, HeartKind, BombKind, MagnetKind, ChestKind, Nothing };
    const char* lying[] = {"Exp", "Coin", "HP", "Bomb", "GetAllExp", "TreasureChest"};
    struct Case {
        const char* Name;
        bool Chest;
        float ExpPercent, AdditionalExpPercent, CoinPercent;
        bool BombUnlocked;
        float BombPercent;
        std::vector<Kind> Lying;
        std::vector<Next> Draws;  // the draws made before the 0.1 steps are arranged
        Kind Drops;
        int DrawsMade;
    };
    // A chance of 2 lies above any uniform draw and so always hits, and 0 never does. The draws go
    // experience, coin, heart, then bomb or magnet, which is why a heart costs 3 and a magnet 4.
    // In the row with the upgrade's share, 0.5 + 0.6 = 1.1 is certain only if the two are added.
    const Case cases[] = {
        {"a chest draws nothing and drops nothing else", true, 2, 0, 2, true, 2, {}, {}, ChestKind, 0},
        {"experience", false, 2, 0, 2, false, 0, {}, {}, ExpKind, 1},
        {"experience with the upgrade's share", false, 0.5f, 0.6f, 2, false, 0, {}, {}, ExpKind, 1},
        {"a coin", false, 0, 0, 2, false, 0, {}, {}, CoinKind, 2},
        {"a heart", false, 0, 0, 0, false, 0, {}, {Next::Any, Next::Any, Next::Under}, HeartKind, 3},
        {"a heart lying: its draw is spent and the magnet follows", false, 0, 0, 0, false, 0, {HeartKind},
         {Next::Any, Next::Any, Next::Under, Next::Under}, MagnetKind, 4},
        {"the bomb locked: no draw and no bomb", false, 0, 0, 0, false, 2, {},
         {Next::Any, Next::Any, Next::NotUnder, Next::NotUnder}, Nothing, 4},
        {"a bomb", false, 0, 0, 0, true, 2, {}, {Next::Any, Next::Any, Next::NotUnder}, BombKind, 4},
        {"a bomb lying: no draw for it", false, 0, 0, 0, true, 2, {BombKind},
         {Next::Any, Next::Any, Next::NotUnder, Next::NotUnder}, Nothing, 4},
        {"a magnet", false, 0, 0, 0, false, 0, {}, {Next::Any, Next::Any, Next::NotUnder, Next::Under}, MagnetKind, 4},
        {"a magnet lying", false, 0, 0, 0, false, 0, {MagnetKind},
         {Next::Any, Next::Any, Next::NotUnder, Next::Under}, Nothing, 4},
    };
    GameObject& dead = *GetWorld().CreateObject("DeadEnemy");
    dead.SetPosition({2, 1, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearPickups();
        for (Kind k : c.Lying) Spawn(lying[k], {-6, -3});
        Global::ExpPercent = c.ExpPercent;
        Global::AdditionalExpPercent = c.AdditionalExpPercent;
        Global::CoinPercent = c.CoinPercent;
        Global::BombUnlocked = c.BombUnlocked;
        Global::BombPercent = c.BombPercent;
        // Arranged after the spawning and right before the copies, so that the numbers found are
        // the ones Drop meets.
        Arrange(c.Draws);

        std::vector<int> before = Counts();
        Random rng = GetEngine().Rng();
        DropTable::Drop(dead, c.Chest);
        std::vector<int> expected = before;
        // Lying pickups are already in the earlier counts, so a row that drops Nothing expects
        // them unchanged.
        if (c.Drops != Nothing) ++expected[c.Drops];
        EXPECT_EQ(Counts(), expected);
        EXPECT_EQ(DrawsSince(rng), c.DrawsMade);
    }
}

TEST_F(DropTableTest, TheDropLiesWhereTheEnemyDiedAndIsActive) {
    Global::ExpPercent = 2;
    GameObject& dead = *GetWorld().CreateObject("DeadEnemy");
    dead.SetPosition({-3, 2, 0});
    DropTable::Drop(dead, false);
    std::vector<Exp*> drops = GetWorld().FindAll<Exp>();
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0]->Object().Position(), (Vec3{-3, 2, 0}));
    EXPECT_TRUE(drops[0]->Object().ActiveInHierarchy());
    EXPECT_FALSE(drops[0]->FlyingToPlayer());
}

}  // namespace
}  // namespace Brackenholt::Testing
