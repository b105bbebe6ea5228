/*
 * Checks the achievement list opened from the start screen: which entries it shows, in what order,
 * and how completed ones are drawn. The tests launch the game, tap the list open and reduce the
 * entries on screen to short keys that can be compared with the catalogue. A key is found by
 * matching an entry's text to an item of the achievement system, so a wrong text, a wrong order
 * and a half-drawn entry all surface in the same comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/StartScreenHost.h"
#include "platform/render/Sprite.h"
#include "platform/ui/UiImage.h"
#include "progression/AchievementSystem.h"
#include "state/Global.h"
#include "ui/AchivementPanel.h"

namespace Brackenholt::Testing {
namespace {

// Tests also index Items() by these positions: 5 is lv50 and 7 is first_time_paired_bomb.
// Inserting an achievement earlier in the order shifts those indices.
const char* const kCatalogue[] = {"3_minutes",
                                  "5_minutes",
                                  "10_minutes",
                                  "15_minutes",
                                  "lv30",
                                  "lv50",
                                  "first_time_paired_ball",
                                  "first_time_paired_bomb",
                                  "first_time_paired_sword",
                                  "first_time_paired_knife",
                                  "first_time_paired_circle",
                                  "all_upgrades_finished"};

class AchievementListTest : public StartScreenTest {
protected:
    AchivementPanel& OpenList() {
        Tap(StartPanel().BtnAchivement->Object());
        return *StartPanel().AchivementPanel.Get();
    }
    std::vector<GameObject*> Entries(AchivementPanel& list) {
        return ShownEntries(list.AchivementItemRoot->Object(), list.AchivementItemTemplate->Object());
    }
    // A prefix match, because a completed entry has its mark between the name and the closing tag.
    // The first item that fits wins, so an achievement whose name begins with the whole name of an
    // earlier one would resolve to the earlier one.
    const AchievementItem& ItemByName(const std::string& firstLine) {
        for (const auto& item : Global::System<AchievementSystem>()->Items())
            if (firstLine.rfind("<b>" + item->Name(), 0) == 0) return *item;
        throw std::runtime_error("no achievement for the entry " + firstLine);
    }
    /// Each entry as "key" or "key+" when it is drawn completed: the mark in its text, the
    /// light face, the badge and the dark text colour together; "key?" for a half-drawn one.
    std::vector<std::string> Listed(AchivementPanel& list) {
        std::vector<std::string> out;
        for (GameObject* entry : Entries(list)) {
            std::string text = TextOf(*entry);
            const AchievementItem& item = ItemByName(text.substr(0, text.find('\n')));
            const bool states[] = {
                text.find(AchivementPanel::CompletedMark) != std::string::npos,
                entry->FindChild(AchivementPanel::CompletedFace)->ActiveSelf(),
                entry->FindChild(AchivementPanel::CompletedBadge)->ActiveSelf(),
                entry->GetComponentInChildren<Text>(true)->GetColor() == list.CompletedTextColor,
            };
            int on = 0;
            for (bool state : states) on += state ? 1 : 0;
            // Only all four signs together count as completed. With the mark in the text but no
            // badge, for example, `on` is 3 and lv30 becomes "lv30?", which matches no expected
            // list.
            out.push_back(item.Key() + (on == 4 ? "+" : on == 0 ? "" : "?"));
        }
        return out;
    }
};

TEST_F(AchievementListTest, NothingUnlockedListsTheCatalogueInOrderWithTextAndIcons) {
    Launch();
    AchivementPanel& list = OpenList();
    EXPECT_EQ(Listed(list), std::vector<std::string>(std::begin(kCatalogue), std::end(kCatalogue)));
    GameObject& first = *Entries(list).front();
    EXPECT_EQ(TextOf(first), "<b>坚持三分钟</b>\n坚持 3 分钟\n奖励 1000 金币");
    for (GameObject* entry : Entries(list)) {
        const AchievementItem& item = ItemByName(TextOf(*entry));
        auto* icon = entry->FindChild("Icon")->GetComponent<UiImage>();
        // Fatal, since the next line reads the sprite's name through this pointer.
        ASSERT_TRUE(icon->GetSprite()) << item.Key();
        EXPECT_EQ(icon->GetSprite()->Name, item.IconName());
    }
    EXPECT_FALSE(list.AchivementItemTemplate->Object().ActiveSelf());
}

TEST_F(AchievementListTest, StoredUnlocksComeFirstInCatalogueOrderAndTheListIsNotRebuilt) {
    // Written in the reverse of catalogue order, so the expected list shows that the catalogue
    // decides the order and not the order of storing.
    Launch([](KeyValueStore& store) {
        store.SetInt("achievement_first_lv30", 1);       // the fifth
        store.SetInt("achievement_first_5_minutes", 1);  // the second
    });
    AchivementPanel& list = OpenList();
    EXPECT_EQ(Listed(list), (std::vector<std::string>{"5_minutes+", "lv30+", "3_minutes", "10_minutes", "15_minutes",
                                                      "lv50", "first_time_paired_ball", "first_time_paired_bomb",
                                                      "first_time_paired_sword", "first_time_paired_knife",
                                                      "first_time_paired_circle", "all_upgrades_finished"}));
    EXPECT_EQ(TextOf(*Entries(list).front()),
              "<b>坚持五分钟<color=green>【已完成】</color></b>\n坚持 5 分钟\n奖励 1000 金币");

    // An unlock during this visit does not change the list; closing and opening shows the same one.
    std::vector<GameObject*> before = Entries(list);
    Global::Level = 50;
    Host().Step(10);
    // Without a confirmed unlock, the unchanged list below would prove nothing.
    ASSERT_TRUE(Global::System<AchievementSystem>()->Items()[5]->Unlocked);
    Tap(list.BtnClose->Object());
    EXPECT_FALSE(list.IsShown());
    Tap(StartPanel().BtnAchivement->Object());
    EXPECT_EQ(Entries(list), before);
    // Two completed entries, then 3, 10 and 15 minutes, put lv50 at index 5. It has no "+"
    // although it is unlocked by now.
    EXPECT_EQ(Listed(list)[5], "lv50");
}

TEST_F(AchievementListTest, AnAchievementUnlockedInOneSessionIsListedFirstAfterARestart) {
    TempFolder data;
    Launch({}, data.Path());
    Global::SuperBomb = true;
    Host().Step(10);
    ASSERT_TRUE(Global::System<AchievementSystem>()->Items()[7]->Unlocked);

    Launch({}, data.Path());
    AchivementPanel& list = OpenList();
    std::vector<std::string> listed = Listed(list);
    // Guards the indexing below; 12 is the length of the catalogue.
    ASSERT_EQ(listed.size(), 12u);
    EXPECT_EQ(listed.front(), "first_time_paired_bomb+");
    EXPECT_EQ(listed[1], "3_minutes");
}

}  // namespace
}  // namespace Brackenholt::Testing
