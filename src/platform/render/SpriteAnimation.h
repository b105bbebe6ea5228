#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Sprite.h"

namespace Brackenholt {

/// A named run of sprite frames played at a frame rate, once or looped.
class SpriteAnimation {
public:
    static constexpr const char* AssetTypeName = "SpriteAnimation";

    std::string Name;
    std::vector<std::shared_ptr<const Sprite>> Frames;
    float Fps = 8;
    bool Loop = true;

    /// Seconds one pass through the frames lasts.
    float Duration() const { return Fps > 0 ? static_cast<float>(Frames.size()) / Fps : 0; }
    /// The frame shown `seconds` after the start: looped, or held on the last one.
    int FrameAt(float seconds) const;
};

}  // namespace Brackenholt
