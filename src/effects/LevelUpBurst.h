#pragma once
#include "platform/core/Math.h"

namespace Brackenholt {

class RenderContext;

/// The moment of a level gained: a ring swelling from the hero and sparks flying out. It runs
/// on unscaled time, because the level-up choice pauses the run the moment it opens.
class LevelUpBurst {
public:
    static constexpr float Seconds = 0.9f;
    static constexpr int Sparks = 16;

    void Start(double now) { mStart = now; }
    bool Playing(double now) const { return mStart >= 0 && now - mStart < Seconds; }
    /// Around `centre` (screen pixels), `unit` pixels per world unit. Reduced flashing keeps
    /// the ring and the sparks but drops the bright core and halves their strength.
    void Draw(RenderContext& ctx, Vec2 centre, float unit, double now, bool reducedFlashing) const;

private:
    double mStart = -1;
};

}  // namespace Brackenholt
