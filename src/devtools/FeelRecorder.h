#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/Subscription.h"

namespace Brackenholt {

class Engine;
class GameObject;
class Player;

/// What one run felt like, second by second: how many enemies were alive and how many of
/// them were on screen, the pickups on screen, the level and hit points; when each level-up
/// came, kills in each minute, how soon an enemy could touch the hero after it came into
/// view, and how the run ended.
struct FeelSeries {
    struct Sample {
        int Second = 0;
        int EnemiesAlive = 0;
        int EnemiesInView = 0;
        int PickupsInView = 0;
        int Level = 0;
        int HP = 0;
    };
    std::vector<Sample> Samples;
    /// The run second of each level-up, in order.
    std::vector<float> LevelUps;
    /// Kills in each started minute of the run.
    std::vector<int> KillsPerMinute;
    int Touches = 0;
    /// The least time between an enemy first being on screen and it touching the hero; a
    /// negative value while nothing touched.
    float MinSecondsViewToTouch = -1;
    std::string Outcome;  // empty while the run goes on
    float EndSecond = 0;
};

/// Records FeelSeries for the runs a RunTracker sees. It reads the field as the screen shows
/// it (the main camera's view) and changes nothing.
class FeelRecorder {
public:
    FeelRecorder();
    void BeginRun();
    /// Each frame's end: notes enemies as they come into view, and takes the second's sample.
    void Frame(Engine& engine, int kills);
    void EndRun(const char* outcome, float seconds);

    const std::vector<FeelSeries>& Runs() const { return mRuns; }
    /// JSON list with one object per run seen, the current one included.
    std::string Json() const;

private:
    struct Seen {
        ObjectHandle Handle;
        float Second = 0;
    };
    void WatchHero();
    void OnHeroTouched(const GameObject* enemy);
    void OnHeroFell();
    void RecordTouch(const GameObject& enemy);
    void NoteEnemiesInView(Engine& engine, float now, int& inView);
    void TakeSample(Engine& engine, int second, int inView);
    void CountKills(int kills, float now);
    void CountLevelUps(float now);

    std::vector<FeelSeries> mRuns;
    bool mInRun = false;
    int mLastLevel = 0;
    int mKillsCounted = 0;
    int mNextSample = 0;
    std::unordered_map<const GameObject*, Seen> mFirstInView;
    const Player* mWatchedHero = nullptr;
    ScopedSubscription mHeroTouches;
    ScopedSubscription mHeroFalls;
    bool mFell = false;
    Vec2 mHeroAt{};
};

}  // namespace Brackenholt
