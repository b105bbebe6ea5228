#pragma once
#include <optional>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/CameraView.h"

namespace Brackenholt {

/// Where an arrow at the screen's edge points at something out of view: on the line from the
/// screen's centre to the target, where it leaves `area` (screen pixels, the part of the screen
/// arrows may use: inside the edges and under the HUD's top strip) or first meets one of the
/// `keepOut` rectangles (the HUD's corners), whichever comes sooner.
struct EdgePointer {
    /// Screen pixels, y down.
    Vec2 At;
    /// Counter-clockwise as seen on the screen; 0 points right, 90 up.
    float Degrees = 0;

    /// Nothing while any part of `targetWorld` is in view.
    static std::optional<EdgePointer> Place(const CameraView& view, const Rect& targetWorld, const Rect& area,
                                            const std::vector<Rect>& keepOut = {});
    /// Toward a world point whether or not it is in view, for what is not there yet.
    static EdgePointer Toward(const CameraView& view, Vec2 targetWorld, const Rect& area,
                              const std::vector<Rect>& keepOut = {});
};

}  // namespace Brackenholt
