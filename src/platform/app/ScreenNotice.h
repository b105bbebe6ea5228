#pragma once
#include <cstdint>
#include <string>

#include "platform/core/ServiceOrder.h"
#include "platform/core/EngineService.h"
#include "platform/core/Subscription.h"

namespace Brackenholt {

class Engine;

/// A line the player must see once, such as "progress will not be saved": drawn at the top
/// of the screen over everything for its first frames (through the debug GUI's labels, so
/// that headless runs record it too), then gone.
class ScreenNotice : public EngineService {
public:
    static constexpr int Order = ServiceOrder::StoreNotice;
    /// About ten seconds at the target frame rate.
    static constexpr std::uint64_t kShownFrames = 600;

    ScreenNotice(Engine& engine, std::string text);
    ~ScreenNotice() override;

    const std::string& Text() const { return mText; }
    bool Showing() const;

private:
    void Draw();

    Engine& mEngine;
    std::string mText;
    std::uint64_t mFirstFrame = 0;
    bool mStarted = false;
    Subscription mGui;
};

}  // namespace Brackenholt
