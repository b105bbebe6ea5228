#pragma once
#include <string>

#include "platform/core/Math.h"

namespace Brackenholt {

class RenderContext;

/// What draws the debug GUI's laid-out labels (Dear ImGui); without one they are only recorded.
class DebugGuiBackend {
public:
    virtual ~DebugGuiBackend() = default;
    virtual void BeginFrame(Vec2 screenPixels, float deltaTime) = 0;
    /// A label with its top-left corner at screen pixels, its text scaled.
    virtual void Label(const std::string& text, Vec2 position, float scale) = 0;
    /// Ends the frame and draws it through the context (null: nothing to draw into).
    virtual void EndFrame(RenderContext* context) = 0;
};

}  // namespace Brackenholt
