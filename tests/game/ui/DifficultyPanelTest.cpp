/*
 * Checks the difficulty choice on the start screen: which button is highlighted, that a tap is
 * stored and survives a restart, and that the run which follows uses the matching level script.
 * The chosen number is a shared global value that serves as the index of both the button and the
 * script, so the two lists must keep the same order. Most tests launch the game, open the panel by
 * tapping and read the highlight back from the colours on screen. The last one needs no game and
 * checks the description text alone.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "arena/EnemyGenerator.h"
#include "game/ui/StartScreenHost.h"
#include "platform/ui/Outline.h"
#include "platform/ui/UiImage.h"
#include "state/Global.h"
#include "ui/DifficultyPanel.h"

namespace Brackenholt::Testing {
namespace {

class DifficultyTest : public StartScreenTest {
protected:
    DifficultyPanel& OpenChoice() {
        Tap(StartPanel().BtnDifficulty->Object());
        return *StartPanel().DifficultyPanel.Get();
    }
    // Unlike the other lists, all children of this root are buttons; their position is the
    // difficulty they select.
    static std::vector<GameObject*> Buttons(DifficultyPanel& panel) { return panel.AchivementItemRoot->Object().Children(); }
    /// The index of the one highlighted button, -1 for none; fails on a half-drawn highlight.
    static int Highlighted(DifficultyPanel& panel) {
        int found = -1;
        std::vector<GameObject*> buttons = Buttons(panel);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            Color outline = buttons[i]->GetComponent<Outline>()->EffectColor;
            Color image = buttons[i]->GetComponent<UiImage>()->GetColor();
            GameObject* check = buttons[i]->FindChild("Check");
            // The tick must be visible exactly when the outline has the selected colour; a missing
            // tick fails too.
            EXPECT_TRUE(check && check->ActiveSelf() == (outline == DifficultyPanel::SelectedOutline)) << "button " << i;
            if (outline == DifficultyPanel::SelectedOutline) {
                EXPECT_EQ(image, panel.selectedColor) << "button " << i;
                // `found` is still -1 at the first highlight, so a second one fails here.
                EXPECT_EQ(found, -1) << "two highlighted buttons";
                found = static_cast<int>(i);
            } else {
                EXPECT_EQ(outline, (Color{1, 1, 1, 1})) << "button " << i;
                EXPECT_EQ(image, (Color{0, 0, 0, 1})) << "button " << i;
            }
        }
        return found;
    }
};

TEST_F(DifficultyTest, OneButtonPerDifficultyTheStoredOneHighlighted) {
    Launch();
    DifficultyPanel& panel = OpenChoice();
    ASSERT_EQ(Buttons(panel).size(), 3u);
    EXPECT_EQ(panel.selectedColor, (Color{1, 0.78f, 0.28f, 1}));  // the template's gold
    EXPECT_EQ(Highlighted(panel), 0);
}

TEST_F(DifficultyTest, AChoiceIsStoredAtOnceAndMovesTheHighlight) {
    TempFolder data;
    Launch({}, data.Path());
    DifficultyPanel& panel = OpenChoice();
    // Taken after the panel is open, so the tap that opened it is not counted.
    int clicks = Host().PlayedCount("ButtonClick");

    Tap(*Buttons(panel)[2]);
    EXPECT_EQ(Global::Difficulty.Value(), 2);
    // The fallback of -1 differs from the expected 2, so a value that was never stored fails.
    EXPECT_EQ(Host().Services().Store->GetInt("Difficulty", -1), 2);
    EXPECT_EQ(Host().PlayedCount("ButtonClick"), clicks + 1);
    EXPECT_EQ(Highlighted(panel), 2);

    Tap(*Buttons(panel)[2]);  // the selected one again: same value, same highlight, a click
    EXPECT_EQ(Global::Difficulty.Value(), 2);
    EXPECT_EQ(Highlighted(panel), 2);
    EXPECT_EQ(Host().PlayedCount("ButtonClick"), clicks + 2);

    // Ends on 1, which differs from both the 0 of a first start and the 2 stored before, so the
    // restart can only get it from this last tap.
    Tap(*Buttons(panel)[1]);
    Tap(panel.BtnClose->Object());
    EXPECT_FALSE(panel.IsShown());

    // Quit and start again: the choice survives and is shown highlighted.
    Launch({}, data.Path());
    EXPECT_EQ(Global::Difficulty.Value(), 1);
    EXPECT_EQ(Highlighted(OpenChoice()), 1);
}

TEST_F(DifficultyTest, EachShowingRedrawsFromTheCurrentValue) {
    Launch();
    // Opened and closed once first, so that the panel has already been drawn with button 0
    // highlighted when the value changes.
    DifficultyPanel& panel = OpenChoice();
    Tap(panel.BtnClose->Object());
    Global::Difficulty = 2;  // changed elsewhere (the --difficulty option) while hidden
    Tap(StartPanel().BtnDifficulty->Object());
    EXPECT_EQ(Highlighted(panel), 2);
}

TEST_F(DifficultyTest, AStoredDifficultyWithoutAButtonHighlightsNone) {
    // One past the last button, one below the first, and one far outside.
    for (int stored : {3, -1, 99}) {
        SCOPED_TRACE(stored);
        Launch([stored](KeyValueStore& store) { store.SetInt("Difficulty", stored); });
        // The value is kept as stored and not pulled into range, so code that indexes by it has to
        // cope with such numbers.
        EXPECT_EQ(Global::Difficulty.Value(), stored);
        DifficultyPanel& panel = OpenChoice();
        EXPECT_EQ(Highlighted(panel), -1);
        // A tap on a real button still works from that state and brings the highlight back.
        Tap(*Buttons(panel)[0]);
        EXPECT_EQ(Highlighted(panel), 0);
    }
}

TEST_F(DifficultyTest, TheNextRunPlaysTheScriptOfTheChosenButton) {
    Launch();
    DifficultyPanel& panel = OpenChoice();
    // Counted now, because starting the run takes the panel and its buttons away.
    std::size_t buttons = Buttons(panel).size();
    const std::vector<AssetRef<LevelConfig>> described = panel.Configs;  // the panel goes with the start screen
    Tap(*Buttons(panel)[2]);
    Tap(panel.BtnClose->Object());
    Tap(StartPanel().BtnStartGame->Object());

    auto* spawner = Host().GetWorld().FindFirst<EnemyGenerator>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->Configs.size(), buttons);  // one button per script, in the same order
    EXPECT_EQ(spawner->Configs, described);       // and each button describes the script it picks
    // Index 2 is the button tapped above, so the choice has reached the spawner of the new run.
    EXPECT_EQ(spawner->Config, spawner->Configs[2]);
    EXPECT_EQ(Global::Difficulty.Value(), 2);
}

TEST_F(DifficultyTest, EachButtonTellsTheLengthAndToughnessOfItsScript) {
    Launch();
    DifficultyPanel& panel = OpenChoice();
    std::vector<GameObject*> buttons = Buttons(panel);
    ASSERT_EQ(panel.Configs.size(), buttons.size());
    const char* names[] = {"简单", "普通", "困难"};
    // Starting at 0 also requires the first script to round to at least one minute.
    int previousMinutes = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(TextOf(*buttons[i]), names[i]);  // the label stays the first text
        const LevelConfig& config = *panel.Configs[i];
        // Worked out from the script here, so the text is checked against a second calculation and
        // not only against the function that wrote it.
        int minutes = static_cast<int>(std::lround(config.TotalSeconds() / 60.0));
        std::string shown = buttons[i]->FindChild("Description")->GetComponent<Text>()->GetText();
        EXPECT_EQ(shown, DifficultyPanel::DescriptionText(config));
        // Position 0 means the text begins with the length; the remaining text is covered by the
        // comparison above.
        EXPECT_EQ(shown.rfind("约 " + std::to_string(minutes) + " 分钟", 0), 0u) << shown;
        EXPECT_GT(minutes, previousMinutes);  // a harder run is a longer one
        previousMinutes = minutes;
    }
}

TEST(DifficultyDescription, CountsMinutesWavesAndTheToughestEnemies) {
    // Two groups with two waves and one wave give the 3 in the text, so waves are counted across
    // groups. The second wave sets no Seconds, so the total of 330 s includes its default on top
    // of 200 and 120.
    LevelConfig config;
    config.EnemyWaveGroups.resize(2);
    config.EnemyWaveGroups[0].Waves = {EnemyWave{}, EnemyWave{}};
    config.EnemyWaveGroups[0].Waves[0].Seconds = 200;
    // The highest scale sits in the middle wave, so taking just the first or the last wave would
    // give a different number.
    config.EnemyWaveGroups[0].Waves[1].HPScale = 2.5f;
    config.EnemyWaveGroups[1].Waves = {EnemyWave{}};
    config.EnemyWaveGroups[1].Waves[0].Seconds = 120;
    config.EnemyWaveGroups[1].Waves[0].HPScale = 1.25f;
    // 330 s round to 6 minutes, not down to 5.
    EXPECT_EQ(DifficultyPanel::DescriptionText(config), "约 6 分钟 · 3 波\n敌人血量最高 ×2.5");
}

}  // namespace
}  // namespace Brackenholt::Testing
