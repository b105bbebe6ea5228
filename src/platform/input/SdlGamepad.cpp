/*
 * Translates SDL controller events into key events and stick positions. Handle opens and closes
 * controllers as they come and go, sends buttons out at once and only stores the left stick's axes
 * in mStick; the drag itself is produced later by EndPoll. One controller at a time owns the
 * stick, and its instance id is in mStickOwner.
 */
#include "platform/input/SdlGamepad.h"

#include <SDL.h>

#include <algorithm>

namespace Brackenholt {

namespace {

Key KeyOfButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return Key::PadA;
        case SDL_CONTROLLER_BUTTON_B: return Key::PadB;
        case SDL_CONTROLLER_BUTTON_X: return Key::PadX;
        case SDL_CONTROLLER_BUTTON_Y: return Key::PadY;
        case SDL_CONTROLLER_BUTTON_START: return Key::PadStart;
        case SDL_CONTROLLER_BUTTON_BACK: return Key::PadBack;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return Key::PadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return Key::PadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return Key::PadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return Key::PadRight;
        default: return Key::Unknown;
    }
}

// The raw range is not symmetric: -32768 divided by 32767 falls just below -1, hence the clamp.
float AxisValue(Sint16 raw) { return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f); }

}  // namespace

// If the subsystem does not start, mStarted stays false and Open does nothing.
SdlGamepad::SdlGamepad() { mStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0; }

SdlGamepad::~SdlGamepad() {
    // Controllers are closed before their subsystem is shut down.
    for (void* c : mControllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    if (mStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepad::Open(int deviceIndex) {
    if (!mStarted || !SDL_IsGameController(deviceIndex)) return;
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    // A device that is already open is skipped, so mControllers holds one handle for each instance
    // and the destructor closes each once.
    for (void* c : mControllers)
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(c))) == id) return;
    if (SDL_GameController* c = SDL_GameControllerOpen(deviceIndex)) mControllers.push_back(c);
}

void SdlGamepad::Close(std::int32_t instanceId, std::vector<InputEvent>& out) {
    auto it = std::find_if(mControllers.begin(), mControllers.end(), [instanceId](void* c) {
        return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(static_cast<SDL_GameController*>(c))) == instanceId;
    });
    if (it != mControllers.end()) {
        SDL_GameControllerClose(static_cast<SDL_GameController*>(*it));
        mControllers.erase(it);
    }
    // A controller pulled out mid-drag must not leave the hero walking.
    if (instanceId == mStickOwner) {
        mStick.SetAxes({});
        mStick.Release(out);
        mStickOwner = -1;
    }
}

bool SdlGamepad::Handle(const SDL_Event& e, std::vector<InputEvent>& out) {
    switch (e.type) {
        // SDL puts a device index into "which" when a controller is added, but an instance id when
        // it is removed, so Open and Close take different numbers.
        case SDL_CONTROLLERDEVICEADDED: Open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: Close(e.cdevice.which, out); return true;
        case SDL_CONTROLLERAXISMOTION: {
            // The right stick and the triggers are accepted but have no effect.
            if (e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTX && e.caxis.axis != SDL_CONTROLLER_AXIS_LEFTY) return true;
            if (e.caxis.which != mStickOwner) {
                mStickOwner = e.caxis.which;
                // The old owner's axes are cleared, or its last y would mix with the new owner's
                // x.
                mStick.SetAxes({});
            }
            // An event carries a single axis, so the other one keeps its last value.
            Vec2 axes = mStick.Axes();
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) axes.x = AxisValue(e.caxis.value);
            else axes.y = AxisValue(e.caxis.value);
            mStick.SetAxes(axes);
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            Key key = KeyOfButton(e.cbutton.button);
            // Buttons without a Pad key are consumed without sending anything.
            if (key != Key::Unknown)
                out.push_back(InputEvent::OfKey(
                    e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, key));
            return true;
        }
        default: return false;
    }
}

}  // namespace Brackenholt
