#pragma once

namespace Brackenholt {

struct WindowSize {
    int Width = 0;
    int Height = 0;
};

/// The most back-buffer pixels per CSS pixel in the browser (the page's script caps SDL's view
/// of the device pixel ratio at the same value).
constexpr float kMaxPixelRatio = 2.0f;

/// The size to open the window with: in the browser the page's size in CSS pixels
/// (window.innerWidth × innerHeight), elsewhere `desktop`. The window must be opened with
/// SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE so that it follows the page.
WindowSize StartWindowSize(WindowSize desktop);

/// The ratio of back-buffer pixels to CSS pixels the browser build uses now (1 elsewhere).
float BackBufferPixelRatio();

/// The page's safe-area insets (notch, rounded corners, system bars) in back-buffer pixels;
/// all 0 outside the browser and on screens without them.
void PageSafeArea(float& left, float& top, float& right, float& bottom);

}  // namespace Brackenholt
