/*
 * Checks the HUD's authored template and how it is laid out on a landscape phone. The first test
 * binds the template in a bare engine and reads the starting state and child order that the HUD's
 * elements build on. The layout test then runs the real HUD at two screen widths, waits for the
 * cards to settle and measures texts, experience bar, cards and chest in canvas units. Sizes are
 * therefore the same for both widths, and only the canvas height differs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/hud/HudHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/render/Renderer.h"
#include "platform/ui/ElementBinding.h"
#include "platform/ui/RectTransform.h"
#include "support/BuiltContent.h"

namespace Brackenholt::Testing {
namespace {

// Loaded without the game's bootstrap, so that nothing is bound before the check.
TEST(HudTemplate, EveryElementBindsAndStartsAsItsElementExpects) {
    Engine engine;
    ASSERT_EQ(LoadBuiltContentOnly(engine), "");

    GameObject* proto = FindTemplate(engine, UIGamePanel::Name);
    ASSERT_NE(proto, nullptr);
    // An empty list means that no field was left over; otherwise the failure prints the entries.
    EXPECT_EQ(BindElementFields(*proto), std::vector<std::string>{});
    EXPECT_FALSE(proto->ActiveSelf());
    const UIGamePanel& hud = *proto->GetComponent<UIGamePanel>();
    // The two panels that pause the run start hidden, while the row of unlocked icons and the
    // toast are there from the start.
    EXPECT_FALSE(hud.ExpUpgradePanel.Get()->Object().ActiveSelf());
    EXPECT_FALSE(hud.TreasureChestPanel.Get()->Object().ActiveSelf());
    EXPECT_TRUE(hud.UnlockedIconPanel.Get()->Object().ActiveSelf());
    EXPECT_TRUE(hud.AchivementController.Get()->Object().ActiveSelf());

    // The overlay starts clear and lets drags through to the hero.
    const UiImage& overlay = *hud.ScreenColor.Get();
    EXPECT_EQ(overlay.GetColor().a, 0);
    EXPECT_FALSE(overlay.RaycastTarget);
    // The HUD shows experience through this image's FillAmount, so it has to be authored as a
    // filled one.
    EXPECT_EQ(hud.ExpValue.Get()->Type, UiImage::Filled);

    // The button template: "Icon", then its text, then the hint with an "Icon" of its own.
    const GameObject& button = hud.ExpUpgradePanel.Get()->BtnExpUpgradeItemTemplate.Get()->Object();
    EXPECT_FALSE(button.ActiveSelf());
    ASSERT_NE(button.FindChild("Icon"), nullptr);
    EXPECT_NE(button.FindChild("Icon")->GetComponent<UiImage>(), nullptr);
    // The search gives back a single text, so the order of the children decides which. Description
    // has to come before any text inside the hint.
    const Text* label = button.GetComponentInChildren<Text>(true);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->Object().Name(), "Description");
    const GameObject* hint = button.FindChild("PairedUpgradeName");
    ASSERT_NE(hint, nullptr);
    EXPECT_FALSE(hint->ActiveSelf());
    // The name Icon is used twice, once under the button and once under the hint. The hint's icon
    // is therefore looked up from the hint.
    ASSERT_NE(hint->FindChild("Icon"), nullptr);
    EXPECT_NE(hint->FindChild("Icon")->GetComponent<UiImage>(), nullptr);

    EXPECT_TRUE(hud.TreasureChestPanel.Get()->Content.Get()->RichText);
    EXPECT_FALSE(hud.UnlockedIconPanel.Get()->UnlockedIconTemplate.Get()->Object().ActiveSelf());
}

class HudLayoutTest : public HudTest {
protected:
    static Rect Area(const GameObject& o) { return o.GetComponent<RectTransform>()->WorldRect(); }
    // Shared edges count as inside.
    static bool Inside(const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w &&
               inner.y + inner.h <= outer.y + outer.h;
    }
};

// Phones held in landscape: 16:9 and the longer 20:9, whose canvas is only 864 units tall.
TEST_F(HudLayoutTest, FitsALandscapePhoneWithLargeCardsAndReadableTexts) {
    for (int width : {1920, 2400}) {
        SCOPED_TRACE(width);
        // Launch copies the width into the host's options, so it has to be set first.
        mScreenWidth = width;
        Launch();
        Upgrades().RandomWeapon();
        Host().Step(static_cast<int>(ExpUpgradePanel::SlideSeconds * 60) + 2);  // the cards have risen into place
        UIGamePanel& hud = Hud();
        const Rect screen = Area(hud.Object());
        EXPECT_FLOAT_EQ(screen.w, 1920);
        // The canvas is 1920 units wide on both screens: 1920 * 1080 / 1920 gives a height of
        // 1080, and 1920 * 1080 / 2400 gives 864.
        EXPECT_NEAR(screen.h, 1920.0f * 1080.0f / static_cast<float>(width), 1);

        for (const Ref<Text>* text : {&hud.LevelText, &hud.TimeText, &hud.EnemyCountText, &hud.CoinText}) {
            // Canvas units and not pixels, so the same limit holds on both screens.
            EXPECT_GE((*text)->FontSize, 40);
            EXPECT_GT(Area((*text)->Object()).y, screen.h * 0.7f) << (*text)->Object().Name();
        }
        // The level starts in the left quarter, left of 480, and the coins end in the right one,
        // beyond 1440.
        EXPECT_LT(Area(hud.LevelText->Object()).x, screen.w * 0.25f);
        EXPECT_GT(Area(hud.CoinText->Object()).x + Area(hud.CoinText->Object()).w, screen.w * 0.75f);
        const Rect bar = Area(*hud.ExpValue->Object().Parent());
        EXPECT_GT(bar.w, screen.w * 0.9f);
        // y is the bar's lower edge, so the whole bar lies within 80 units of the top: above 1000
        // on the 1080 canvas and above 784 on the 864 one.
        EXPECT_GT(bar.y, screen.h - 80);

        // Four cards in one row, large enough for a thumb, inside the screen and below the heading.
        std::vector<Rect> cards;
        // There is a copy for each upgrade in the catalogue; the hidden ones are no part of the
        // row and would spoil the measurements.
        for (GameObject* copy : hud.ExpUpgradePanel->UpgradeRoot->Object().Children())
            if (copy->ActiveSelf()) cards.push_back(Area(*copy));
        ASSERT_EQ(cards.size(), 4u);
        const Rect heading = Area(*hud.ExpUpgradePanel->Object().FindChild("Heading"));
        for (std::size_t i = 0; i < cards.size(); ++i) {
            EXPECT_GE(cards[i].w, 300);
            EXPECT_GE(cards[i].h, 380);
            EXPECT_TRUE(Inside(cards[i], screen));
            EXPECT_LT(cards[i].y + cards[i].h, heading.y);
            if (i > 0) {
                // One row means equal lower edges, and each card has to begin strictly to the
                // right of the one before it in child order.
                EXPECT_FLOAT_EQ(cards[i].y, cards[0].y);
                EXPECT_GT(cards[i].x, cards[i - 1].x + cards[i - 1].w);
            }
        }

        // Panels are shown one at a time, so a chest asked for while the choice is open would have
        // to wait.
        hud.ExpUpgradePanel->Hide();
        UIGamePanel::OpenTreasurePanel.Trigger();
        // Gives the chest a frame to be laid out before its rectangles are read.
        Host().Step();
        const TreasureChestPanel& chest = *hud.TreasureChestPanel.Get();
        const Rect card = Area(*chest.BtnSure->Object().Parent());
        EXPECT_TRUE(Inside(card, screen));
        // The card's middle may be one unit off the screen's, which is 960 across.
        EXPECT_NEAR(card.x + card.w / 2, screen.w / 2, 1);
        EXPECT_NEAR(card.y + card.h / 2, screen.h / 2, 1);
        const Rect sure = Area(chest.BtnSure->Object());
        EXPECT_GE(sure.w, 300);
        EXPECT_GE(sure.h, 96);
        EXPECT_EQ(chest.BtnSure->Object().GetComponentInChildren<Text>()->GetText(), "确定");
        EXPECT_FALSE(Area(chest.Content->Object()).Overlaps(sure));
    }
}

}  // namespace
}  // namespace Brackenholt::Testing
