#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/app/Platform.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace Brackenholt {

class GameObject;
class ScriptedInput;
class RecordingAudio;

struct GameHostOptions {
    std::uint64_t Seed = 1;
    float FixedDeltaTime = 1.0f / 60.0f;
    /// Empty: an in-memory store. A folder: the real SQLite store there.
    std::string DataDir;
    int Width = 1920;
    int Height = 1080;
};

/// The whole game headless, as the executable runs it: every headless backend, the built
/// content, the game registered, the statics of Global fresh. Tests drive it frame by frame
/// with scripted input.
class GameHost {
public:
    explicit GameHost(GameHostOptions options = {});
    ~GameHost();
    GameHost(const GameHost&) = delete;
    GameHost& operator=(const GameHost&) = delete;

    /// Builds the first scene and runs the start-up hook (Global.AutoInit).
    void Boot(const std::string& scene = "GameStart");
    void Step(int frames = 1);
    /// Runs frames until `done` holds or `maxFrames` have run; returns whether it held.
    template <class Pred>
    bool StepUntil(Pred done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    Engine& GetEngine() { return *mEngine; }
    World& GetWorld() { return mEngine->GetWorld(); }
    const PlatformServices& Services() const { return mServices; }
    ScriptedInput& Script() { return *mServices.Script; }
    RecordingAudio& Sounds() { return *mServices.SoundLog; }
    std::uint64_t Frame() const;

    /// Where a laid-out screen UI element's centre is on the screen, in pixels.
    Vec2 ScreenCentreOf(const GameObject& uiObject) const;
    /// Presses the pointer on the element next frame and releases it the frame after.
    void Tap(const GameObject& uiObject);
    void TapPixels(Vec2 pixels);

    /// How many times a sound was played (not refused) so far.
    int PlayedCount(const std::string& name) const;
    /// A fresh active copy of the content template at the point; throws when there is none.
    GameObject& SpawnTemplate(const std::string& templateName, Vec2 at);

private:
    GameHostOptions mOptions;
    std::unique_ptr<Engine> mEngine;
    PlatformServices mServices;
};

}  // namespace Brackenholt
