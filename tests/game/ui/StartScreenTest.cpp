/*
 * Checks the start screen first as authored, then as played. The template test loads the built
 * content into a bare engine, binds the element fields and reads which objects start hidden. The
 * other tests launch the whole game through StartScreenTest, send taps at screen positions and
 * read back which element is shown and how many click sounds were played. They keep one running
 * game for a whole test, so sound counts add up and a step has to close what it opened.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/StartScreenHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ElementBinding.h"
#include "platform/ui/RectTransform.h"
#include "support/BuiltContent.h"
#include "ui/AchivementController.h"

namespace Brackenholt::Testing {
namespace {

// Loaded without the game's bootstrap, so that nothing is bound before the check.
TEST(ScreenTemplates, EveryElementBindsByName) {
    Engine engine;
    // The loader answers with a text that is empty on success, so a failure prints its reason.
    ASSERT_EQ(LoadBuiltContentOnly(engine), "");

    for (const char* name : {"UIGameStartPanel", "UIGameOverPanel", "UIGamePassPanel", "AchivementController"}) {
        GameObject* proto = FindTemplate(engine, name);
        // The next line dereferences the template, so a missing one has to end the test here.
        ASSERT_NE(proto, nullptr) << name;
        // Compared with an empty list rather than by size, so that a failure prints the entries
        // returned.
        EXPECT_EQ(BindElementFields(*proto), std::vector<std::string>{}) << name;
    }

    // The panels are authored inactive; the start screen's elements and the toast's card hidden.
    GameObject* start = FindTemplate(engine, "UIGameStartPanel");
    EXPECT_FALSE(start->ActiveSelf());
    // The element references read below were filled in by BindElementFields in the loop above, so
    // this part has to come after it.
    auto* panel = start->GetComponent<UIGameStartPanel>();
    const PanelElement* elements[] = {panel->CoinUpgradePanel.Get(), panel->AchivementPanel.Get(),
                                      panel->DifficultyPanel.Get()};
    for (const PanelElement* element : elements) {
        ASSERT_NE(element, nullptr);
        EXPECT_FALSE(element->Object().ActiveSelf()) << element->Object().Name();
    }
    GameObject* toast = FindTemplate(engine, "AchivementController");
    // The toast's own object stays active and only the card inside it is hidden.
    EXPECT_TRUE(toast->ActiveSelf());
    auto* controller = toast->GetComponent<AchivementController>();
    GameObject& card = controller->AchivementItem.Target->Object();
    EXPECT_FALSE(card.ActiveSelf());
    // The card has to be parked strictly above HiddenPosition; resting exactly on it fails.
    EXPECT_GT(card.GetComponent<RectTransform>()->AnchoredPosition.y, AchivementController::HiddenPosition);
}

TEST_F(StartScreenTest, EachButtonShowsItsElementAndItsCloseButtonHidesIt) {
    // The openers are fields of one type, so a member pointer names them. The close buttons sit in
    // elements with fields of their own, so functions reach those and hand the element back as a
    // PanelElement.
    struct Row {
        const char* Label;
        Ref<Button> UIGameStartPanel::*Opener;
        std::function<PanelElement&(UIGameStartPanel&)> Element;
        std::function<Button&(UIGameStartPanel&)> Close;
    };
    const Row rows[] = {
        {"coin shop", &UIGameStartPanel::BtnCoinUpgrade,
         [](UIGameStartPanel& p) -> PanelElement& { return *p.CoinUpgradePanel.Get(); },
         [](UIGameStartPanel& p) -> Button& { return *p.CoinUpgradePanel->BtnClose.Get(); }},
        {"achievement list", &UIGameStartPanel::BtnAchivement,
         [](UIGameStartPanel& p) -> PanelElement& { return *p.AchivementPanel.Get(); },
         [](UIGameStartPanel& p) -> Button& { return *p.AchivementPanel->BtnClose.Get(); }},
        {"difficulty", &UIGameStartPanel::BtnDifficulty,
         [](UIGameStartPanel& p) -> PanelElement& { return *p.DifficultyPanel.Get(); },
         [](UIGameStartPanel& p) -> Button& { return *p.DifficultyPanel->BtnClose.Get(); }},
    };
    // One game serves all rows. Each row has to end with its element closed, because an open one
    // keeps the start buttons from being pressed.
    Launch();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Label);
        UIGameStartPanel& panel = StartPanel();
        PanelElement& element = row.Element(panel);
        ASSERT_FALSE(element.IsShown());
        // Counts run on through the whole game, so each row measures from its own start: two
        // clicks per row put the second row's base two above the first's.
        int clicks = Host().PlayedCount("ButtonClick");

        Tap((panel.*row.Opener)->Object());
        EXPECT_TRUE(element.IsShown());
        EXPECT_EQ(Host().PlayedCount("ButtonClick"), clicks + 1);

        Tap(row.Close(panel).Object());
        EXPECT_FALSE(element.IsShown());
        EXPECT_EQ(Host().PlayedCount("ButtonClick"), clicks + 2);
        EXPECT_EQ(Host().GetEngine().GetTime().TimeScale(), 1.0f);
        // The same address as before the taps: the element opened and closed within the panel, and
        // the panel itself was not replaced.
        EXPECT_EQ(&StartPanel(), &panel);
    }
}

TEST_F(StartScreenTest, AnOpenElementKeepsTheStartButtonsFromBeingPressed) {
    Launch();
    UIGameStartPanel& panel = StartPanel();
    Tap(panel.BtnAchivement->Object());
    ASSERT_TRUE(panel.AchivementPanel->IsShown());
    int clicks = Host().PlayedCount("ButtonClick");
    // Tap aims at the button's place on the screen, so whatever lies on top there can take the
    // press. Calling Click on the button would not test that.
    Tap(panel.BtnDifficulty->Object());  // under the list's dimmed backdrop
    EXPECT_FALSE(panel.DifficultyPanel->IsShown());
    // An unchanged count shows that the button did not even take the press, beyond its panel
    // staying closed.
    EXPECT_EQ(Host().PlayedCount("ButtonClick"), clicks);
}

}  // namespace
}  // namespace Brackenholt::Testing
