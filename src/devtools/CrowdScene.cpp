/*
 * Builds a fixed, heavy load in a running scene, so that frames can be timed against the same
 * amount of work. SetUpBenchCrowd leads: it resets the run's data, stops the spawner and raises
 * the hero's HP, arms him, then places enemies close in and pickups further out. Enemies and
 * pickups are copies of named templates, positioned first and switched on last. A step that fails
 * ends the sequence with false and an error text, and what was placed before it stays in the
 * scene.
 */
#include "devtools/CrowdScene.h"

#include <cmath>
#include <initializer_list>

#include "arena/Enemy.h"
#include "arena/EnemyGenerator.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ObservableValue.h"
#include "platform/ui/PanelManager.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"
#include "ui/ExpUpgradePanel.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt::CrowdScene {

namespace {

// The main camera shows 5.4 units up and down from the hero: a ring inside that is on screen
// at any landscape size.
constexpr float kViewRadius = 5.0f;
constexpr int kBenchEnemies = 300;
constexpr int kBenchPickups = 2000;
// Beyond the widest collecting area of the full arsenal, so that they stay lying.
constexpr float kPickupInner = 5.0f, kPickupOuter = 30.0f;

}  // namespace

Vec3 InRing(Random& rng, float inner, float outer) {
    // The distance is drawn directly, not by area, so points lie denser towards the inner edge:
    // with even draws from 5 to 30, half fall inside 17.5, which is only about a third of the
    // ring's area.
    float angle = rng.Range(0.0f, 6.2831853f), radius = rng.Range(inner, outer);
    return {radius * std::cos(angle), radius * std::sin(angle), 0};
}

bool AddEnemies(Engine& engine, int count, const EnemyOptions& options, std::string& error) {
    const char* kinds[] = {"Slime", "Bat", "Brute"};
    for (int i = 0; i < count; ++i) {
        GameObject* prototype = FindTemplate(engine, kinds[i % 3]);
        if (!prototype) {
            error = std::string("no template ") + kinds[i % 3];
            return false;
        }
        GameObject* enemy = engine.GetWorld().Instantiate(*prototype);
        // The ring is centred on the world origin, so it surrounds the hero only while he stands
        // there.
        enemy->SetPosition(InRing(engine.Rng(), options.Inner, options.Outer));
        if (options.Immortal) enemy->GetComponent<Enemy>()->HP = 1e9f;
        enemy->SetActive(true);
    }
    return true;
}

bool Place(Engine& engine, const char* templateName, Vec3 at) {
    GameObject* prototype = FindTemplate(engine, templateName);
    if (!prototype) return false;
    GameObject* copy = engine.GetWorld().Instantiate(*prototype);
    copy->SetPosition(at);
    copy->SetActive(true);
    return true;
}

bool AddPickups(Engine& engine, int count, int coinEvery, float inner, float outer, std::string& error) {
    for (int i = 0; i < count; ++i) {
        // `coinEvery` must not be zero, since it divides here. With 5, items 0, 5, 10 and so on
        // are coins: 2000 pickups make 400 coins and 1600 experience.
        const char* kind = i % coinEvery == 0 ? "Coin" : "Exp";
        if (!Place(engine, kind, InRing(engine.Rng(), inner, outer))) {
            error = std::string("no template ") + kind;
            return false;
        }
    }
    return true;
}

bool ArmFully(Engine& engine) {
    auto* upgrades = Global::System<ExpUpgradeSystem>();
    if (!upgrades) return false;
    // The inner loop ends only because each Upgrade raises CurrentLevel; an upgrade already at its
    // last level is left alone.
    for (auto& item : upgrades->Items())
        while (item->CurrentLevel.Value() < item->MaxLevel()) item->Upgrade();
    for (ObservableValue<bool>* paired : {&Global::SuperSword, &Global::SuperKnife, &Global::SuperRotateSword,
                                          &Global::SuperBasketBall, &Global::SuperBomb})
        *paired = true;
    // The axe is looked up after the upgrades, so a false from here on still leaves levels and
    // pairings raised.
    GameObject* hero = nullptr;
    for (GameObject* root : engine.GetWorld().Roots())
        if (root->Name() == "Player") hero = root;
    GameObject* axe = hero ? hero->FindChild("SimpleAxe") : nullptr;
    if (!axe) return false;
    axe->SetActive(true);
    return true;
}

void HoldCrowd(Engine& engine) {
    for (GameObject* root : engine.GetWorld().Roots())
        if (root->GetComponent<EnemyGenerator>()) root->SetActive(false);
    // About half the range of a 32-bit int: far more than a benchmark's hits take off, with room
    // left for healing to add to it.
    Global::HP = 1 << 30;
}

bool SetUpBenchCrowd(Engine& engine, std::string& error) {
    Global::ResetData();
    HoldCrowd(engine);
    if (!ArmFully(engine)) {
        error = "the upgrades or the axe object are missing";
        return false;
    }
    EnemyOptions enemies;
    enemies.Inner = 1.5f;
    enemies.Outer = kViewRadius;
    // Pickups are tried only once all enemies are in place, so `error` holds the first failure.
    return AddEnemies(engine, kBenchEnemies, enemies, error) &&
           AddPickups(engine, kBenchPickups, 5, kPickupInner, kPickupOuter, error);
}

void DismissChoice(Engine& engine) {
    auto* panels = engine.Service<PanelManager>();
    auto* hud = panels ? panels->Get<UIGamePanel>() : nullptr;
    ExpUpgradePanel* choice = hud ? hud->ExpUpgradePanel.Get() : nullptr;
    if (choice && choice->IsShown()) choice->Hide();
}

}  // namespace Brackenholt::CrowdScene
