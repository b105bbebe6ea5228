#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/hud/HudHost.h"
#include "state/Global.h"

namespace Brackenholt::Testing {
namespace {

class IconStripTest : public HudTest {
protected:
    void SetUp() override { Launch(); }
    UnlockedIconPanel& Strip() { return *Hud().UnlockedIconPanel.Get(); }
    std::vector<std::string> Icons() {
        std::vector<std::string> names;
        for (GameObject* icon : Strip().UnlockedIconRoot->Object().Children()) {
            EXPECT_TRUE(icon->ActiveSelf());
            names.push_back(SpriteName(icon->GetComponent<UiImage>()));
        }
        return names;
    }
};

TEST_F(IconStripTest, OneIconPerUpgradeInTheOrderFirstTaken) {
    EXPECT_TRUE(Icons().empty());
    EXPECT_FALSE(Strip().UnlockedIconTemplate->Object().ActiveSelf());
    Item("simple_sword").Upgrade();
    Item("simple_exp").Upgrade();  // later in the catalogue, taken second
    Item("simple_critical").Upgrade();
    EXPECT_EQ(Icons(), (std::vector<std::string>{"simple_sword_icon", "exp_icon", "critical_icon"}));
    Item("simple_sword").Upgrade();
    Item("simple_exp").Upgrade();
    EXPECT_EQ(Icons().size(), 3u);
}

TEST_F(IconStripTest, PairingSwapsTheWeaponsIconInPlace) {
    RaiseTo("simple_critical", 1);
    RaiseTo("simple_sword", 7);
    RaiseTo("simple_bomb", 1);
    Hud().ExpUpgradePanel->Hide();  // a chest waits for the choice on screen
    UIGamePanel::OpenTreasurePanel.Trigger();  // pairs the sword, the only candidate
    ASSERT_TRUE(Global::SuperSword.Value());
    EXPECT_EQ(Icons(), (std::vector<std::string>{"critical_icon", "paired_simple_sword_icon", "bomb_icon"}));

    Global::SuperKnife = true;  // no knife icon yet: nothing to swap
    Global::SuperBomb = true;
    Global::SuperBomb = false;  // turning a flag off changes nothing
    EXPECT_EQ(Icons(), (std::vector<std::string>{"critical_icon", "paired_simple_sword_icon", "paired_bomb_icon"}));
}

TEST_F(IconStripTest, FlagsAlreadyOnWhenTheStripIsMadeSwapNothing) {
    Item("simple_sword").Upgrade();
    Global::SuperSword = true;
    ASSERT_EQ(Icons(), (std::vector<std::string>{"paired_simple_sword_icon"}));
    // A new HUD over the owned, paired sword.
    Panels().Close<UIGamePanel>();
    Host().Step();
    Panels().Open<UIGamePanel>();
    EXPECT_EQ(Icons(), (std::vector<std::string>{"simple_sword_icon"}));
}

TEST_F(IconStripTest, UpgradesOwnedBeforeTheStripIsMadeAppearInCatalogueOrder) {
    // A new HUD over owned upgrades builds its strip from the levels it finds.
    Panels().Close<UIGamePanel>();
    Host().Step();
    Item("simple_exp").Upgrade();
    Item("simple_sword").Upgrade();
    Panels().Open<UIGamePanel>();
    EXPECT_EQ(Icons(), (std::vector<std::string>{"simple_sword_icon", "exp_icon"}));
}

}  // namespace
}  // namespace Brackenholt::Testing
