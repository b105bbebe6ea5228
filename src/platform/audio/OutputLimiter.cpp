#include "platform/audio/OutputLimiter.h"

#include <algorithm>
#include <cmath>

namespace Brackenholt {
namespace {

float FromDb(float db) { return std::pow(10.0f, db / 20); }

}  // namespace

OutputLimiter::OutputLimiter(int sampleRate, int channels, Settings settings)
    : mChannels(std::max(1, channels)), mHeadroom(FromDb(settings.HeadroomDb)), mCeiling(FromDb(settings.CeilingDb)),
      mRelease(1 - std::exp(-1.0f / (std::max(settings.ReleaseSeconds, 0.001f) * static_cast<float>(sampleRate)))),
      mLength(std::max<std::size_t>(1, static_cast<std::size_t>(settings.LookAheadSeconds * static_cast<float>(sampleRate)))),
      mDelay(mLength * static_cast<std::size_t>(mChannels), 0.0f), mNeeds(mLength + 2), mHeld(mLength, 1.0f),
      mHeldSum(static_cast<double>(mLength)) {
    // Before any frame the window holds needs of 1: one stands for them all.
    mNeeds[0] = Need{0, 1.0f};
    mNeedsCount = 1;
}

float OutputLimiter::HeldNeed(float needed) {
    const std::size_t size = mNeeds.size();
    auto slot = [size](std::size_t i) { return i < size ? i : i - size; };  // i < 2 * size
    const std::uint64_t frame = ++mFrame;
    while (mNeedsCount > 0 && mNeeds[slot(mNeedsFirst + mNeedsCount - 1)].Gain >= needed) --mNeedsCount;
    mNeeds[slot(mNeedsFirst + mNeedsCount)] = Need{frame, needed};
    ++mNeedsCount;
    // The window is this frame and the mLength before it.
    while (mNeeds[mNeedsFirst].Frame + mLength + 1 <= frame) {
        mNeedsFirst = slot(mNeedsFirst + 1);
        --mNeedsCount;
    }
    return mNeeds[mNeedsFirst].Gain;
}

// A frame leaves the delay line mLength frames after it came in. The gain it needs is held
// for mLength + 1 frames and averaged over the last mLength of them, so every gain in the
// average that applies to it already holds its need: the smooth ramp is down in time.
float OutputLimiter::NextGain(float needed) {
    const float held = HeldNeed(needed);
    mReleased = std::min(held, mReleased + (1 - mReleased) * mRelease);
    mHeldSum += static_cast<double>(mReleased) - static_cast<double>(mHeld[mAt]);
    mHeld[mAt] = mReleased;
    // The running sum drifts by rounding; recount it once a lap.
    if (mAt + 1 == mLength) {
        mHeldSum = 0;
        for (float g : mHeld) mHeldSum += static_cast<double>(g);
    }
    return std::min(1.0f, static_cast<float>(mHeldSum / static_cast<double>(mLength)));
}

void OutputLimiter::Process(float* samples, std::size_t frames) {
    const std::size_t channels = static_cast<std::size_t>(mChannels);
    for (std::size_t f = 0; f < frames; ++f) {
        float* frame = samples + f * channels;
        float peak = 0;
        for (std::size_t c = 0; c < channels; ++c) peak = std::max(peak, std::abs(frame[c] * mHeadroom));
        mPeakIn = std::max(mPeakIn, peak);
        const float gain = NextGain(peak > mCeiling ? mCeiling / peak : 1.0f);
        mLowestGain = std::min(mLowestGain, gain);
        // The frame leaving the delay line is the one that needed the gain now in force.
        float* delayed = &mDelay[mAt * channels];
        for (std::size_t c = 0; c < channels; ++c) {
            const float in = frame[c] * mHeadroom;
            frame[c] = std::clamp(delayed[c] * gain, -mCeiling, mCeiling);
            delayed[c] = in;
        }
        if (++mAt == mLength) mAt = 0;
    }
}

}  // namespace Brackenholt
