/*
 * Turns level changes into upgrade offers. Initialisation builds the items and then listens to
 * Global::Level; each notification hides the previous offer and marks up to four unfinished items
 * visible. Items live in mItems, which fixes their order, while Dictionary gives the same objects
 * by key for the pairing checks. The pairing tables are filled once in the constructor and outlast
 * the rebuilding of the items, because they refer to keys and Global values, not to items.
 */
#include "progression/ExpUpgradeSystem.h"

#include <cstdio>

#include "platform/core/Engine.h"
#include "progression/ExpUpgradeCatalog.h"
#include "state/Global.h"

namespace Brackenholt {

bool ExpUpgradeSystem::AllUnlockedFinish = false;

ExpUpgradeSystem::ExpUpgradeSystem() {
    Pairs = {
        {"simple_sword", "simple_critical"},    {"simple_bomb", "simple_fly_count"},
        {"simple_knife", "damage_rate"},        {"basket_ball", "movement_speed_rate"},
        {"rotate_sword", "simple_exp"},         {"simple_critical", "simple_sword"},
        {"simple_fly_count", "simple_bomb"},    {"damage_rate", "simple_knife"},
        {"movement_speed_rate", "basket_ball"}, {"simple_exp", "rotate_sword"},
    };
    // Only weapon keys appear here, so CanPair is false for a passive such as simple_critical even
    // though Pairs lists it.
    PairedProperties = {
        {"simple_sword", &Global::SuperSword},       {"simple_bomb", &Global::SuperBomb},
        {"simple_knife", &Global::SuperKnife},       {"basket_ball", &Global::SuperBasketBall},
        {"rotate_sword", &Global::SuperRotateSword},
    };
}

void ExpUpgradeSystem::OnInit() {
    std::puts("OnInit");
    ResetData();
    mLevelSubscription = Global::Level.Register([this](int) {
        std::puts("Level Up");
        Roll();
    });
}

ExpUpgradeItem& ExpUpgradeSystem::Add(ItemPtr item) {
    mItems.push_back(std::move(item));
    return *mItems.back();
}

void ExpUpgradeSystem::ResetData() {
    mItems.clear();
    ExpUpgradeCatalog::Build(*this);
    Dictionary.clear();
    // A repeated key would leave both items in mItems but only the later one in Dictionary.
    for (auto& item : mItems) Dictionary[item->Key()] = item;
}

void ExpUpgradeSystem::Offer(std::vector<ExpUpgradeItem*> candidates) {
    if (candidates.size() >= 4) {
        Random& rng = Engine::Current().Rng();
        for (int i = 0; i < 4; ++i) rng.TakeOut(candidates)->Visible = true;
    } else {
        // Three candidates are all shown without a draw; an empty list leaves nothing on offer.
        for (auto* item : candidates) item->Visible = true;
    }
}

void ExpUpgradeSystem::Roll() {
    for (auto& item : mItems) item->Visible = false;
    std::vector<ExpUpgradeItem*> candidates;
    for (auto& item : mItems)
        if (!item->UpgradeFinish()) candidates.push_back(item.get());
    Offer(std::move(candidates));
}

void ExpUpgradeSystem::RandomWeapon() {
    for (auto& item : mItems) item->Visible = false;
    std::vector<ExpUpgradeItem*> candidates;
    for (auto& item : mItems)
        if (item->IsWeapon) candidates.push_back(item.get());
    Offer(std::move(candidates));
}

void ExpUpgradeSystem::CheckAllUnlockedFinish() {
    auto* system = Global::System<ExpUpgradeSystem>();
    // Without a registered system the flag keeps its last value.
    if (!system) return;
    bool all = true;
    for (auto& item : system->mItems) all = all && item->UpgradeFinish();
    AllUnlockedFinish = all;
}

ExpUpgradeItem* ExpUpgradeSystem::Find(const std::string& key) const {
    auto it = Dictionary.find(key);
    return it == Dictionary.end() ? nullptr : it->second.get();
}

bool ExpUpgradeSystem::CanPair(const ExpUpgradeItem& item) const {
    // For simple_sword, level 7 with simple_critical at level 1 and SuperSword still false gives
    // true.
    if (item.CurrentLevel.Value() < 7) return false;
    auto pair = Pairs.find(item.Key());
    if (pair == Pairs.end()) return false;
    ExpUpgradeItem* partner = Find(pair->second);
    if (!partner || partner->CurrentLevel.Value() < 1) return false;
    auto flag = PairedProperties.find(item.Key());
    return flag != PairedProperties.end() && !flag->second->Value();
}

// CanPair is not consulted here; the caller has to do so beforehand.
void ExpUpgradeSystem::Pair(ExpUpgradeItem& item) {
    while (!item.UpgradeFinish()) item.Upgrade();
    auto flag = PairedProperties.find(item.Key());
    if (flag != PairedProperties.end()) *flag->second = true;
}

}  // namespace Brackenholt
