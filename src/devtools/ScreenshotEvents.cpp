#include "devtools/ScreenshotEvents.h"

#include <algorithm>

#include "arena/EnemyMiniBoss.h"
#include "effects/RunCues.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/PanelManager.h"
#include "state/Global.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt {

const std::vector<std::string>& ScreenshotEvents::EventNames() {
    static const std::vector<std::string> names = {"levelup", "chest",    "boss", "bossarrive", "bossbanner",
                                                   "second",  "gameover", "pass", "start"};
    return names;
}

ScreenshotEvents::ScreenshotEvents(Engine& engine) : mEngine(engine) {
    mLastLevel = Global::Level.Value();
    mLevel = Global::Level.Register([this](int level) {
        // A new run sets the level back to 1: only a rise is a level-up.
        if (level > mLastLevel) Happened("levelup");
        mLastLevel = level;
    });
    mChest = UIGamePanel::OpenTreasurePanel.Subscribe([this] { Happened("chest"); });
    if (auto* panels = engine.Service<PanelManager>())
        mPanels = panels->OnOpened().Subscribe([this](const std::string& name) { OnPanelOpened(name); });
}

ScreenshotEvents::~ScreenshotEvents() = default;

void ScreenshotEvents::Add(const std::string& event, int occurrence, std::string file) {
    mWaiting.push_back(Request{event, occurrence, std::move(file)});
}

int ScreenshotEvents::Count(const std::string& event) const {
    auto it = mCounts.find(event);
    return it == mCounts.end() ? 0 : it->second;
}

void ScreenshotEvents::OnPanelOpened(const std::string& name) {
    if (name == "UIGameOverPanel") Happened("gameover");
    else if (name == "UIGamePassPanel") Happened("pass");
    else if (name == "UIGameStartPanel") Happened("start");
}

// A mini-boss is born outside the view and walks in: it counts once it is on screen, so that
// the picture shows it; again only after it was inactive. Checked by the frame's end (after
// the renderer's visibility test) rather than from the boss's own code.
void ScreenshotEvents::LateFrame(Engine& engine) {
    std::vector<ObjectHandle> counted, arrived;
    for (EnemyMiniBoss* boss : engine.GetWorld().FindAll<EnemyMiniBoss>()) {
        const ObjectHandle handle = boss->Object().Handle();
        if (std::find(mArrivedBosses.begin(), mArrivedBosses.end(), handle) == mArrivedBosses.end())
            Happened("bossarrive");
        arrived.push_back(handle);
        bool done = std::find(mCountedBosses.begin(), mCountedBosses.end(), handle) != mCountedBosses.end();
        if (!done && boss->Sprite && boss->Sprite->IsVisible()) {
            Happened("boss");
            done = true;
        }
        if (done) counted.push_back(handle);
    }
    mCountedBosses = std::move(counted);
    mArrivedBosses = std::move(arrived);
    // Once fully faded in, so that the picture shows the banner and the arrow beside it.
    if (const RunCues* cues = engine.Service<RunCues>()) {
        bool shown = cues->Alert().BannerAlpha() >= 1;
        if (shown && !mBannerShown) Happened("bossbanner");
        mBannerShown = shown;
    }
    // A new run's clock starts again from 0: only whole seconds gained count.
    int second = static_cast<int>(Global::CurrentSeconds.Value());
    for (; mLastSecond < second; ++mLastSecond) Happened("second");
    if (second < mLastSecond) mLastSecond = second;
}

void ScreenshotEvents::Happened(const std::string& event) {
    const int count = ++mCounts[event];
    Renderer* renderer = mEngine.Service<Renderer>();
    const std::uint64_t next = mEngine.GetTime().FrameCount() + 1;
    for (std::size_t i = 0; i < mWaiting.size();) {
        if (mWaiting[i].Event == event && mWaiting[i].Occurrence == count) {
            if (renderer) renderer->RequestScreenshot(next, std::move(mWaiting[i].File));
            mLastShotFrame = next;
            mWaiting.erase(mWaiting.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

}  // namespace Brackenholt
