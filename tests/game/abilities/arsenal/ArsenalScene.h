#pragma once
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "arena/Enemy.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteRenderer.h"
#include "scenarios/arena/ArenaScene.h"
#include "state/Global.h"

namespace Brackenholt::Testing {

/// The real "Game" scene with a fixed seed, no waves, no HUD and every weapon off, so that a
/// case switches on the one weapon it is about. Damage is never critical unless a case asks.
class ArsenalScene : public ArenaScene {
protected:
    void SetUp() override { LaunchArena(1); }

    void LaunchArena(std::uint64_t seed) {
        GameHostOptions options;
        options.Seed = seed;
        LaunchWithoutWaves(options);
        Global::CriticalRate = 0;
        Step();
    }

    /// The weapon object under the hero, found even while inactive.
    GameObject& HeroChild(const std::string& name) {
        GameObject* child = Hero().Object().FindChild(name);
        if (!child) throw std::runtime_error("the hero has no " + name);
        return *child;
    }
    Vec2 HeroAt() { return Hero().Object().Position().XY(); }
    Vec2 CameraAt() { return Camera::Main(GetWorld())->Object().Position().XY(); }

    /// An enemy that stays where it is put and takes many hits without dying.
    Enemy& StillEnemy(Vec2 at, const std::string& templateName = "Brute") {
        Enemy& enemy = SpawnEnemy(templateName, at);
        enemy.MovementSpeed = 0;
        enemy.HP = 1000;
        return enemy;
    }
    /// Also immovable: knock-backs cannot carry it off.
    Enemy& PinnedEnemy(Vec2 at, const std::string& templateName = "Brute") {
        Enemy& enemy = StillEnemy(at, templateName);
        enemy.SelfRigidbody2D->SetBodyType(RigidbodyType::Static);
        return enemy;
    }
    static float DamageTaken(const Enemy& enemy) { return 1000 - enemy.HP; }

    /// Active root objects with the name (weapon copies keep their template's name).
    std::vector<GameObject*> RootsNamed(const std::string& name) {
        std::vector<GameObject*> out;
        for (GameObject* root : GetWorld().Roots())
            if (root->Name() == name && root->ActiveInHierarchy() && !root->IsDestroyed()) out.push_back(root);
        return out;
    }
    static std::string SpriteName(const GameObject& object) {
        auto* sprite = object.GetComponentInChildren<SpriteRenderer>(true);
        return sprite && sprite->Sprite ? sprite->Sprite->Name : "<none>";
    }
};

}  // namespace Brackenholt::Testing
