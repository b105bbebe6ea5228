// Which offered upgrade the built-in player takes, on the real catalogue.
#include "devtools/UpgradePreference.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "game/support/GameHost.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"

namespace Brackenholt {
namespace {

// Checks which of several offered upgrades ranks first, and that an icon's name leads back to its
// item's key, both against the upgrade system of a booted game. Own raises items to the levels a
// case names; Pick then ranks each offered key and returns the highest. Because Own only raises
// levels, ResetData has to run before each new set of owned items.
class UpgradePreferenceTest : public ::testing::Test {
public:
    void SetUp() override {
        mHost.Boot("GameStart");
        mSystem = Global::System<ExpUpgradeSystem>();
        ASSERT_NE(mSystem, nullptr);
        mSystem->ResetData();
    }
    // Ends only when CurrentLevel reaches the wanted level, so a case must name a level the item
    // can reach.
    void Own(const std::string& key, int level) {
        while (mSystem->Find(key)->CurrentLevel.Value() < level) mSystem->Find(key)->Upgrade();
    }
    /// The key of the best of the offered items.
    std::string Pick(const std::vector<std::string>& offer) const {
        std::string best;
        // Starts below 0, the rank an unknown key gets, so that even an offer of rank 0 is picked;
        // an empty offer gives an empty key.
        int bestRank = -1;
        for (const std::string& key : offer) {
            int rank = UpgradePreference::Rank(*mSystem, key);
            // Strictly greater: of two equal ranks the one offered first stays.
            if (rank > bestRank) std::tie(best, bestRank) = std::make_pair(key, rank);
        }
        return best;
    }

    GameHost mHost;
    ExpUpgradeSystem* mSystem = nullptr;
};

TEST_F(UpgradePreferenceTest, PicksTheOpeningWeaponThenTheBallThenPartnersAndTheWeaponNearestToPairing) {
    struct Case {
        std::string Name;
        std::vector<std::pair<std::string, int>> Owned;
        std::vector<std::string> Offer;
        std::string Expected;
    };
    const std::vector<Case> cases = {
        {"the knife opens a run", {}, {"simple_sword", "rotate_sword", "basket_ball", "simple_knife"}, "simple_knife"},
        {"then the ball", {{"simple_knife", 1}}, {"rotate_sword", "basket_ball", "simple_knife", "simple_bomb"}, "basket_ball"},
        {"the ball's partner lets it pair", {{"simple_knife", 1}, {"basket_ball", 1}},
         {"movement_speed_rate", "simple_knife", "simple_critical", "simple_collectable_area"}, "movement_speed_rate"},
        {"the weapon nearest to pairing", {{"simple_knife", 5}, {"basket_ball", 2}},
         {"basket_ball", "simple_knife", "simple_collectable_area", "simple_sword"}, "simple_knife"},
        {"past the pairing level a new weapon", {{"simple_knife", 7}, {"basket_ball", 7}},
         {"basket_ball", "simple_knife", "rotate_sword", "simple_critical"}, "rotate_sword"},
        {"a finished item never", {{"simple_fly_count", 3}}, {"simple_fly_count", "simple_bomb"}, "simple_bomb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        mSystem->ResetData();
        for (const auto& [key, level] : c.Owned) Own(key, level);
        EXPECT_EQ(Pick(c.Offer), c.Expected);
    }
    EXPECT_EQ(UpgradePreference::Rank(*mSystem, "no_such_item"), 0);
}

TEST_F(UpgradePreferenceTest, AnOfferedIconNamesItsItem) {
    // Holds only while no two items share an icon, as the lookup gives one key for a name.
    for (const auto& item : mSystem->Items())
        EXPECT_EQ(UpgradePreference::KeyOfIcon(*mSystem, item->IconName()), item->Key());
    EXPECT_EQ(UpgradePreference::KeyOfIcon(*mSystem, "not_an_icon"), "");
}

}  // namespace
}  // namespace Brackenholt
