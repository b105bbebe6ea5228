#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/core/EngineService.h"
#include "platform/core/Handle.h"
#include "platform/core/Subscription.h"

namespace Brackenholt {

class Engine;

/// Turns moments of a run into screenshots (`--screenshot-on EVENT:FILE`): the frame after
/// the event is written, so that the screen already shows what the event brought. The
/// events: "levelup" (the HUD's level rises), "chest" (a collected chest opens its reward),
/// "boss" (an active mini-boss comes into view), "bossarrive" (one is made, out of view),
/// "bossbanner" (the mini-boss's banner is fully shown), "second" (each whole second of run
/// time), "gameover", "pass" and "start" (their screens open).
class ScreenshotEvents : public EngineService {
public:
    static constexpr int Order = ServiceOrder::ScreenshotEvents;
    static const std::vector<std::string>& EventNames();

    /// Needs the engine's renderer and panel manager installed; subscribes at once.
    explicit ScreenshotEvents(Engine& engine);
    ~ScreenshotEvents() override;

    /// Writes `file` after the `occurrence`-th time (1 = the first) `event` happens.
    void Add(const std::string& event, int occurrence, std::string file);
    /// How often the event has happened so far.
    int Count(const std::string& event) const;
    /// Requests not yet handed to the renderer.
    std::size_t Waiting() const { return mWaiting.size(); }
    /// Whether a screenshot handed to the renderer is for a frame after `frame`: a run that
    /// ends on an event (the game-over screen with --runs) must draw one frame more.
    bool Owes(std::uint64_t frame) const { return mLastShotFrame > frame; }

    void LateFrame(Engine& engine) override;

private:
    struct Request {
        std::string Event;
        int Occurrence;
        std::string File;
    };
    void Happened(const std::string& event);
    void OnPanelOpened(const std::string& name);

    Engine& mEngine;
    std::vector<Request> mWaiting;
    std::map<std::string, int> mCounts;
    int mLastLevel = 0;
    std::uint64_t mLastShotFrame = 0;
    std::vector<ObjectHandle> mCountedBosses;  // active and counted, as of the last frame
    std::vector<ObjectHandle> mArrivedBosses;  // active, as of the last frame
    int mLastSecond = 0;
    bool mBannerShown = false;
    ScopedSubscription mLevel;
    ScopedSubscription mChest;
    ScopedSubscription mPanels;
};

}  // namespace Brackenholt
