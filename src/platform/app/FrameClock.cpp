/*
 * Times frames on a steady clock with two separate marks: BeginFrame sets the one that elapsed
 * time and pacing use, while NextDeltaTime keeps its own for the step between frames.
 * WaitForFrameRate therefore relies on BeginFrame having been called in the same frame.
 */
#include "platform/app/FrameClock.h"

#include <SDL.h>

#include <algorithm>

namespace Brackenholt {

namespace {
constexpr float kLongestFrame = 0.1f;
}

float FrameClock::NextDeltaTime(float first) {
    Clock::time_point now = Clock::now();
    float dt = first;
    if (mStarted) dt = std::min(static_cast<float>(std::chrono::duration<double>(now - mLastBegin).count()), kLongestFrame);
    mStarted = true;
    mLastBegin = now;
    return dt;
}

double FrameClock::MillisecondsSinceBegin() const {
    return std::chrono::duration<double, std::milli>(Clock::now() - mBegin).count();
}

void FrameClock::WaitForFrameRate(int fps) const {
    if (fps <= 0) return;
    double budget = 1000.0 / fps;
    double took = MillisecondsSinceBegin();
    // At 60 fps the budget is 16.67 ms: after 5 ms of work this sleeps 10 ms and the loop below
    // spins away the rest.
    if (took + 1.0 < budget) SDL_Delay(static_cast<Uint32>(budget - took - 1.0));
    while (MillisecondsSinceBegin() < budget) {
    }
}

}  // namespace Brackenholt
