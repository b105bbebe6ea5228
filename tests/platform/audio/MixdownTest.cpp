// A crowded moment as the mixer plays it: the frequent sounds at the rates a crowd asks for
// them, through the repeat window, the footsteps looping, the run's music under it all. No
// sample may clip, and the mix must have the headroom that leaves the limiter little to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "OfflineMix.h"

namespace Brackenholt {
namespace {

struct Rate {
    const char* Name;
    std::uint64_t Every;   // asked for every this many frames
    std::uint64_t Offset;  // from this frame on
};

struct Moment {
    const char* Name;
    std::vector<Rate> Requests;
    bool Music;
};

const std::vector<Rate> kCrowd = {{"Hit", 1, 0}, {"Exp", 1, 0}, {"EnemyDie", 2, 1}, {"Coin", 5, 3}};

std::vector<Rate> With(std::vector<Rate> base, const std::vector<Rate>& more) {
    base.insert(base.end(), more.begin(), more.end());
    return base;
}

const std::vector<Moment> kMoments = {
    {"a crowd dying, no music", kCrowd, false},
    {"a crowd dying over the run's music", kCrowd, true},
    {"the crowd, every weapon, a blast, a level-up and a hurt",
     With(kCrowd, {{"Knife", 11, 0}, {"Ball", 7, 2}, {"Bomb", 150, 60}, {"LevelUp", 200, 100}, {"Hurt", 45, 20},
                   {"GetAllExp", 300, 90}}),
     true},
};

double Db(float x) { return 20 * std::log10(std::max(1e-9, static_cast<double>(x))); }

TEST(MixdownTest, ACrowdedMomentNeverClips) {
    for (const Moment& moment : kMoments) {
        SCOPED_TRACE(moment.Name);
        SoundHandle walk;
        const Testing::OfflineMix mix =
            Testing::RenderOffline(6.0, BRACKENHOLT_CONTENT_DIR, [&](ClipSoundPlayer& player, std::uint64_t frame) {
                if (frame == 0 && moment.Music) player.PlayMusic("Run");
                // The hero walks, stops for half a second and walks on.
                if (frame == 0 || frame == 200) walk = player.PlayLoop("Walk");
                if (frame == 170) walk.Stop();
                for (const Rate& r : moment.Requests)
                    if (frame >= r.Offset && (frame - r.Offset) % r.Every == 0) player.Play(r.Name);
                if (frame + 1 == 360) walk.Stop();
            });
        ASSERT_GT(mix.Frames(), 5u * 44100u) << "the disk driver wrote too little";
        float peak = 0;
        std::size_t clipped = 0;
        for (float s : mix.Samples) {
            peak = std::max(peak, std::abs(s));
            clipped += std::abs(s) >= 1.0f;
        }
        std::printf("[ mixdown  ] %s: peak %.1f dBFS, %.1f dBFS before the limiter, deepest limiting %.1f dB\n",
                    moment.Name, Db(peak), Db(mix.PeakBeforeLimiting), Db(mix.LowestGain));
        EXPECT_EQ(clipped, 0u);
        EXPECT_LE(Db(peak), -0.99);
        EXPECT_GT(Db(peak), -12.0) << "the crowd should be heard";
        // Headroom: the limiter catches peaks; it must not be what holds the mix down.
        EXPECT_GT(Db(mix.LowestGain), -6.0);
    }
}

}  // namespace
}  // namespace Brackenholt
