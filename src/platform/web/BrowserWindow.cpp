/*
 * Supplies the window's starting size and the current pixel ratio, taken from the page in the
 * browser build and from plain fallbacks elsewhere.
 */
#include "platform/web/BrowserWindow.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

extern "C" {
int brackenholt_window_css_width();
int brackenholt_window_css_height();
}
#endif

namespace Brackenholt {

#ifdef __EMSCRIPTEN__
WindowSize StartWindowSize(WindowSize desktop) {
    WindowSize size{brackenholt_window_css_width(), brackenholt_window_css_height()};
    // One bad side rejects both, so 800 by 0 gives the desktop size and not a mixture.
    if (size.Width <= 0 || size.Height <= 0) return desktop;
    return size;
}

float BackBufferPixelRatio() { return static_cast<float>(emscripten_get_device_pixel_ratio()); }
#else
WindowSize StartWindowSize(WindowSize desktop) { return desktop; }

float BackBufferPixelRatio() { return 1.0f; }
#endif

}  // namespace Brackenholt
