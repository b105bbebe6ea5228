#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "arena/CameraController.h"
#include "arena/Enemy.h"
#include "arena/Player.h"
#include "game/support/GameHost.h"
#include "pickups/PowerUpManager.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "state/Global.h"

namespace Brackenholt::Testing {

/// A bare field for weapons and pickups: the real game headless, in a scene of its own
/// with the main camera (and its controller) at the origin, the hero from its template at
/// the origin and the pickup holder. Nothing else moves, spawns or pauses.
class FieldScene : public ::testing::Test {
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void Launch(GameHostOptions options = {}) {
        mHost.reset();  // one engine at a time
        mHost = std::make_unique<GameHost>(options);
        mHost->GetWorld().RegisterScene("Field", [this](World& world) { Build(world); });
        mHost->Boot("Field");
    }

    GameHost& Host() { return *mHost; }
    Engine& GetEngine() { return mHost->GetEngine(); }
    World& GetWorld() { return mHost->GetWorld(); }
    void Step(int frames = 1) { mHost->Step(frames); }
    int Played(const std::string& name) { return mHost->PlayedCount(name); }

    Player& Hero() {
        if (!Player::Default) throw std::runtime_error("the field has no hero");
        return *Player::Default;
    }

    /// A copy of a template, placed at `at` and activated.
    GameObject& Spawn(const std::string& templateName, Vec2 at) {
        return mHost->SpawnTemplate(templateName, at);
    }
    /// A slime that stands still, with plenty of hit points so that it outlives its hits.
    Enemy& SpawnEnemy(Vec2 at, float hp = 100) {
        Enemy& enemy = *Spawn("Slime", at).GetComponent<Enemy>();
        enemy.MovementSpeed = 0;
        enemy.HP = hp;
        return enemy;
    }

private:
    void Build(World& world) {
        GameObject* camera = world.CreateObject("Main Camera");
        camera->SetPosition({0, 0, -10});
        camera->AddComponent<Camera>()->IsMain = true;
        camera->AddComponent<CameraController>();
        for (const char* name : {"Player", "PowerUpManager"}) {
            GameObject* prototype = FindTemplate(world.GetEngine(), name);
            if (!prototype) throw std::runtime_error(std::string("no template ") + name);
            world.Instantiate(*prototype)->SetActive(true);
        }
    }

    std::unique_ptr<GameHost> mHost;
};

}  // namespace Brackenholt::Testing
