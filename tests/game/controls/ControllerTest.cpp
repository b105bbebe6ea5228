// A game controller on the real screens (its events injected as the SDL source makes them),
// and the drag joystick of the run.
#include <gtest/gtest.h>

#include "arena/Player.h"
#include "controls/DragJoystick.h"
#include "game/settings/OptionsHost.h"
#include "platform/input/StickDrag.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiSystem.h"

namespace Brackenholt::Testing {
namespace {

class ControllerTest : public OptionsTest {
protected:
    UiFocus& Focus() { return *GetEngine().Service<UiFocus>(); }
    const GameObject* Focused() {
        Button* b = Focus().Focused();
        return b ? &b->Object() : nullptr;
    }
    DragJoystick& Joystick() { return *GetEngine().Service<DragJoystick>(); }
    void Stick(InputEvent::Type kind, Vec2 at, std::uint64_t frame) {
        InputEvent e = InputEvent::Pointer(kind, at);
        e.FromStick = true;
        Host().Script().At(frame, e);
    }
};

TEST_F(ControllerTest, TheDPadMovesTheFocusAmongTheTopmostButtonsAndAClicks) {
    Launch();
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(Focus().OutlineDrawn()) << "nothing shows before the controller is used";

    struct Move {
        Key Pad;
        const GameObject* Expected;
    };
    UIGameStartPanel& start = Start();
    const GameObject* gear = &Added(start, OptionsService::SettingsButtonTemplate);
    const Move moves[] = {
        {Key::PadDown, &start.BtnStartGame->Object()},  // the first press focuses the first button
        {Key::PadDown, &start.BtnCoinUpgrade->Object()},
        {Key::PadDown, &start.BtnAchivement->Object()},
        {Key::PadDown, &start.BtnDifficulty->Object()},
        {Key::PadDown, &start.BtnDifficulty->Object()},  // nothing further down: it stays
        {Key::PadUp, &start.BtnAchivement->Object()},
        {Key::PadRight, gear},
        {Key::PadLeft, &start.BtnStartGame->Object()},
    };
    for (const Move& m : moves) {
        KeyAndStep(m.Pad);
        EXPECT_EQ(Focused(), m.Expected) << KeyName(m.Pad) << " to " << m.Expected->Name();
        EXPECT_TRUE(Focus().OutlineDrawn());
    }

    // A clicks: the shop opens, and the focus goes to it (the menu is under its backdrop).
    KeyAndStep(Key::PadDown);
    KeyAndStep(Key::PadA);
    ASSERT_TRUE(start.CoinUpgradePanel->IsShown());
    Host().Step();
    ASSERT_NE(Focused(), nullptr);
    EXPECT_TRUE(Focused()->GetComponentInParent<CoinUpgradePanel>()) << Focused()->Name();
    KeyAndStep(Key::PadB);  // B closes the pop-up
    EXPECT_FALSE(start.CoinUpgradePanel->IsShown());

    // A touch puts the controller away: no focus, no outline, until the next D-pad press.
    Host().TapPixels({100, 1000});
    Host().Step(2);
    EXPECT_EQ(Focused(), nullptr);
    EXPECT_FALSE(Focus().OutlineDrawn());
    KeyAndStep(Key::PadA);
    EXPECT_EQ(Panels().OpenPanelNames(), std::vector<std::string>{"UIGameStartPanel"}) << "A alone clicks nothing";
}

TEST_F(ControllerTest, TheStickSteersTheHeroButNeverPressesTheUi) {
    Launch();
    // A stick drag whose virtual touch-down point lies on the start button does not start a run.
    Vec2 onStart = Host().ScreenCentreOf(Start().BtnStartGame->Object());
    std::uint64_t f = GetEngine().FramesRun();
    Stick(InputEvent::Type::PointerDown, onStart, f);
    Stick(InputEvent::Type::PointerUp, onStart, f + 1);
    Host().Step(4);
    EXPECT_EQ(GetEngine().GetWorld().ActiveSceneName(), "GameStart");
    EXPECT_FALSE(Start().BtnStartGame->IsPressed());

    LaunchRun();
    Vec2 anchor = StickDrag::AnchorFor(Host().Services().Ui->ScreenSize());
    f = GetEngine().FramesRun();
    Stick(InputEvent::Type::PointerDown, anchor, f);
    Stick(InputEvent::Type::PointerMove, anchor + Vec2{0, -100}, f + 1);  // up on the stick
    Host().Step(10);
    EXPECT_GT(Player::Default->TargetVelocity().y, 0) << "the hero walks up";
    EXPECT_TRUE(Joystick().DrewLastFrame());
    EXPECT_EQ(Joystick().RingCentre(), anchor);
}

TEST_F(ControllerTest, TheJoystickShowsOnlyWhileTheHeroIsSteered) {
    Launch();
    Host().Script().PointerDown(GetEngine().FramesRun(), {200, 900});
    Host().Step(3);
    EXPECT_FALSE(Joystick().DrewLastFrame()) << "no run, no joystick";
    Host().Script().PointerUp(GetEngine().FramesRun(), {200, 900});
    Host().Step();

    LaunchRun();
    const Vec2 down{700, 800};
    Host().Script().PointerDown(GetEngine().FramesRun(), down);
    Host().Step(2);
    EXPECT_TRUE(Joystick().DrewLastFrame());
    EXPECT_EQ(Joystick().RingCentre(), down);
    // Dragged far, the knob stays on the ring: at most the ring's radius less half the knob.
    Host().Script().PointerMove(GetEngine().FramesRun(), down + Vec2{600, 0});
    Host().Step(2);
    float screenHeight = Host().Services().Ui->ScreenSize().y;
    Vec2 knob = Joystick().KnobCentre(screenHeight);
    float scale = DragJoystick::PixelScale * screenHeight / 1080.0f;
    EXPECT_NEAR(knob.x - down.x, (64 - 14) / 2.0f * scale, 0.01f);
    EXPECT_NEAR(knob.y, down.y, 0.01f);
    Host().Script().PointerUp(GetEngine().FramesRun(), down);
    Host().Step(2);
    EXPECT_FALSE(Joystick().DrewLastFrame());

    // A press on the HUD's pause button is a tap on the UI, not a drag.
    GameObject& pause = Added(Hud(), OptionsService::PauseButtonTemplate);
    Host().Script().PointerDown(GetEngine().FramesRun(), Host().ScreenCentreOf(pause));
    Host().Step(2);
    EXPECT_FALSE(Joystick().DrewLastFrame());
    Host().Script().PointerUp(GetEngine().FramesRun(), Host().ScreenCentreOf(pause));
    Host().Step(2);
    ASSERT_NE(Panels().Get<UIPausePanel>(), nullptr);
    KeyAndStep(Key::Escape);

    // A drag held into the pause is hidden while paused and ends with it: the finger lands
    // again to steer, and the hero stands meanwhile.
    Host()
        .Script()
        .PointerDown(GetEngine().FramesRun(), down)
        .PointerMove(GetEngine().FramesRun() + 1, down + Vec2{90, 0});
    Host().Step(3);
    EXPECT_TRUE(Joystick().DrewLastFrame());
    EXPECT_GT(Player::Default->TargetVelocity().x, 0);
    KeyAndStep(Key::Escape);
    EXPECT_FALSE(Joystick().DrewLastFrame());
    KeyAndStep(Key::Escape);
    EXPECT_FALSE(Joystick().DrewLastFrame());
    EXPECT_EQ(Player::Default->TargetVelocity(), (Vec2{}));
    Host().Script().PointerDown(GetEngine().FramesRun(), down);
    Host().Step(2);
    EXPECT_TRUE(Joystick().DrewLastFrame());
}

}  // namespace
}  // namespace Brackenholt::Testing
