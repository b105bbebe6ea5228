#pragma once
#include "platform/core/Math.h"

namespace Brackenholt {

/// An orthographic view: which world point is at the screen's centre and how many screen
/// pixels one world unit covers. Screen points are pixels from the top-left, y down.
struct CameraView {
    Vec2 Center;
    float PixelsPerUnit = 100;
    float ScreenWidth = 1920;
    float ScreenHeight = 1080;

    /// A view showing `orthographicSize` world units from the centre to the top edge.
    static CameraView Make(Vec2 center, float orthographicSize, float screenWidth, float screenHeight) {
        float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
        return CameraView{center, screenHeight / (2 * size), screenWidth, screenHeight};
    }
    Vec2 WorldToScreen(Vec2 w) const {
        return {(w.x - Center.x) * PixelsPerUnit + ScreenWidth * 0.5f,
                ScreenHeight * 0.5f - (w.y - Center.y) * PixelsPerUnit};
    }
    Vec2 ScreenToWorld(Vec2 s) const {
        return {(s.x - ScreenWidth * 0.5f) / PixelsPerUnit + Center.x,
                (ScreenHeight * 0.5f - s.y) / PixelsPerUnit + Center.y};
    }
    /// The world rectangle the screen shows.
    Rect WorldRect() const {
        float hw = ScreenWidth * 0.5f / PixelsPerUnit, hh = ScreenHeight * 0.5f / PixelsPerUnit;
        return Rect{Center.x - hw, Center.y - hh, 2 * hw, 2 * hh};
    }
};

}  // namespace Brackenholt
