/*
 * Drives the difficulty choice of the start screen through real taps and checks it against
 * Global::Difficulty, the key-value store and the spawner of the next run. Every test calls Launch
 * before anything that needs the host, then reaches the panel through OpenChoice. The highlight is
 * read back from the colours of the buttons, so what is drawn gets compared with the stored value.
 * A button's index and its difficulty value are the same number throughout.
 */
#include <gtest/gtest.h>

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
    // The returned reference lasts only until the next Launch, which destroys the old host and its
    // panels.
    DifficultyPanel& OpenChoice() {
        Tap(StartPanel().BtnDifficulty->Object());
        return *StartPanel().DifficultyPanel.Get();
    }
    static std::vector<GameObject*> Buttons(DifficultyPanel& panel) { return panel.AchivementItemRoot->Object().Children(); }
    /// The index of the one highlighted button, -1 for none; fails on a half-drawn highlight.
    static int Highlighted(DifficultyPanel& panel) {
        int found = -1;
        std::vector<GameObject*> buttons = Buttons(panel);
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            // The outline decides whether a button counts as highlighted, and the image colour
            // must then agree. With button 2 chosen, 0 and 1 must be black with a white outline,
            // and the result is 2.
            Color outline = buttons[i]->GetComponent<Outline>()->EffectColor;
            Color image = buttons[i]->GetComponent<UiImage>()->GetColor();
            if (outline == DifficultyPanel::SelectedOutline) {
                EXPECT_EQ(image, panel.selectedColor) << "button " << i;
                // Non-fatal checks are needed here, because the ASSERT macros cannot be used in a
                // function that returns a value.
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
    EXPECT_EQ(panel.selectedColor, (Color{0.5f, 0.5f, 0.5f, 1}));
    EXPECT_EQ(Highlighted(panel), 0);
}

TEST_F(DifficultyTest, AChoiceIsStoredAtOnceAndMovesTheHighlight) {
    // Both launches share this folder, so the second one reads what the first one saved.
    TempFolder data;
    Launch({}, data.Path());
    DifficultyPanel& panel = OpenChoice();
    int clicks = Host().PlayedCount("ButtonClick");

    Tap(*Buttons(panel)[2]);
    EXPECT_EQ(Global::Difficulty.Value(), 2);
    // The fallback of -1 tells a missing key apart from a stored choice.
    EXPECT_EQ(Host().Services().Store->GetInt("Difficulty", -1), 2);
    EXPECT_EQ(Host().PlayedCount("ButtonClick"), clicks + 1);
    EXPECT_EQ(Highlighted(panel), 2);

    Tap(*Buttons(panel)[2]);  // the selected one again: same value, same highlight, a click
    EXPECT_EQ(Global::Difficulty.Value(), 2);
    EXPECT_EQ(Highlighted(panel), 2);
    EXPECT_EQ(Host().PlayedCount("ButtonClick"), clicks + 2);

    Tap(*Buttons(panel)[1]);
    Tap(panel.BtnClose->Object());
    EXPECT_FALSE(panel.IsShown());

    // Quit and start again: the choice survives and is shown highlighted.
    Launch({}, data.Path());
    EXPECT_EQ(Global::Difficulty.Value(), 1);
    // The choice is opened anew because `panel` belonged to the host that the relaunch destroyed.
    EXPECT_EQ(Highlighted(OpenChoice()), 1);
}

TEST_F(DifficultyTest, EachShowingRedrawsFromTheCurrentValue) {
    Launch();
    DifficultyPanel& panel = OpenChoice();
    Tap(panel.BtnClose->Object());
    Global::Difficulty = 2;  // changed elsewhere (the --difficulty option) while hidden
    Tap(StartPanel().BtnDifficulty->Object());
    EXPECT_EQ(Highlighted(panel), 2);
}

TEST_F(DifficultyTest, AStoredDifficultyWithoutAButtonHighlightsNone) {
    // With buttons 0 to 2, the value 3 is just past the end, -1 just before the start and 99 far
    // outside.
    for (int stored : {3, -1, 99}) {
        SCOPED_TRACE(stored);
        Launch([stored](KeyValueStore& store) { store.SetInt("Difficulty", stored); });
        // The value is loaded as it stands, neither clamped nor reset.
        EXPECT_EQ(Global::Difficulty.Value(), stored);
        DifficultyPanel& panel = OpenChoice();
        EXPECT_EQ(Highlighted(panel), -1);
        Tap(*Buttons(panel)[0]);
        EXPECT_EQ(Highlighted(panel), 0);
    }
}

TEST_F(DifficultyTest, TheNextRunPlaysTheScriptOfTheChosenButton) {
    Launch();
    DifficultyPanel& panel = OpenChoice();
    std::size_t buttons = Buttons(panel).size();
    Tap(*Buttons(panel)[2]);
    // The choice is closed first so that nothing of it lies over the start button.
    Tap(panel.BtnClose->Object());
    Tap(StartPanel().BtnStartGame->Object());

    auto* spawner = Host().GetWorld().FindFirst<EnemyGenerator>();
    ASSERT_NE(spawner, nullptr);
    ASSERT_EQ(spawner->Configs.size(), buttons);  // one button per script, in the same order
    EXPECT_EQ(spawner->Config, spawner->Configs[2]);
    EXPECT_EQ(Global::Difficulty.Value(), 2);
}

}  // namespace
}  // namespace Brackenholt::Testing
