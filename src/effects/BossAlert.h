#pragma once
#include <optional>

namespace Brackenholt {

class World;

/// When the mini-boss's banner shows: from a few seconds before the script brings one until
/// a little after it came, fading in and out. Fed once a frame with the run's scaled time, so
/// it stands still while the run is paused.
class BossAlert {
public:
    static constexpr float LeadSeconds = 3.5f;
    static constexpr float HoldSeconds = 2.5f;
    static constexpr float FadeSeconds = 0.3f;

    /// `secondsToBoss`: until the next one comes (empty: none within the lead); `bossesAlive`
    /// now; `dt` the frame's scaled seconds.
    void Update(std::optional<float> secondsToBoss, int bossesAlive, float dt);
    /// 0 (hidden) to 1.
    float BannerAlpha() const { return mAlpha; }
    void Reset() { *this = BossAlert(); }

    /// The living mini-bosses' HP over what they started with, in [0, 1]; empty when none lives.
    static std::optional<float> BossHealth(const World& world);

private:
    int mAlive = 0;
    float mSinceArrival = HoldSeconds;
    float mAlpha = 0;
};

}  // namespace Brackenholt
