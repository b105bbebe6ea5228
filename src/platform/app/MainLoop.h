#pragma once
#include <functional>

namespace Brackenholt {

class Engine;

struct MainLoopSettings {
    /// Headless runs take this fixed frame time and run as fast as the CPU allows.
    bool Headless = false;
    float FixedDeltaTime = 1.0f / 60.0f;
};

/// Calls the engine's frame until it asks to quit or `stop` says so. A real run measures
/// each frame and waits for the engine's target frame rate; `frameDone` gets the time the
/// frame took to run, in milliseconds.
void RunMainLoop(Engine& engine, const MainLoopSettings& settings, const std::function<bool()>& stop,
                 const std::function<void(double)>& frameDone);

}  // namespace Brackenholt
