#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Brackenholt {

/// The last stage before the speaker: a fixed headroom gain, then a look-ahead peak limiter
/// that holds every sample under the ceiling. The gain for a sample is settled before the
/// sample comes out (it is delayed by the look-ahead), so nothing clips and nothing clicks;
/// the channels share one gain so the stereo image stays put.
class OutputLimiter {
public:
    struct Settings {
        float HeadroomDb = -6;
        float CeilingDb = -1;
        float LookAheadSeconds = 0.0015f;
        float ReleaseSeconds = 0.12f;
    };

    OutputLimiter(int sampleRate, int channels, Settings settings);
    OutputLimiter(int sampleRate, int channels) : OutputLimiter(sampleRate, channels, Settings{}) {}

    /// Limits `frames` interleaved frames in place.
    void Process(float* samples, std::size_t frames);

    /// The largest magnitude seen after the headroom gain, before limiting.
    float PeakIn() const { return mPeakIn; }
    /// The deepest gain reduction so far, as a factor (1 = never limited).
    float LowestGain() const { return mLowestGain; }
    float Ceiling() const { return mCeiling; }
    int Channels() const { return mChannels; }

private:
    float NextGain(float needed);
    /// The least need of the last mLength + 1 frames, this one's included.
    float HeldNeed(float needed);

    // A need and the frame it came in.
    struct Need {
        std::uint64_t Frame;
        float Gain;
    };

    int mChannels;
    float mHeadroom;
    float mCeiling;
    float mRelease;          // per-frame step of the gain's recovery towards 1
    std::size_t mLength;     // look-ahead in frames
    std::vector<float> mDelay;   // mLength frames of delayed input, interleaved
    // The needs that can still be the window's least, oldest first, in a ring: each is less
    // than those before it, so the first is the least. O(1) a frame, where a scan of the window
    // cost the browser's main thread an eighth of its time.
    std::vector<Need> mNeeds;
    std::size_t mNeedsFirst = 0, mNeedsCount = 0;
    std::uint64_t mFrame = 0;
    std::vector<float> mHeld;    // the released gains averaged into the output gain
    std::size_t mAt = 0;
    double mHeldSum;
    float mReleased = 1;
    float mPeakIn = 0;
    float mLowestGain = 1;
};

}  // namespace Brackenholt
