#include "platform/web/FrameLoop.h"

#include <memory>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Brackenholt {

#ifdef __EMSCRIPTEN__
namespace {

struct LoopState {
    std::function<bool()> Frame;
    bool Stopped = false;
};

void RunOneFrame(void* state) {
    auto* loop = static_cast<LoopState*>(state);
    if (loop->Stopped) return;
    // The function object may not be destroyed while it runs, so it stays alive when it stops.
    if (!loop->Frame()) {
        loop->Stopped = true;
        emscripten_cancel_main_loop();
    }
}

}  // namespace

void RunFrameLoop(std::function<bool()> frame) {
    // Owned by the browser's loop from here on: main's stack does not survive the unwinding.
    auto* loop = new LoopState{std::move(frame)};
    emscripten_set_main_loop_arg(&RunOneFrame, loop, 0, 1);
}

void SetFrameLoopDivider(int divider) {
    static int current = 1;
    if (divider < 1 || divider == current) return;
    current = divider;
    emscripten_set_main_loop_timing(EM_TIMING_RAF, divider);
}
#else
void RunFrameLoop(std::function<bool()> frame) {
    while (frame()) {
    }
}

void SetFrameLoopDivider(int) {}
#endif

}  // namespace Brackenholt
