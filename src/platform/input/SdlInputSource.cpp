/*
 * Drains SDL's event queue once per poll and turns it into the engine's input events, with one
 * pointer shared by the first finger and the left mouse button. Press and Release merge these two
 * sources through mFinger and mMouse: the first to go down presses, the last to come up releases,
 * and changes in between are sent as moves. A controller's stick can hold the same pointer, so a
 * press ends the stick's drag first and waits for the next poll. The stick itself is updated once
 * the queue is empty.
 */
#include "platform/input/SdlInputSource.h"

#include <SDL.h>

#include "platform/input/SdlGamepad.h"

namespace Brackenholt {

namespace {

// Letters, digits and function keys map by offset, so Key must list each range without gaps and in
// SDL's order: SDLK_c is 2 past SDLK_a and becomes Key::A + 2. Keys outside the ranges and the
// switch give Unknown, which Poll drops.
Key KeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<Key>(static_cast<int>(Key::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_ESCAPE: return Key::Escape;
        case SDLK_AC_BACK: return Key::Back;
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return Key::Enter;
        case SDLK_SPACE: return Key::Space;
        case SDLK_TAB: return Key::Tab;
        case SDLK_BACKSPACE: return Key::Backspace;
        case SDLK_DELETE: return Key::Delete;
        case SDLK_LEFT: return Key::Left;
        case SDLK_RIGHT: return Key::Right;
        case SDLK_UP: return Key::Up;
        case SDLK_DOWN: return Key::Down;
        case SDLK_LSHIFT: return Key::LeftShift;
        case SDLK_RSHIFT: return Key::RightShift;
        case SDLK_LCTRL: return Key::LeftControl;
        case SDLK_RCTRL: return Key::RightControl;
        case SDLK_LALT: return Key::LeftAlt;
        case SDLK_RALT: return Key::RightAlt;
        default: return Key::Unknown;
    }
}

// Output pixels of the window, or the fallback for events that name no window.
Vec2 PixelsOf(Uint32 windowId, Vec2 fallback) {
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) return fallback;
    // A window without a renderer is asked for its own size in pixels.
    int pw = 0, ph = 0;
    if (SDL_Renderer* r = SDL_GetRenderer(w)) SDL_GetRendererOutputSize(r, &pw, &ph);
    else SDL_GetWindowSizeInPixels(w, &pw, &ph);
    return Vec2{static_cast<float>(pw), static_cast<float>(ph)};
}

// Mouse coordinates are in window points; the screen is in pixels (they differ on high-DPI screens).
Vec2 MouseToPixels(Uint32 windowId, int x, int y, Vec2 fallback) {
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) return Vec2{static_cast<float>(x), static_cast<float>(y)};
    int ww = 0, wh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    Vec2 px = PixelsOf(windowId, fallback);
    // A window 960 points wide with 1920 pixels of output gives a factor of 2, so x = 100 becomes
    // 200. A window size of zero keeps the factor at 1 instead of dividing by zero.
    float sx = ww > 0 ? px.x / static_cast<float>(ww) : 1, sy = wh > 0 ? px.y / static_cast<float>(wh) : 1;
    return Vec2{static_cast<float>(x) * sx, static_cast<float>(y) * sy};
}

// Controller events name no window: the one with the keyboard (or the mouse) is the screen.
Vec2 FocusedPixels(Vec2 fallback) {
    SDL_Window* w = SDL_GetKeyboardFocus();
    if (!w) w = SDL_GetMouseFocus();
    return w ? PixelsOf(SDL_GetWindowID(w), fallback) : fallback;
}

}  // namespace

SdlInputSource::SdlInputSource(Vec2 fallbackPixels) : mFallbackPixels(fallbackPixels) {
    // Mouse clicks also arrive as touches, so xdotool under Xvfb drives the touch path.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
    // SDL counts these calls, so the destructor gives back only a start that succeeded.
    mStarted = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    mGamepad = std::make_unique<SdlGamepad>();
}

SdlInputSource::~SdlInputSource() {
    mGamepad.reset();
    if (mStarted) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void SdlInputSource::Press(bool& source, Vec2 position, std::vector<InputEvent>& out) {
    if (!mFinger && !mMouse && mGamepad->StickDragging()) {
        // The stick lets go this frame and the touch presses the next: a release and a press
        // in one frame would lose the touch-down point of the new drag.
        mGamepad->YieldPointer(out);
        // Marked as held although no press is sent yet: this keeps the stick from pressing again
        // in this poll, and a second source arriving now counts as a move.
        source = true;
        mPressDeferred = true;
        mDeferredAt = position;
        return;
    }
    // Read before `source` is set, since `source` is a reference to mFinger or mMouse. With one
    // already down, the second press becomes a move.
    bool wasDown = mFinger || mMouse;
    source = true;
    out.push_back(
        InputEvent::Pointer(wasDown ? InputEvent::Type::PointerMove : InputEvent::Type::PointerDown, position));
}

void SdlInputSource::Release(bool& source, Vec2 position, std::vector<InputEvent>& out) {
    if (!source) return;
    // Cleared first, so that the next line sees only the other source: with finger and mouse both
    // held, the first release is a move and the second the PointerUp.
    source = false;
    bool stillDown = mFinger || mMouse;
    out.push_back(
        InputEvent::Pointer(stillDown ? InputEvent::Type::PointerMove : InputEvent::Type::PointerUp, position));
}

void SdlInputSource::Poll(std::uint64_t, std::vector<InputEvent>& out) {
    // The press held back by the last poll goes out before this poll's events, one frame after the
    // stick's release.
    if (mPressDeferred) {
        mPressDeferred = false;
        if (mFinger || mMouse) out.push_back(InputEvent::Pointer(InputEvent::Type::PointerDown, mDeferredAt));
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                Vec2 px = PixelsOf(e.tfinger.windowID, mFallbackPixels);
                // SDL gives finger positions as fractions of the window: 0.5 across 1920 pixels is
                // 960.
                Vec2 pos{e.tfinger.x * px.x, e.tfinger.y * px.y};
                // Both the touch device and the finger must match. Other fingers are ignored, and
                // one already down does not take over when the first lifts.
                bool primary = mFinger && e.tfinger.touchId == mFingerTouch && e.tfinger.fingerId == mFingerId;
                if (e.type == SDL_FINGERDOWN && !mFinger) {
                    mFingerTouch = e.tfinger.touchId;
                    mFingerId = e.tfinger.fingerId;
                    Press(mFinger, pos, out);
                } else if (e.type == SDL_FINGERMOTION && primary) {
                    // The held-back press follows the finger and lands at its latest position.
                    if (mPressDeferred) mDeferredAt = pos;
                    out.push_back(InputEvent::Pointer(InputEvent::Type::PointerMove, pos));
                } else if (e.type == SDL_FINGERUP && primary) {
                    Release(mFinger, pos, out);
                }
                break;
            }
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                if (e.button.which == SDL_TOUCH_MOUSEID) break;  // SDL's copy of a touch
                Vec2 pos = MouseToPixels(e.button.windowID, e.button.x, e.button.y, mFallbackPixels);
                bool down = e.type == SDL_MOUSEBUTTONDOWN;
                if (e.button.button == SDL_BUTTON_LEFT) {
                    if (down) Press(mMouse, pos, out);
                    else Release(mMouse, pos, out);
                } else if (e.button.button == SDL_BUTTON_RIGHT) {
                    out.push_back(
                        InputEvent::Pointer(down ? InputEvent::Type::RightDown : InputEvent::Type::RightUp, pos));
                }
                break;
            }
            case SDL_MOUSEMOTION:
                // A resting mouse nudged while the stick steers must not drag the pointer away.
                if (e.motion.which == SDL_TOUCH_MOUSEID || mGamepad->StickDragging()) break;
                out.push_back(
                    InputEvent::Pointer(InputEvent::Type::PointerMove,
                                        MouseToPixels(e.motion.windowID, e.motion.x, e.motion.y, mFallbackPixels)));
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                InputEvent w;
                w.Kind = InputEvent::Type::Wheel;
                // A flipped wheel reports reversed values, so the sign is turned back: 1.5 becomes
                // -1.5.
                w.Wheel = e.wheel.preciseY * (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f);
                out.push_back(w);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // A held key gives one KeyDown, without the system's repeats.
                if (e.key.repeat) break;
                Key k = KeyOf(e.key.keysym.sym);
                if (k == Key::Unknown) break;
                out.push_back(
                    InputEvent::OfKey(e.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, k));
                break;
            }
            case SDL_WINDOWEVENT:
                // A hidden page runs no frames: this arrives with the first one back.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_MINIMIZED ||
                    e.window.event == SDL_WINDOWEVENT_HIDDEN) {
                    InputEvent left;
                    left.Kind = InputEvent::Type::Left;
                    out.push_back(left);
                }
                break;
            case SDL_QUIT: {
                InputEvent q;
                q.Kind = InputEvent::Type::Quit;
                out.push_back(q);
                break;
            }
            default: mGamepad->Handle(e, out); break;
        }
    }
    // Comes after the loop so that the stick sees this frame's final finger and mouse state; a
    // held-back press counts as busy too.
    mGamepad->EndPoll(FocusedPixels(mFallbackPixels), mFinger || mMouse, out);
}

}  // namespace Brackenholt
