#pragma once
#include <string>

namespace Brackenholt {

class Engine;
class Input;
class ScriptedInput;
class UiSystem;
class PhysicsWorld;
class Renderer;
class DebugGui;
class SoundPlayer;
class RecordingAudio;
class KeyValueStore;
class SpriteLibrary;
class PanelManager;
class Haptics;
class ScreenWake;

/// How the engine's backends are chosen.
struct PlatformOptions {
    /// No window and no sound device: null renderer (or an offscreen one for screenshots),
    /// scripted input, a sound recorder.
    bool Headless = false;
    /// Headless runs that write screenshots draw offscreen with the real drawing code.
    bool OffscreenPixels = false;
    int Width = 1280;
    int Height = 720;
    /// Where the save file lives; empty: an in-memory store (tests).
    std::string DataDir;
    bool MemoryStore = false;
    /// Sprite sheets read once and shared by the engines of one process (RendererSettings).
    const SpriteLibrary* SharedSprites = nullptr;
};

/// The services installed, for whoever drives or inspects them.
struct PlatformServices {
    Input* InputService = nullptr;
    ScriptedInput* Script = nullptr;  // headless only
    UiSystem* Ui = nullptr;
    PhysicsWorld* Physics = nullptr;
    Renderer* Render = nullptr;
    DebugGui* Gui = nullptr;
    SoundPlayer* Sound = nullptr;
    RecordingAudio* SoundLog = nullptr;  // headless only
    KeyValueStore* Store = nullptr;
    PanelManager* Panels = nullptr;
    Haptics* Feel = nullptr;
    ScreenWake* Wake = nullptr;
};

/// Adds every backend the game relies on to the engine: input, UI routing, physics, rendering,
/// debug GUI, sound, store, panels, vibration, the screen's wake lock (each runs at its
/// ServiceOrder slot). Returns false with `error` (and
/// `badContent` when the sprite sheets are at fault) when the run cannot start.
bool InstallPlatform(Engine& engine, const PlatformOptions& options, PlatformServices& out, std::string& error,
                     bool& badContent);

}  // namespace Brackenholt
