/*
 * Tests the choice of upgrades offered at the start of a run and after each level gained. An offer
 * is held in the items' Visible flags, and the panel shows it through one button per catalogue
 * item. The tests set flags and levels on the items, or raise Global::Exp and Global::Level, then
 * read the buttons back. Picking a card raises the item's level and either opens the next waiting
 * choice or resumes the run. Values act at once when assigned; frames are run only for taps, for
 * the slide and to see that nothing follows later.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/StartScreenHost.h"
#include "game/ui/hud/HudHost.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "state/Global.h"

namespace Brackenholt::Testing {
namespace {

// Buttons and catalogue items are matched by index alone. The first test checks that pairing, and
// the lookups by key in the others rest on it.
class ChoicePanelTest : public HudTest {
protected:
    // Leaves the run paused with the four weapons on offer. A test that calls Launch again gets a
    // new game without this roll and has to make its own offer.
    void SetUp() override {
        Launch();
        Upgrades().RandomWeapon();  // what the ability switchboard does when the run starts
    }
    ExpUpgradePanel& Choice() { return *Hud().ExpUpgradePanel.Get(); }
    // Hidden buttons are in the list too, which keeps its indices in step with Items().
    std::vector<GameObject*> Buttons() { return Choice().UpgradeRoot->Object().Children(); }
    GameObject& ButtonOf(const std::string& key) {
        const auto& items = Upgrades().Items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (items[i]->Key() == key) return *Buttons().at(i);
        throw std::runtime_error("no button for " + key);
    }
    // Reads the buttons and not the Visible flags, so it tells what the player sees. The keys come
    // out in catalogue order.
    std::vector<std::string> ShownKeys() {
        std::vector<std::string> keys;
        const auto& items = Upgrades().Items();
        for (std::size_t i = 0; i < items.size(); ++i)
            if (Buttons().at(i)->ActiveSelf()) keys.push_back(items[i]->Key());
        return keys;
    }
    static GameObject& Hint(GameObject& button) { return *button.FindChild("PairedUpgradeName"); }
    static std::string HintIcon(GameObject& button) {
        return SpriteName(Hint(button).FindChild("Icon")->GetComponent<UiImage>());
    }
    static std::string Label(GameObject& button) {
        return button.FindChild("Description")->GetComponent<Text>()->GetText();
    }
    /// A new offer of exactly these upgrades, as a roll would make it.
    void Offer(const std::vector<std::string>& keys) {
        // Everything is withdrawn first, so an upgrade already on offer goes to false and back to
        // true instead of keeping its value.
        for (const auto& item : Upgrades().Items()) item->Visible = false;
        // Item throws on an unknown key, so a misspelt one fails the test instead of offering
        // nothing.
        for (const std::string& key : keys) Item(key).Visible = true;
    }
};

TEST_F(ChoicePanelTest, OneButtonPerUpgradeInCatalogueOrderShowingTheFourWeapons) {
    const auto& items = Upgrades().Items();
    // The loop below indexes the buttons by item, so unequal sizes have to stop the test.
    ASSERT_EQ(Buttons().size(), items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(items[i]->Key());
        EXPECT_EQ(SpriteName(Buttons()[i]->FindChild("Icon")->GetComponent<UiImage>()), items[i]->IconName());
        EXPECT_EQ(Label(*Buttons()[i]), items[i]->Description());
        EXPECT_FALSE(Hint(*Buttons()[i]).ActiveSelf());  // nothing owned yet: no hints
    }
    EXPECT_EQ(ShownKeys(), (std::vector<std::string>{"simple_sword", "rotate_sword", "simple_knife", "basket_ball"}));
    EXPECT_FALSE(Choice().BtnExpUpgradeItemTemplate->Object().ActiveSelf());
}

TEST_F(ChoicePanelTest, TappingAWeaponTakesItResumesHidesAndPlaysTheSound) {
    // Pins the pause before the tap, so that the scale of 1 read further down can only come from
    // the pick.
    ASSERT_EQ(Clock().TimeScale(), 0);
    // After this frame the row is less than half way up, as the slide test below measures, so the
    // tap lands on a card still in motion.
    Host().Step();
    Host().Tap(ButtonOf("simple_sword"));
    Host().Step(3);
    EXPECT_EQ(Item("simple_sword").CurrentLevel.Value(), 1);
    EXPECT_TRUE(Global::SimpleSwordUnlocked.Value());
    EXPECT_EQ(Clock().TimeScale(), 1);
    EXPECT_FALSE(Choice().IsShown());
    EXPECT_EQ(Host().PlayedCount("AbilityLevelUp"), 1);
    for (const char* other : {"rotate_sword", "simple_knife", "basket_ball"})
        EXPECT_EQ(Item(other).CurrentLevel.Value(), 0);
    // The offer stays as rolled; the button now tells of the sword's next level.
    EXPECT_TRUE(Item("simple_sword").Visible.Value());
    EXPECT_EQ(Label(ButtonOf("simple_sword")), Item("simple_sword").Description());
}

TEST_F(ChoicePanelTest, TheCardsRiseIntoPlaceWhileTheRunIsPausedAndAgainAtTheNextChoice) {
    RectTransform& row = *Choice().UpgradeRoot->Object().GetComponent<RectTransform>();
    // Frames last 1/60 s. With N frames for the slide there are N + 2 samples, so the second to
    // last is taken after N + 1 steps, when the slide must be over.
    const int frames = static_cast<int>(ExpUpgradePanel::SlideSeconds * 60) + 2;
    auto rise = [&] {
        std::vector<float> ys;
        for (int i = 0; i < frames; ++i) {
            Host().Step();
            ys.push_back(row.AnchoredPosition.y);
        }
        return ys;
    };
    std::vector<float> first = rise();
    // The row moved although scaled time stood still, so the slide must not be made to depend on
    // the time scale.
    ASSERT_EQ(Clock().TimeScale(), 0) << "the choice holds the run paused";
    const float rest = first.back();
    EXPECT_LT(first.front(), rest - ExpUpgradePanel::SlideDistance * 0.5f) << "from below the screen";
    // Equal neighbours are allowed, because the row rests at its end for the last samples.
    for (std::size_t i = 1; i < first.size(); ++i) ASSERT_GE(first[i], first[i - 1]) << "rising, never back";
    EXPECT_EQ(first[first.size() - 2], rest) << "in place within its time";

    Host().Tap(ButtonOf("simple_sword"));
    Host().Step(3);
    ASSERT_FALSE(Choice().IsShown());
    // Raising the level directly opens the choice as well; no experience is needed for it.
    Global::Level = Global::Level.Value() + 1;
    std::vector<float> second = rise();
    ASSERT_TRUE(Choice().IsShown());
    EXPECT_LT(second.front(), rest - ExpUpgradePanel::SlideDistance * 0.5f);
    // Compared exactly: a slide that ended even slightly off would let the row drift from choice
    // to choice.
    EXPECT_EQ(second.back(), rest) << "the same place each time";
}

TEST_F(ChoicePanelTest, ALevelUpShowsTheRolledFourInCatalogueOrder) {
    // The sword is taken on the item and not through its button, so the panel is hidden and the
    // clock restarted by hand.
    Item("simple_sword").Upgrade();
    Choice().Hide();
    Clock().SetTimeScale(1);
    // Level 1 needs 5 experience. The assignment itself levels up, rolls and opens the panel, so
    // no frame is run before the check.
    Global::Exp = 5;
    ASSERT_TRUE(Choice().IsShown());
    std::vector<std::string> shown = ShownKeys();
    ASSERT_EQ(shown.size(), 4u);
    // Collected by walking the catalogue, so the comparison covers the order as well as the choice
    // of cards.
    std::vector<std::string> visible;
    for (const auto& item : Upgrades().Items())
        if (item->Visible.Value()) visible.push_back(item->Key());
    EXPECT_EQ(shown, visible);
    for (const std::string& key : shown) EXPECT_EQ(Label(ButtonOf(key)), Item(key).Description()) << key;
}

TEST_F(ChoicePanelTest, HintShowsTheOwnedPartnerOnAnUpgradeNotOwnedYet) {
    struct Row {
        const char* Label;
        std::vector<std::pair<const char*, int>> Owned;
        const char* Offered;
        const char* HintIcon;  // null: no hint
    };
    // In the first row simple_critical is at level 1 and the sword at 0, so the sword's card shows
    // critical_icon. In the third both are at 1: the partner is still owned, but so is the sword,
    // and the hint stays away.
    const Row rows[] = {
        {"weapon whose passive is owned", {{"simple_critical", 1}}, "simple_sword", "critical_icon"},
        {"passive whose weapon is owned", {{"simple_sword", 1}}, "simple_critical", "simple_sword_icon"},
        {"both owned", {{"simple_sword", 1}, {"simple_critical", 1}}, "simple_sword", nullptr},
        {"partner not owned", {{"damage_rate", 1}}, "simple_sword", nullptr},
        {"the bomb and its passive", {{"simple_fly_count", 2}}, "simple_bomb", "fly_icon"},
        {"guard swords and experience", {{"rotate_sword", 1}}, "simple_exp", "rotate_sword_icon"},
        {"pickup range has no partner",
         {{"simple_sword", 1}, {"simple_critical", 1}},
         "simple_collectable_area",
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Label);
        // RaiseTo can only raise, so levels left by an earlier row would count as owned in the
        // next. Each row therefore gets a new game.
        Launch();
        for (const auto& [key, level] : row.Owned) RaiseTo(key, level);
        Offer({row.Offered});
        GameObject& button = ButtonOf(row.Offered);
        ASSERT_TRUE(button.ActiveSelf());
        EXPECT_EQ(Hint(button).ActiveSelf(), row.HintIcon != nullptr);
        if (row.HintIcon) {
            EXPECT_EQ(HintIcon(button), row.HintIcon);
        }
    }
}

TEST_F(ChoicePanelTest, HintGoesOnceTheUpgradeItselfIsOwned) {
    RaiseTo("simple_critical", 1);
    Offer({"simple_sword", "simple_critical"});
    EXPECT_TRUE(Hint(ButtonOf("simple_sword")).ActiveSelf());
    ButtonOf("simple_sword").GetComponent<Button>()->Click();
    // Offered once more, so that the missing hint is due to the sword being owned and not to its
    // card being off the offer.
    Offer({"simple_sword"});
    EXPECT_FALSE(Hint(ButtonOf("simple_sword")).ActiveSelf());
}

TEST_F(ChoicePanelTest, ThePairingCaptionExplainsTheMarkOnceAndTheSaveRemembersIt) {
    TempFolder data;
    // Read by the next Launch only. The game that SetUp started has no data folder, which is why
    // the helper below launches anew.
    mDataDir = data.Path();
    auto caption = [this](const char* key) { return ButtonOf(key).FindChild("PairHint")->ActiveSelf(); };
    // A failed ASSERT in here leaves the lambda and not the test, so the checks after the call
    // still run.
    auto offerASwordWithItsPartnerOwned = [&] {
        Launch();
        Upgrades().RandomWeapon();
        RaiseTo("simple_critical", 1);
        Offer({"simple_sword", "damage_rate"});
        ASSERT_TRUE(Hint(ButtonOf("simple_sword")).ActiveSelf());
    };
    offerASwordWithItsPartnerOwned();
    EXPECT_TRUE(caption("simple_sword"));
    EXPECT_FALSE(caption("damage_rate")) << "only beside a pairing mark";
    EXPECT_EQ(Host().Services().Store->GetInt(ExpUpgradePanel::PairHintSeenKey, 0), 0) << "not seen until the choice ends";

    // Ending the choice is what writes the seen mark; showing the caption alone has not done so.
    Choice().Hide();
    EXPECT_FALSE(caption("simple_sword"));
    EXPECT_EQ(Host().Services().Store->GetInt(ExpUpgradePanel::PairHintSeenKey, 0), 1);
    Offer({"simple_sword"});
    // The pairing mark itself goes on being shown; only the caption that explains it is used up.
    EXPECT_TRUE(Hint(ButtonOf("simple_sword")).ActiveSelf());
    EXPECT_FALSE(caption("simple_sword")) << "once in this session";

    offerASwordWithItsPartnerOwned();  // the game started again on the same save
    EXPECT_FALSE(caption("simple_sword")) << "and after a restart";
}

TEST_F(ChoicePanelTest, EveryLevelGainedBeforeAPickGivesItsOwnChoiceInTurn) {
    Item("simple_sword").Upgrade();
    Choice().Hide();
    Clock().SetTimeScale(1);
    Global::Exp = 5;  // two level-ups in one frame, before any pick
    Global::Exp = 10;
    // The first 5 takes level 1 to 2 and leaves 0; the 10 then covers the next requirement once
    // and gives level 3.
    ASSERT_EQ(Global::Level.Value(), 3);
    // The sword's level is already in this sum, so the picks are measured as a difference and not
    // as a total.
    int picksBefore = 0;
    for (const auto& item : Upgrades().Items()) picksBefore += item->CurrentLevel.Value();

    // No frame is run between the picks: the first click opens the second choice within the same
    // call, and the run stays paused between them.
    for (int pick = 1; pick <= 2; ++pick) {
        SCOPED_TRACE(pick);
        ASSERT_TRUE(Choice().IsShown());
        EXPECT_EQ(Clock().TimeScale(), 0);
        std::vector<std::string> shown = ShownKeys();
        ASSERT_EQ(shown.size(), 4u);
        ButtonOf(shown.front()).GetComponent<Button>()->Click();
    }
    EXPECT_FALSE(Choice().IsShown());
    EXPECT_EQ(Clock().TimeScale(), 1);
    int picksAfter = 0;
    for (const auto& item : Upgrades().Items()) picksAfter += item->CurrentLevel.Value();
    EXPECT_EQ(picksAfter - picksBefore, 2) << "one upgrade per level gained";
    // A few more frames would bring out a third choice that opens late.
    Host().Step(5);
    EXPECT_FALSE(Choice().IsShown());
}

}  // namespace
}  // namespace Brackenholt::Testing
