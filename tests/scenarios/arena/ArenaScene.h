#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "arena/Enemy.h"
#include "arena/EnemyGenerator.h"
#include "arena/Player.h"
#include "game/support/GameHost.h"
#include "platform/audio/RecordingAudio.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/GameObject.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/Rigidbody2D.h"
#include "state/Global.h"

namespace Brackenholt::Testing {

/// The real "Game" scene, headless, with a fixed seed and frames of 1/60 s unless asked.
class ArenaScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void Launch(GameHostOptions options = {}) {
        mHost.reset();  // one engine at a time: an engine's end restores the one before it
        mHost = std::make_unique<GameHost>(options);
        mHost->Boot("Game");
        // The HUD opens on the weapon choice and pauses the run; these cases are about the
        // arena alone, so it goes before it starts.
        for (GameObject* root : GetWorld().Roots())
            if (root->Name() == "GameUIController") root->Destroy();
    }
    /// The scene as the start button leaves it, HUD and all: it pauses on the weapon choice
    /// until a weapon is picked.
    void LaunchWithHud(GameHostOptions options = {}) {
        mHost.reset();
        mHost = std::make_unique<GameHost>(options);
        mHost->Boot("Game");
    }
    /// The scene without its wave spawner, for cases that place their own enemies.
    void LaunchWithoutWaves(GameHostOptions options = {}) {
        Launch(options);
        Generator().Object().SetActive(false);
    }

    GameHost& Host() { return *mHost; }
    Engine& GetEngine() { return mHost->GetEngine(); }
    World& GetWorld() { return mHost->GetWorld(); }
    ScriptedInput& Script() { return mHost->Script(); }
    void Step(int frames = 1) { mHost->Step(frames); }
    /// The frame the next Step runs: what scripted input is queued for.
    std::uint64_t NextFrame() { return GetEngine().FramesRun(); }

    Player& Hero() {
        if (!Player::Default) throw std::runtime_error("the scene has no hero");
        return *Player::Default;
    }
    Vec2 HeroVelocity() { return Hero().SelfRigidbody2D->Velocity(); }
    EnemyGenerator& Generator() {
        // Found even while deactivated.
        for (GameObject* root : GetWorld().Roots())
            if (auto* g = root->GetComponent<EnemyGenerator>()) return *g;
        throw std::runtime_error("the scene has no wave spawner");
    }
    std::vector<Enemy*> Enemies() { return GetWorld().FindAll<Enemy>(); }

    /// A copy of an enemy template, placed and active, as the spawner makes them.
    Enemy& SpawnEnemy(const std::string& templateName, Vec2 at) {
        return *Host().SpawnTemplate(templateName, at).GetComponent<Enemy>();
    }

    /// Requests of the sound by name since the start, played or refused.
    int Requests(const std::string& name) {
        const auto& records = mHost->Sounds().Records();
        return static_cast<int>(std::count_if(records.begin(), records.end(), [&](const SoundRecord& r) {
            return r.Name == name && r.What != SoundRecord::Kind::Stopped;
        }));
    }
    int Played(const std::string& name) { return mHost->PlayedCount(name); }

private:
    std::unique_ptr<GameHost> mHost;
};

}  // namespace Brackenholt::Testing
