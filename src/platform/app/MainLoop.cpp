/*
 * Drives the engine frame by frame until it wants to quit or the optional stop callback returns
 * true, both asked before each frame. A pass picks the time step, runs the frame, reports its cost
 * and then, in a real run with a positive target rate, waits out what is left of the frame's
 * budget.
 */
#include "platform/app/MainLoop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>

#include "platform/core/Engine.h"

namespace Brackenholt {

namespace {

using Clock = std::chrono::steady_clock;

// A frame longer than this (a debugger stop, a dragged window) is taken as this long, so
// the game does not leap ahead.
constexpr float kLongestFrame = 0.1f;

double MillisecondsSince(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

}  // namespace

void RunMainLoop(Engine& engine, const MainLoopSettings& settings, const std::function<bool()>& stop,
                 const std::function<void(double)>& frameDone) {
    Clock::time_point last = Clock::now();
    while (!engine.QuitRequested() && !(stop && stop())) {
        Clock::time_point begin = Clock::now();
        float dt = settings.FixedDeltaTime;
        if (!settings.Headless) {
            dt = std::min(static_cast<float>(std::chrono::duration<double>(begin - last).count()), kLongestFrame);
            // Before the first frame `last` only marks the entry to this function, so the measured
            // step would be close to zero; the fixed step replaces it.
            if (engine.FramesRun() == 0) dt = settings.FixedDeltaTime;
            last = begin;
        }
        engine.RunFrame(dt);
        double took = MillisecondsSince(begin);
        // Reported before the wait, so the figure covers the frame's work and not the pacing.
        if (frameDone) frameDone(took);
        if (settings.Headless) continue;
        int fps = engine.GetTime().TargetFrameRate();
        if (fps <= 0) continue;
        double budget = 1000.0 / fps;
        if (took + 1.0 < budget) SDL_Delay(static_cast<Uint32>(budget - took - 1.0));
        while (MillisecondsSince(begin) < budget) {
        }
    }
}

}  // namespace Brackenholt
