// Game controllers through the SDL source: buttons as keys, the left stick as a drag.
#include <SDL2/SDL.h>  // pushes controller events into SDL's queue, as a real pad would
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputSource.h"
#include "platform/input/StickDrag.h"

namespace Brackenholt {
namespace {

constexpr Vec2 kScreen{1000, 500};  // the source's pixels for events of no window

class GamepadTest : public ::testing::Test {
protected:
    void SetUp() override {
        mInput = Input::Install(mEngine, std::make_unique<SdlInputSource>(kScreen));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        mEvents = mInput->OnEvent().Subscribe([this](const InputEvent& e) { mSeen.push_back(e); });
    }
    void Button(Uint8 button, bool down) {
        SDL_Event e{};
        e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
        e.cbutton.which = 3;
        e.cbutton.button = button;
        SDL_PushEvent(&e);
    }
    void Axis(Uint8 axis, float value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.which = 3;
        e.caxis.axis = axis;
        e.caxis.value = static_cast<Sint16>(value * 32767);
        SDL_PushEvent(&e);
    }
    // The events of one frame.
    std::vector<InputEvent> Frame() {
        mSeen.clear();
        mEngine.RunFrame(1.0f / 60.0f);
        return mSeen;
    }

    Engine mEngine;
    Input* mInput = nullptr;
    ScopedSubscription mEvents;
    std::vector<InputEvent> mSeen;
};

TEST_F(GamepadTest, ButtonsArriveAsPadKeys) {
    struct Row {
        Uint8 Button;
        Key Expected;
    };
    const Row rows[] = {
        {SDL_CONTROLLER_BUTTON_A, Key::PadA},
        {SDL_CONTROLLER_BUTTON_B, Key::PadB},
        {SDL_CONTROLLER_BUTTON_START, Key::PadStart},
        {SDL_CONTROLLER_BUTTON_BACK, Key::PadBack},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, Key::PadUp},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Key::PadDown},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Key::PadLeft},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Key::PadRight},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(KeyName(row.Expected));
        Button(row.Button, true);
        Frame();
        EXPECT_TRUE(mInput->KeyPressed(row.Expected));
        Button(row.Button, false);
        Frame();
        EXPECT_TRUE(mInput->KeyReleased(row.Expected));
        EXPECT_FALSE(mInput->KeyHeld(row.Expected));
    }
    Button(SDL_CONTROLLER_BUTTON_GUIDE, true);  // the system's own button: not the game's
    EXPECT_TRUE(Frame().empty());

    SDL_Event back{};
    back.type = SDL_KEYDOWN;
    back.key.keysym.sym = SDLK_AC_BACK;
    SDL_PushEvent(&back);
    Frame();
    EXPECT_TRUE(mInput->KeyPressed(Key::Back));
}

TEST_F(GamepadTest, TheLeftStickDragsThePointerFromAVirtualTouchDownPoint) {
    const Vec2 anchor = StickDrag::AnchorFor(kScreen);
    const float reach = StickDrag::ReachPixels * kScreen.y / 1080.0f;

    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0.2f);  // inside the dead zone
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(mInput->PointerHeld());

    // Pressed at the anchor first, moved a frame later: the touch-down point stays put.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    std::vector<InputEvent> first = Frame();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].Kind, InputEvent::Type::PointerDown);
    EXPECT_TRUE(first[0].FromStick);
    EXPECT_EQ(first[0].Position, anchor);
    EXPECT_TRUE(mInput->PointerPressed());
    EXPECT_TRUE(mInput->PointerFromStick());
    std::vector<InputEvent> second = Frame();
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second[0].Kind, InputEvent::Type::PointerMove);
    EXPECT_NEAR(second[0].Position.x, anchor.x + reach, 0.01f);
    EXPECT_NEAR(second[0].Position.y, anchor.y, 0.01f);
    EXPECT_TRUE(Frame().empty());  // a stick held still sends nothing more
    EXPECT_TRUE(mInput->PointerHeld());

    // Downward on the stick is downward on the screen.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0.5f);
    std::vector<InputEvent> down = Frame();
    ASSERT_EQ(down.size(), 1u);
    EXPECT_NEAR(down[0].Position.x, anchor.x, 0.01f);
    EXPECT_NEAR(down[0].Position.y, anchor.y + reach * 0.5f, 0.5f);

    Axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
    std::vector<InputEvent> released = Frame();
    ASSERT_EQ(released.size(), 1u);
    EXPECT_EQ(released[0].Kind, InputEvent::Type::PointerUp);
    EXPECT_TRUE(mInput->PointerReleased());
    EXPECT_FALSE(mInput->PointerHeld());
}

TEST_F(GamepadTest, ATouchTakesThePointerFromTheStick) {
    Axis(SDL_CONTROLLER_AXIS_LEFTX, -1.0f);
    Frame();
    Frame();
    ASSERT_TRUE(mInput->PointerHeld());

    SDL_Event nudge{};  // a mouse resting on the desk is nudged: no pull on the stick's drag
    nudge.type = SDL_MOUSEMOTION;
    nudge.motion.x = 900;
    nudge.motion.y = 10;
    SDL_PushEvent(&nudge);
    EXPECT_TRUE(Frame().empty());

    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.touchId = 1;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.5f;
    SDL_PushEvent(&finger);
    // The stick lets go this frame, the touch presses the next: never both in one frame.
    std::vector<InputEvent> handover = Frame();
    ASSERT_EQ(handover.size(), 1u);
    EXPECT_EQ(handover[0].Kind, InputEvent::Type::PointerUp);
    EXPECT_TRUE(handover[0].FromStick);
    std::vector<InputEvent> touch = Frame();
    ASSERT_EQ(touch.size(), 1u);
    EXPECT_EQ(touch[0].Kind, InputEvent::Type::PointerDown);
    EXPECT_FALSE(touch[0].FromStick);
    EXPECT_EQ(touch[0].Position, (Vec2{500, 250}));
    EXPECT_TRUE(mInput->PointerPressed());
    EXPECT_FALSE(mInput->PointerFromStick());

    // While the finger is down the stick, still tilted, does nothing.
    Axis(SDL_CONTROLLER_AXIS_LEFTX, 1.0f);
    EXPECT_TRUE(Frame().empty());
}

}  // namespace
}  // namespace Brackenholt
