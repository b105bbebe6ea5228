#pragma once

namespace Brackenholt {

/// Where one frame's time went, in milliseconds of wall time: the physics steps, the drawing,
/// and everything else (input, start and update calls, actions, routines, late hooks).
struct FrameSplit {
    double UpdateMs = 0;
    double PhysicsMs = 0;
    double DrawMs = 0;
    /// Physics steps the frame took.
    int PhysicsSteps = 0;
    double TotalMs() const { return UpdateMs + PhysicsMs + DrawMs; }
};

}  // namespace Brackenholt
