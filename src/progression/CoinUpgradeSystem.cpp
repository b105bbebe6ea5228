/*
 * Builds the coin shop's items, restores which ones are bought and saves those flags after a
 * purchase. Buying runs the item's action, which raises a stored Global value and then takes the
 * price; the system-wide signal that follows leads to Save. Loading restores flags only and
 * replays no effect, since the raised values are stored separately.
 */
#include "progression/CoinUpgradeSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Math.h"
#include "state/Global.h"
#include "state/SaveSystem.h"

namespace Brackenholt {

Signal<> CoinUpgradeSystem::OnCoinUpgradeSystemChanged;

namespace {

// Every effect changes its value first and pays afterwards.
// More chance by the amount, but never past 1.
float UpToOne(float chance, float amount) { return std::max(0.0f, std::min(amount, 1.0f - chance)); }

using Raise = std::function<void(float amount)>;

// The effect's amount is what is raised, so what the shop shows is what the player gets.
CoinUpgradeItem::UpgradeAction RaiseThenPay(Raise raise) {
    return [raise = std::move(raise)](CoinUpgradeItem& item) {
        raise(item.GetEffect().Amount);
        Global::AddStored(Global::Coin, "coin", -item.Price());
    };
}

std::shared_ptr<CoinUpgradeItem> NewItem(const char* key, const char* description, int price,
                                         CoinUpgradeItem::Effect effect, Raise raise) {
    auto item = std::make_shared<CoinUpgradeItem>();
    item->WithKey(key).WithDescription(description).WithPrice(price).WithEffect(std::move(effect));
    item->OnUpgrade(RaiseThenPay(std::move(raise)));
    return item;
}

// The amount is added to the chance, not multiplied in: 0.3 becomes 0.4.
const CoinUpgradeItem::Effect kCoinChance{"金币掉落率", 0.1f, true};
const CoinUpgradeItem::Effect kExpChance{"经验掉落率", 0.1f, true};
const CoinUpgradeItem::Effect kMaxHP{"最大血量", 1, false};

}  // namespace

// Load fills in only items that already exist, so the catalogue must be built first.
void CoinUpgradeSystem::OnInit() {
    BuildCatalog();
    Load();
    mChangedSubscription = OnCoinUpgradeSystemChanged.Subscribe([this] { Save(); });
}

CoinUpgradeItem& CoinUpgradeSystem::Add(ItemPtr item) {
    mItems.push_back(std::move(item));
    return *mItems.back();
}

void CoinUpgradeSystem::BuildCatalog() {
    // A chance stops at 1 and hit points at the top of int: the values are stored, and one
    // that left its range would be refused when read back.
    auto coinPercent = [](float amount) {
        // AddStored takes the increase, so it gets only the room left: at 0.95, a step of 0.1
        // shrinks to 0.05.
        Global::AddStored(Global::CoinPercent, "CoinPercent", UpToOne(Global::CoinPercent.Value(), amount));
    };
    auto& coin1 = Add(NewItem("coin_percent_lv1", "金币掉落概率提升 Lv1", 100, kCoinChance, coinPercent));
    auto& coin2 = Add(NewItem("coin_percent_lv2", "金币掉落概率提升 Lv2", 1000, kCoinChance, coinPercent));
    auto& coin3 = Add(NewItem("coin_percent_lv3", "金币掉落概率提升 Lv3", 2000, kCoinChance, coinPercent));
    auto& coin4 = Add(NewItem("coin_percent_lv4", "金币掉落概率提升 Lv4", 5000, kCoinChance, coinPercent));
    // Next returns the step it was given, which lets the chain run on. The first step gets no
    // condition and is on offer at once.
    coin1.Next(coin2).Next(coin3).Next(coin4);

    Add(NewItem("exp_percent", "经验值掉落概率提升", 5, kExpChance, [](float amount) {
        Global::AddStored(Global::ExpPercent, "ExpPercent", UpToOne(Global::ExpPercent.Value(), amount));
    }));

    auto maxHp = [](float amount) { Global::AddStored(Global::MaxHP, "MaxHP", static_cast<int>(std::lround(amount))); };
    static const char* const kHpKeys[] = {"max_hp",  "max_hp1", "max_hp2", "max_hp3", "max_hp4",
                                          "max_hp5", "max_hp6", "max_hp7", "max_hp8", "max_hp9"};
    CoinUpgradeItem* previous = nullptr;
    // Each step costs 1000 more than the one before: max_hp 1000, max_hp1 2000, up to max_hp9 at
    // 10000.
    int price = 1000;
    for (const char* key : kHpKeys) {
        auto& step = Add(NewItem(key, "主角的最大血量+1", price, kMaxHP, maxHp));
        if (previous) previous->Next(step);
        previous = &step;
        price += 1000;
    }
}

void CoinUpgradeSystem::Load() {
    auto* save = Global::System<SaveSystem>();
    if (!save) return;
    for (auto& item : mItems) item->UpgradeFinish = save->LoadBool(item->Key(), false);
}

void CoinUpgradeSystem::Save() {
    auto* save = Global::System<SaveSystem>();
    if (!save) return;
    // The signal does not say which item changed, so the whole catalogue is written. During a
    // purchase this runs inside Upgrade's batch, so flags and payment are committed together.
    for (auto& item : mItems) save->SaveBool(item->Key(), item->UpgradeFinish);
}

}  // namespace Brackenholt
