/*
 * Builds and drives a complete headless game for tests. The constructor installs the platform and
 * then the game on a fresh engine; after that a test boots a scene, queues taps and steps frames,
 * and the taps take effect only as frames run. Global's statics are shared by the whole process
 * and reset at both ends of a host's life, so two hosts must not be alive at once.
 */
#include "game/support/GameHost.h"

#include <algorithm>
#include <stdexcept>

#include "flow/GameBootstrap.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/ui/UiSystem.h"
#include "state/Global.h"

namespace Brackenholt {

GameHost::GameHost(GameHostOptions options) : mOptions(std::move(options)) {
    Global::ResetForTests();
    mEngine = std::make_unique<Engine>(mOptions.Seed);
    mEngine->SetContentDir(BRACKENHOLT_CONTENT_DIR);
    PlatformOptions platform;
    platform.Headless = true;
    platform.Width = mOptions.Width;
    platform.Height = mOptions.Height;
    platform.DataDir = mOptions.DataDir;
    platform.MemoryStore = mOptions.DataDir.empty();
    std::string error;
    bool badContent = false;
    // A throw from the constructor skips the destructor, so the next host relies on its own reset
    // above to clear Global.
    if (!InstallPlatform(*mEngine, platform, mServices, error, badContent)) throw std::runtime_error(error);
    if (std::string contentError = InstallGame(*mEngine); !contentError.empty())
        throw std::runtime_error(contentError);
}

GameHost::~GameHost() {
    // Members die in reverse order, which would take mServices first; resetting here ends the
    // engine while the services still exist, and before Global is cleared.
    mEngine.reset();
    Global::ResetForTests();
}

void GameHost::Boot(const std::string& scene) { mEngine->Boot(scene); }

void GameHost::Step(int frames) {
    for (int i = 0; i < frames; ++i) mEngine->RunFrame(mOptions.FixedDeltaTime);
}

// Continuing a saved run moves this count to the saved frame, so it can jump; taps are timed by
// FramesRun instead.
std::uint64_t GameHost::Frame() const { return mEngine->GetTime().FrameCount(); }

Vec2 GameHost::ScreenCentreOf(const GameObject& uiObject) const {
    Vec2 pixels;
    if (!mServices.Ui->ScreenCentreOf(uiObject, pixels))
        throw std::runtime_error("the element " + uiObject.Name() + " is not laid out on screen");
    return pixels;
}

void GameHost::TapPixels(Vec2 pixels) {
    // Input polled at the next frame's start sees the press; the release follows a frame later.
    Script().Tap(mEngine->FramesRun(), pixels);
}

void GameHost::Tap(const GameObject& uiObject) { TapPixels(ScreenCentreOf(uiObject)); }

GameObject& GameHost::SpawnTemplate(const std::string& templateName, Vec2 at) {
    GameObject* prototype = FindTemplate(*mEngine, templateName);
    if (!prototype) throw std::runtime_error("no template " + templateName);
    GameObject* copy = GetWorld().Instantiate(*prototype);
    // Placed before activation, so code that runs on activation finds the final position.
    copy->SetPosition(Vec3{at, 0});
    copy->SetActive(true);
    return *copy;
}

int GameHost::PlayedCount(const std::string& name) const {
    const auto& records = mServices.SoundLog->Records();
    return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const SoundRecord& r) {
        return r.What == SoundRecord::Kind::Played && r.Name == name;
    }));
}

}  // namespace Brackenholt
