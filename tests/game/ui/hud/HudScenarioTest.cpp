/*
 * Plays one run on a fully booted game, from the pause on the first weapon choice back to the
 * start scene, and checks the time scale along the way. A choice or a chest sets it to 0, and a
 * tap on a card or on the chest's button brings it back to 1. The steps build on each other: the
 * first tap takes the sword and starts the clock that the later checks rely on. Signals and value
 * changes act at once, while a few frames run after each tap before its effect is read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/support/GameHost.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/core/GameObject.h"
#include "platform/ui/PanelManager.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt::Testing {
namespace {

// Inactive children of the root are left out, so a copy that is not on offer never counts as a
// card. The order is that of the children, which front() and back() below rely on.
std::vector<GameObject*> ShownCards(const UIGamePanel& hud) {
    std::vector<GameObject*> cards;
    for (GameObject* copy : hud.ExpUpgradePanel->UpgradeRoot->Object().Children())
        if (copy->ActiveSelf()) cards.push_back(copy);
    return cards;
}

std::string IconOf(const GameObject& object) {
    const auto* image = object.FindChild("Icon") ? object.FindChild("Icon")->GetComponent<UiImage>() : nullptr;
    return image && image->GetSprite() ? image->GetSprite()->Name : "<none>";
}

// The run scene as the start button leaves it: the HUD pauses on the weapons, the picks and
// the chest resume, and going back to the start scene takes the HUD with it.
TEST(HudScenario, ARunPausesOnEachChoiceAndResumesOnEachTap) {
    GameHost host;
    host.Boot("Game");
    host.Step(2);
    auto& panels = *host.Services().Panels;
    Time& time = host.GetEngine().GetTime();
    UIGamePanel* hud = panels.Get<UIGamePanel>();
    ASSERT_NE(hud, nullptr);
    EXPECT_EQ(time.TimeScale(), 0);
    ASSERT_TRUE(hud->ExpUpgradePanel->IsShown());
    std::vector<GameObject*> cards = ShownCards(*hud);
    std::vector<std::string> icons;
    for (GameObject* card : cards) icons.push_back(IconOf(*card));
    EXPECT_EQ(icons,
              (std::vector<std::string>{"simple_sword_icon", "rotate_sword_icon", "simple_knife_icon", "ball_icon"}));
    for (GameObject* card : cards) EXPECT_FALSE(card->FindChild("PairedUpgradeName")->ActiveSelf());

    host.Tap(*cards.front());
    host.Step(3);
    auto* upgrades = Global::System<ExpUpgradeSystem>();
    EXPECT_EQ(upgrades->Find("simple_sword")->CurrentLevel.Value(), 1);
    EXPECT_EQ(time.TimeScale(), 1);
    EXPECT_FALSE(hud->ExpUpgradePanel->IsShown());
    EXPECT_EQ(host.PlayedCount("AbilityLevelUp"), 1);
    ASSERT_EQ(hud->UnlockedIconPanel->UnlockedIconRoot->Object().Children().size(), 1u);

    // The clock runs while nothing is on screen.
    float before = Global::CurrentSeconds.Value();
    host.Step(30);
    EXPECT_GT(Global::CurrentSeconds.Value(), before);

    // Adding the full requirement to what is already held reaches the next level whatever the run
    // has gathered so far.
    Global::Exp = Global::Exp.Value() + Global::ExpToNextLevel();
    EXPECT_EQ(Global::Level.Value(), 2);
    EXPECT_EQ(time.TimeScale(), 0);
    host.Step();
    cards = ShownCards(*hud);
    ASSERT_EQ(cards.size(), 4u);
    host.Tap(*cards.back());
    host.Step(3);
    EXPECT_EQ(time.TimeScale(), 1);
    EXPECT_EQ(host.PlayedCount("LevelUp"), 1);

    UIGamePanel::OpenTreasurePanel.Trigger();
    EXPECT_EQ(time.TimeScale(), 0);
    host.Step();
    host.Tap(hud->TreasureChestPanel->BtnSure->Object());
    host.Step(3);
    EXPECT_EQ(time.TimeScale(), 1);
    EXPECT_FALSE(hud->TreasureChestPanel->IsShown());

    host.GetWorld().LoadScene("GameStart");
    host.Step(2);
    EXPECT_EQ(panels.OpenPanelNames(), (std::vector<std::string>{"UIGameStartPanel"}));
}

}  // namespace
}  // namespace Brackenholt::Testing
