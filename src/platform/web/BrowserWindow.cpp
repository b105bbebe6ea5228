/*
 * Reads the page's CSS size, pixel ratio and safe-area insets through Emscripten and functions
 * declared for the page to supply; other builds get neutral answers.
 */
#include "platform/web/BrowserWindow.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>

extern "C" {
int brackenholt_window_css_width();
int brackenholt_window_css_height();
double brackenholt_safe_area_inset(int edge);
}
#endif

namespace Brackenholt {

#ifdef __EMSCRIPTEN__
WindowSize StartWindowSize(WindowSize desktop) {
    WindowSize size{brackenholt_window_css_width(), brackenholt_window_css_height()};
    // One missing dimension discards both: 800 by 0 opens at the desktop size.
    if (size.Width <= 0 || size.Height <= 0) return desktop;
    return size;
}

float BackBufferPixelRatio() { return static_cast<float>(emscripten_get_device_pixel_ratio()); }

void PageSafeArea(float& left, float& top, float& right, float& bottom) {
    const float ratio = BackBufferPixelRatio();
    // The order must match the edge index, 0 to 3. An inset of 20 at ratio 2 becomes 40.
    float* edges[] = {&left, &top, &right, &bottom};
    for (int i = 0; i < 4; ++i) *edges[i] = static_cast<float>(brackenholt_safe_area_inset(i)) * ratio;
}
#else
WindowSize StartWindowSize(WindowSize desktop) { return desktop; }

float BackBufferPixelRatio() { return 1.0f; }

void PageSafeArea(float& left, float& top, float& right, float& bottom) { left = top = right = bottom = 0; }
#endif

}  // namespace Brackenholt
