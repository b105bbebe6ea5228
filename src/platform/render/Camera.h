#pragma once
#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/render/CameraView.h"

namespace Brackenholt {

/// An orthographic camera at its object's position. OrthographicSize is half the visible
/// height in world units (5.4 shows 10.8 units top to bottom); the width follows the
/// screen's aspect. Screen points are pixels from the top-left, y down.
class Camera : public Component {
public:
    float OrthographicSize = 5.4f;
    Color BackgroundColor{0.10f, 0.11f, 0.13f, 1};
    /// Marks the main camera; without a marked one, the first active camera is the main one.
    bool IsMain = false;

    static void DeclareFields(FieldList<Camera>& f);

    /// The main camera of the running engine's world, or null.
    static Camera* Main();
    static Camera* Main(const World& world);

    /// The screen in pixels (the renderer's output; 1920 × 1080 when there is no renderer).
    Vec2 ScreenSize() const;
    CameraView View() const;
    /// Screen pixels to a world point at z = 0, and back (z of the result is 0).
    Vec3 ScreenToWorld(Vec3 screen) const;
    Vec3 WorldToScreen(Vec3 world) const;
    /// The world rectangle on screen.
    Rect ViewRect() const { return View().WorldRect(); }
};

}  // namespace Brackenholt
