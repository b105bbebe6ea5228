#pragma once

namespace Brackenholt {

/// Where each service's hooks run within every stage of a frame (and at shutdown): lower
/// first, equal slots in the order added; services are destroyed in the reverse order. Every
/// service class names its slot here (`static constexpr int Order = ServiceOrder::...`), so
/// this table is the one place the order is written. FrameOrderTest pins the lists each stage
/// of the game's frame runs.
namespace ServiceOrder {
// Input: the devices (or the script) are read first; the built-in player then adds its
// touches to the same frame, before anything reads the pointer.
inline constexpr int Input = 100;
inline constexpr int BuiltInPlayer = 110;
// Input: canvases are laid out and take the pointer before the game sees it; the pad's focus
// moves over what the UI laid out. LateFrame: layout again, before visibility is judged.
inline constexpr int Ui = 200;
inline constexpr int UiFocus = 210;
inline constexpr int Physics = 300;
// LateFrame: visibility notices. Render: the world, the passes, present; the debug GUI runs
// on its own after it only where there is no renderer to draw it as a pass.
inline constexpr int Renderer = 400;
inline constexpr int DebugGui = 410;
inline constexpr int Sound = 500;
inline constexpr int Store = 600;
// Says what the store had to tell the player (a save in use, a file set aside) over the frame.
inline constexpr int StoreNotice = 610;
inline constexpr int Panels = 700;
// The phone's manners: vibration, the screen kept awake during a run, and whether the game
// stands still so that the loop may slow down.
inline constexpr int Haptics = 710;
inline constexpr int ScreenWake = 720;
inline constexpr int RestHint = 730;
// Input: counts the frame's time after the input it records was applied.
inline constexpr int Recorder = 800;
inline constexpr int RunFingerprint = 810;
// The game's services. LateFrame: the run's watchers and the screenshot events read what
// the renderer just judged visible. Input: the options' keys and the joystick's anchor see
// whether the UI took the pointer.
inline constexpr int RunTracker = 900;
// LateFrame: the run in progress is saved after the watchers have seen the frame.
inline constexpr int RunKeeper = 910;
inline constexpr int Localization = 1000;
inline constexpr int Options = 1010;
inline constexpr int TouchJoystick = 1020;
inline constexpr int RunCues = 1030;
inline constexpr int ScreenshotEvents = 1100;
// Only holds the questions the executable adds for the browser tests; it runs in no stage.
inline constexpr int TestQueries = 1200;
}  // namespace ServiceOrder

}  // namespace Brackenholt
