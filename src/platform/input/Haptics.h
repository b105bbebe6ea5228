#pragma once
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/ServiceOrder.h"

namespace Brackenholt {

/// Short vibrations the player feels: the phone's vibration motor in the browser, the rumble
/// of game controllers on the desktop. The headless twin only keeps what was asked, which
/// the real one keeps as well, so tests can read it on either.
class Haptics : public EngineService {
public:
    static constexpr int Order = ServiceOrder::Haptics;
    struct Pulse {
        int Milliseconds = 0;
        float Strength = 1;  ///< 0..1; a phone's motor has one strength
    };

    /// `device`: drive the real motor or rumble; false for headless runs.
    explicit Haptics(bool device);

    /// Whether anything can vibrate now (a phone's motor, a controller that rumbles).
    bool CanVibrate() const;
    void Vibrate(int milliseconds, float strength);
    /// Every pulse asked for, in order.
    const std::vector<Pulse>& Requested() const { return mRequested; }

private:
    bool mDevice;
    std::vector<Pulse> mRequested;
};

}  // namespace Brackenholt
