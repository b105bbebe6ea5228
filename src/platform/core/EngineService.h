#pragma once
#include "platform/core/ServiceOrder.h"

namespace Brackenholt {

class Engine;

/// The hooks of a service, in the order of a frame.
enum class EngineStage { BeginFrame, PhysicsStep, LateFrame, Render, Shutdown };

/// A backend facility of the engine (input, physics, rendering, sound, ...). The engine
/// calls its stage hooks at fixed points of a frame, in the order of the services' slots:
/// each service class says `static constexpr int Order = ServiceOrder::...`.
class EngineService {
public:
    virtual ~EngineService() = default;
    /// Stage 1: before anything of the frame runs (input polling).
    virtual void BeginFrame(Engine&) {}
    /// Stage 2: one physics step of `dt` scaled seconds, with its contacts delivered after it.
    virtual void PhysicsStep(Engine&, float /*dt*/) {}
    /// Stage 5: after updates, the scheduler and routines; before destroyed objects go.
    virtual void LateFrame(Engine&) {}
    /// Stage 6: draw and present.
    virtual void Render(Engine&) {}
    /// Before the world is torn down at shutdown.
    virtual void Shutdown(Engine&) {}
};

}  // namespace Brackenholt
