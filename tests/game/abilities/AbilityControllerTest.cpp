/*
 * Tests how AbilityController turns unlock flags into active ability objects and puts the first
 * weapons on offer. The fixture starts from a fresh game state, and each test builds a controller
 * whose ability objects begin inactive, so activity seen later comes from the flags. The
 * controller does its setup during Step, so one test raises flags after that step and the other
 * before it. Offers are read back from ExpUpgradeSystem.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abilities/AbilityController.h"
#include "abilities/BasketBallAbility.h"
#include "abilities/RotateSword.h"
#include "abilities/SimpleKnife.h"
#include "abilities/SimpleSword.h"
#include "abilities/SuperBomb.h"
#include "game/pickups/FieldScene.h"
#include "progression/ExpUpgradeSystem.h"

namespace Brackenholt::Testing {
namespace {

class AbilityControllerTest : public FieldScene {
protected:
    void SetUp() override {
        Launch();
        Global::ResetData();
    }

    // Deactivated before the caller adds the ability component, so the component joins an object
    // that is already off.
    GameObject& Inactive(const std::string& name, GameObject* parent) {
        GameObject* o = GetWorld().CreateObject(name, parent);
        o->SetActive(false);
        return *o;
    }
    /// The switchboard with its ability objects, all inactive; `all` false fills only the
    /// sword and the paired bomb, and empty fields are skipped.
    AbilityController& MakeSwitchboard(bool all = true) {
        GameObject* root = GetWorld().CreateObject("AbilityController");
        auto* controller = root->AddComponent<AbilityController>();
        controller->SimpleSword = Inactive("SimpleSword", root).AddComponent<SimpleSword>();
        controller->SuperBomb = Inactive("SuperBomb", root).AddComponent<SuperBomb>();
        if (all) {
            controller->RotateSword = Inactive("RotateSword", root).AddComponent<RotateSword>();
            controller->SimpleKnife = Inactive("SimpleKnife", root).AddComponent<SimpleKnife>();
            controller->BasketBallAbility = Inactive("BasketBallAbility", root).AddComponent<BasketBallAbility>();
        }
        return *controller;
    }
    // Follows the order of Items, which lets the last test compare whole lists.
    std::vector<std::string> OfferedKeys() {
        std::vector<std::string> keys;
        for (auto& item : Global::System<ExpUpgradeSystem>()->Items())
            if (item->Visible.Value()) keys.push_back(item->Key());
        return keys;
    }
};

TEST_F(AbilityControllerTest, EachFlagActivatesItsAbilityAndAFalseFlagNeverDeactivatesIt) {
    AbilityController& board = MakeSwitchboard();
    Step();
    struct Row {
        const char* Name;
        ObservableValue<bool>& Flag;
        ObjectHandle Ability;
    };
    const Row rows[] = {
        {"sword", Global::SimpleSwordUnlocked, board.SimpleSword->Object().Handle()},
        {"knife", Global::SimpleKnifeUnlocked, board.SimpleKnife->Object().Handle()},
        {"guard swords", Global::RotateSwordUnlocked, board.RotateSword->Object().Handle()},
        {"basketball", Global::BasketBallUnlocked, board.BasketBallAbility->Object().Handle()},
        {"paired bomb", Global::SuperBomb, board.SuperBomb->Object().Handle()},
    };
    for (const Row& row : rows) {
        EXPECT_FALSE(row.Ability.Get()->ActiveSelf()) << row.Name << ": a run begins with no ability";
        // No Step follows, so the ability must switch on within the assignment itself.
        row.Flag = true;
        EXPECT_TRUE(row.Ability.Get()->ActiveSelf()) << row.Name;
        // A controller that copied the flag to the object's state would fail here.
        row.Flag = false;
        EXPECT_TRUE(row.Ability.Get()->ActiveSelf()) << row.Name << " stays on";
    }
    EXPECT_FALSE(Global::BombUnlocked.Value()) << "the bomb pickup has no object here";
}

TEST_F(AbilityControllerTest, AtStartAFlagAlreadyOnActivatesAtOnceAndTheFourWeaponsAreOffered) {
    // Flags are raised before the controller exists, so it has to read their current values and
    // not wait for a change.
    Global::SimpleSwordUnlocked = true;
    Global::SuperBomb = true;
    Global::SimpleKnifeUnlocked = true;  // its field is left empty: skipped
    AbilityController& board = MakeSwitchboard(false);
    // Before the first step nothing is offered, so the offers found later come from that step.
    EXPECT_TRUE(OfferedKeys().empty());
    Step();
    EXPECT_TRUE(board.SimpleSword->Object().ActiveSelf());
    EXPECT_TRUE(board.SuperBomb->Object().ActiveSelf()) << "the paired bomb needs no other ability";

    std::vector<std::string> weapons;
    for (auto& item : Global::System<ExpUpgradeSystem>()->Items())
        if (item->IsWeapon) weapons.push_back(item->Key());
    EXPECT_EQ(weapons.size(), 4u);
    // Equal lists prove more than the count: each weapon is offered, and no other item is.
    EXPECT_EQ(OfferedKeys(), weapons);
}

}  // namespace
}  // namespace Brackenholt::Testing
