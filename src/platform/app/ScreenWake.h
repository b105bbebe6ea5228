#pragma once
#include "platform/core/ServiceOrder.h"
#include "platform/core/EngineService.h"

namespace Brackenholt {

/// Keeps the screen from dimming or locking while held: the Screen Wake Lock in the browser
/// (where the browser has it; it lapses while the page is hidden and is taken again on
/// return), the screen saver held off on the desktop. Headless runs only keep the flag.
class ScreenWake : public EngineService {
public:
    static constexpr int Order = ServiceOrder::ScreenWake;
    explicit ScreenWake(bool device) : mDevice(device) {}
    ~ScreenWake() override;

    /// Holds or releases; repeating the current state does nothing.
    void Hold(bool on);
    bool Held() const { return mHeld; }

private:
    bool mDevice;
    bool mHeld = false;
};

}  // namespace Brackenholt
