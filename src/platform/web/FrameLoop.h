#pragma once
#include <functional>

namespace Brackenholt {

/// Whether the host calls each frame at the display's rate (the browser's animation frames):
/// the frame must then not wait for the target frame rate, and nothing in it may block.
#ifdef __EMSCRIPTEN__
constexpr bool kHostPacesFrames = true;
#else
constexpr bool kHostPacesFrames = false;
#endif

/// Calls `frame` once a frame until it returns false. On the desktop this is a plain loop that
/// then returns. In the browser each call is one animation-frame callback and this function
/// never returns: the caller's stack is unwound (its destructors may run), so everything the
/// frame touches must be owned by `frame` itself or live on the heap.
void RunFrameLoop(std::function<bool()> frame);

/// In the browser, a frame loop at rest runs on every `divider`-th animation frame (1: each);
/// call it from inside the loop. Elsewhere it does nothing: the desktop loop paces itself.
void SetFrameLoopDivider(int divider);

}  // namespace Brackenholt
