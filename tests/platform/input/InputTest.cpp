/*
 * Feeds input to the engine from two sources, a script keyed by frame number and SDL's own event
 * queue, and checks what a game would read from Input after each frame. Both fixtures install
 * their source first, then queue events and call RunFrame, so an event shows in the frame that
 * runs after it was queued or that the script names. Read gathers the pointer queries into one
 * PointerFrame, so a single comparison covers press, release, hold and position. Press and release
 * last one frame while hold and position carry on, which is why the tests read after each frame
 * and not once at the end.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>  // pushes events into SDL's queue, as a real device would

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/input/SdlInputSource.h"

namespace Brackenholt {
namespace {

// What the pointer did in one frame: pressed, released, held, and where it is.
struct PointerFrame {
    bool Pressed, Released, Held;
    Vec2 Position;
    bool operator==(const PointerFrame&) const = default;
};

// gtest finds this by the type's namespace and uses it in failure messages. The flags print as
// digits: {101 10,20} is pressed, not released, held, at 10,20.
std::ostream& operator<<(std::ostream& os, const PointerFrame& f) {
    return os << "{" << f.Pressed << f.Released << f.Held << " " << f.Position.x << "," << f.Position.y << "}";
}

PointerFrame Read(const Input& in) {
    return PointerFrame{in.PointerPressed(), in.PointerReleased(), in.PointerHeld(), in.PointerPosition()};
}

class ScriptedInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto script = std::make_unique<ScriptedInput>();
        // Taken before the move, which leaves script null; the tests go on adding events through
        // this pointer after the install.
        mScript = script.get();
        mInput = Input::Install(mEngine, std::move(script));
    }
    void Frame() { mEngine.RunFrame(1.0f / 60.0f); }

    Engine mEngine;
    ScriptedInput* mScript = nullptr;
    Input* mInput = nullptr;
};

TEST_F(ScriptedInputTest, PointerPressHoldAndReleaseByFrame) {
    // Frames count from 0 and nothing is scripted for frame 0, so the first expected row is idle
    // and the press at frame 1 is the second row.
    mScript->PointerDown(1, Vec2{10, 20}).PointerMove(2, Vec2{30, 40}).PointerUp(3, Vec2{35, 45});
    mScript->Tap(5, Vec2{1, 2});
    mScript->PointerDown(7, Vec2{5, 5}).PointerUp(7, Vec2{6, 6});  // down and up within one frame
    std::vector<PointerFrame> seen;
    // Eight frames run as 0 to 7, just enough to reach the last scripted event, so nothing may be
    // left pending.
    for (int i = 0; i < 8; ++i) {
        Frame();
        seen.push_back(Read(*mInput));
    }
    // The fifth row keeps 35,45 after the release, since the position outlives the press. The
    // sixth and seventh are the Tap: down at frame 5, up at frame 6. The last row has both edges
    // set but no hold, at the point of the release.
    const std::vector<PointerFrame> expected = {
        {false, false, false, {0, 0}},  {true, false, true, {10, 20}},   {false, false, true, {30, 40}},
        {false, true, false, {35, 45}}, {false, false, false, {35, 45}}, {true, false, true, {1, 2}},
        {false, true, false, {1, 2}},   {true, true, false, {6, 6}},
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(mScript->Pending(), 0u);
}

TEST_F(ScriptedInputTest, KeysRightButtonWheelAndQuit) {
    mScript->KeyDown(0, Key::L).KeyUp(2, Key::L).RightClick(1, Vec2{3, 3}).Wheel(1, 1.5f).Wheel(1, -0.5f).Quit(3);
    Frame();
    EXPECT_TRUE(mInput->KeyPressed(Key::L));
    EXPECT_TRUE(mInput->KeyHeld(Key::L));
    EXPECT_FALSE(mInput->KeyPressed(Key::Escape));
    Frame();
    EXPECT_FALSE(mInput->KeyPressed(Key::L));
    EXPECT_TRUE(mInput->KeyHeld(Key::L));
    EXPECT_TRUE(mInput->RightPressed());
    // Wheel turns of one frame add up: 1.5 - 0.5 = 1. The next frame starts again from 0.
    EXPECT_FLOAT_EQ(mInput->WheelDelta(), 1.0f);
    Frame();
    EXPECT_TRUE(mInput->KeyReleased(Key::L));
    EXPECT_FALSE(mInput->KeyHeld(Key::L));
    EXPECT_FALSE(mInput->RightPressed());
    EXPECT_FALSE(mInput->RightHeld());
    EXPECT_FLOAT_EQ(mInput->WheelDelta(), 0);
    EXPECT_FALSE(mEngine.QuitRequested());
    Frame();
    EXPECT_TRUE(mEngine.QuitRequested());
}

TEST_F(ScriptedInputTest, EveryAppliedEventCanBeObservedInOrder) {
    std::vector<InputEvent::Type> kinds;
    auto s = mInput->OnEvent().Subscribe([&](const InputEvent& e) { kinds.push_back(e.Kind); });
    mScript->KeyTap(0, Key::Space).Drag(0, Vec2{0, 0}, Vec2{30, 0}, 3);
    for (int i = 0; i < 4; ++i) Frame();
    using T = InputEvent::Type;
    // Events come by frame, not by call: KeyTap was scripted whole before Drag, yet its KeyUp
    // follows the drag's PointerDown. The drag's 3 steps give three moves before the release.
    EXPECT_EQ(kinds, (std::vector<T>{T::KeyDown, T::PointerDown, T::KeyUp, T::PointerMove, T::PointerMove,
                                     T::PointerMove, T::PointerUp}));
    // The handler writes to the local kinds, and the fixture's Input outlives this body, so the
    // subscription ends here.
    s.Cancel();
}

TEST(KeyNames, RoundTrip) {
    // Walks every value below Count, so a new key whose name is missing or shared with another key
    // fails here.
    for (int k = 0; k < static_cast<int>(Key::Count); ++k)
        EXPECT_EQ(KeyFromName(KeyName(static_cast<Key>(k))), static_cast<Key>(k));
    EXPECT_EQ(KeyOfLetter('l'), Key::L);
    EXPECT_STREQ(KeyName(Key::F11), "F11");
}

// SDL's event queue works without a display; events pushed into it reach the SDL source.
class SdlInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto source = std::make_unique<SdlInputSource>(Vec2{1000, 500});
        mInput = Input::Install(mEngine, std::move(source));
        // SDL has one queue for the whole process: events left by an earlier test, or queued
        // during the install, would otherwise show up in this test's first frame.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // Takes x and y as SDL reports touches, as fractions of the screen: on 1000 by 500, (0.5,
    // 0.25) is pixel 500,125.
    void Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = touch;
        e.tfinger.fingerId = finger;
        e.tfinger.x = x;
        e.tfinger.y = y;
        SDL_PushEvent(&e);
    }
    void Mouse(Uint32 type, Uint32 which, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
        SDL_Event e{};
        e.type = type;
        // SDL_Event is a union whose motion and button members are laid out differently, so the
        // fields must be set through the one that matches the type.
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = button;
            e.button.x = x;
            e.button.y = y;
        }
        SDL_PushEvent(&e);
    }
    PointerFrame Frame() {
        mEngine.RunFrame(1.0f / 60.0f);
        return Read(*mInput);
    }

    Engine mEngine;
    Input* mInput = nullptr;
};

TEST_F(SdlInputTest, ATouchThatSdlAlsoReportsAsAMouseCountsOnce) {
    std::vector<InputEvent::Type> kinds;
    auto s = mInput->OnEvent().Subscribe([&](const InputEvent& e) { kinds.push_back(e.Kind); });
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    // The mouse copy is given another place than the finger's 500,125, so the position read back
    // shows which of the two was used.
    Mouse(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 480, 120);
    EXPECT_EQ(Frame(), (PointerFrame{true, false, true, {500, 125}}));
    Finger(SDL_FINGERMOTION, 7, 0.6f, 0.5f);
    Mouse(SDL_MOUSEMOTION, SDL_TOUCH_MOUSEID, 1, 1);
    EXPECT_EQ(Frame(), (PointerFrame{false, false, true, {600, 250}}));
    Finger(SDL_FINGERUP, 7, 0.6f, 0.5f);
    Mouse(SDL_MOUSEBUTTONUP, SDL_TOUCH_MOUSEID, 1, 1);
    EXPECT_EQ(Frame(), (PointerFrame{false, true, false, {600, 250}}));
    using T = InputEvent::Type;
    EXPECT_EQ(kinds, (std::vector<T>{T::PointerDown, T::PointerMove, T::PointerUp}));
    s.Cancel();
}

TEST_F(SdlInputTest, AMouseClickWithTheTouchSdlMadeOfItCountsOnce) {
    // With mouse-touch events on, a click comes as a button and as a touch of the mouse's touch id.
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 100, 200);
    // The same pixel as the click: 0.1 * 1000 = 100 and 0.4 * 500 = 200.
    Finger(SDL_FINGERDOWN, 0, 0.1f, 0.4f, SDL_MOUSE_TOUCHID);
    EXPECT_EQ(Frame(), (PointerFrame{true, false, true, {100, 200}}));
    Finger(SDL_FINGERUP, 0, 0.1f, 0.4f, SDL_MOUSE_TOUCHID);
    Mouse(SDL_MOUSEBUTTONUP, 0, 100, 200);
    EXPECT_EQ(Frame(), (PointerFrame{false, true, false, {100, 200}}));
}

TEST_F(SdlInputTest, OnlyTheFirstFingerIsThePointer) {
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);
    Finger(SDL_FINGERDOWN, 2, 0.9f, 0.9f);
    EXPECT_EQ(Frame(), (PointerFrame{true, false, true, {100, 50}}));
    // The second finger moves and lifts while the first stays down: neither may shift the pointer
    // or release it.
    Finger(SDL_FINGERMOTION, 2, 0.8f, 0.8f);
    Finger(SDL_FINGERUP, 2, 0.8f, 0.8f);
    EXPECT_EQ(Frame(), (PointerFrame{false, false, true, {100, 50}}));
    Finger(SDL_FINGERDOWN, 1, 0.1f, 0.1f);  // already down: no second press
    // The finger lifts away from where it pressed with no motion event between, so the release
    // itself must carry the position to 200,100.
    Finger(SDL_FINGERUP, 1, 0.2f, 0.2f);
    EXPECT_EQ(Frame(), (PointerFrame{false, true, false, {200, 100}}));
}

TEST_F(SdlInputTest, KeysRightButtonAndWindowClose) {
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.keysym.sym = SDLK_l;
    SDL_PushEvent(&key);
    key.key.repeat = 1;  // auto-repeat is not a new press
    SDL_PushEvent(&key);
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 5, 5, SDL_BUTTON_RIGHT);
    Frame();
    EXPECT_TRUE(mInput->KeyPressed(Key::L));
    EXPECT_TRUE(mInput->RightPressed());
    EXPECT_FALSE(mInput->PointerHeld());
    // The event still has repeat set, and no key-up was sent: the key stays held without a new
    // press.
    SDL_PushEvent(&key);
    Frame();
    EXPECT_FALSE(mInput->KeyPressed(Key::L));
    EXPECT_TRUE(mInput->KeyHeld(Key::L));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    Frame();
    EXPECT_TRUE(mEngine.QuitRequested());
}

}  // namespace
}  // namespace Brackenholt

namespace Brackenholt {
namespace {

TEST_F(SdlInputTest, TheWindowLosingItsFocusOrBeingMinimisedOrHiddenIsLeavingTheGame) {
    struct Row {
        Uint8 WindowEvent;
        bool Leaves;
    };
    const Row rows[] = {{SDL_WINDOWEVENT_FOCUS_LOST, true}, {SDL_WINDOWEVENT_MINIMIZED, true},
                        {SDL_WINDOWEVENT_HIDDEN, true},     {SDL_WINDOWEVENT_FOCUS_GAINED, false},
                        {SDL_WINDOWEVENT_SHOWN, false},     {SDL_WINDOWEVENT_RESIZED, false}};
    for (const Row& row : rows) {
        // Cast because a Uint8 would be printed as a character.
        SCOPED_TRACE(static_cast<int>(row.WindowEvent));
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = row.WindowEvent;
        SDL_PushEvent(&e);
        Frame();
        EXPECT_EQ(mInput->LeftThisFrame(), row.Leaves);
        // A frame with nothing queued: the flag must drop by itself, and the next row starts with
        // it down.
        Frame();
        EXPECT_FALSE(mInput->LeftThisFrame()) << "for one frame only";
    }
}

}  // namespace
}  // namespace Brackenholt
