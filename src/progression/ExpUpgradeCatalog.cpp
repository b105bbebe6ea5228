/*
 * Fills the experience upgrade system with weapons, the bomb and passive abilities, each described
 * by a table with one row per level. A row pairs a text with an effect on Global's values; the
 * item's description callback formats the text and its upgrade callback runs the effect. Weapon
 * and bomb effects are mostly increments, so their totals come out right only if each level runs
 * once. Passives, apart from the projectile count, assign a fixed value per level instead.
 */
#include "progression/ExpUpgradeCatalog.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Assert.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"

namespace Brackenholt {

namespace {

// Text is a bare pointer that the table does not own, so it must outlive the item; the rows here
// use string literals. "{0}" in it stands for the level.
struct LevelRow {
    const char* Text;
    std::function<void()> Effect;
};

using LevelTable = std::vector<LevelRow>;

// Assigns the sum back through the observable, so a call builds on whatever earlier levels left
// there.
void Plus(ObservableValue<float>& value, float amount) { value = value.Value() + amount; }
// The observable's type picks the overload, so a whole number such as 1 may be passed for a float
// value too.
void Plus(ObservableValue<int>& value, int amount) { value = value.Value() + amount; }
// Repeated factors compound: 1.25 applied twice gives 1.5625, not 1.5.
void Times(ObservableValue<float>& value, float factor) { value = value.Value() * factor; }

std::string FormatLevel(const char* text, int level) {
    std::string result = text;
    const std::string number = std::to_string(level);
    // Replaces each three-character "{0}" and resumes after the inserted digits, so inserted text
    // is not scanned again. "Lv{0}" at level 10 becomes "Lv10".
    for (auto at = result.find("{0}"); at != std::string::npos; at = result.find("{0}", at + number.size()))
        result.replace(at, 3, number);
    return result;
}

std::shared_ptr<ExpUpgradeItem> NewItem(bool isWeapon, const char* key, const char* name, const char* iconName) {
    auto item = std::make_shared<ExpUpgradeItem>(isWeapon);
    item->WithKey(key).WithName(name).WithIconName(iconName);
    return item;
}

// Sets only what is displayed for the combined form; no effect is attached here.
void WithPairedForm(ExpUpgradeItem& item, const char* name, const char* iconName, const char* description) {
    item.WithPairedName(name).WithPairedIconName(iconName).WithPairedDescription(description);
}

// Levels outside the table describe nothing and change nothing.
void AddWithLevels(ExpUpgradeSystem& system, std::shared_ptr<ExpUpgradeItem> item, int maxLevel, LevelTable rows) {
    // The range test below trusts maxLevel, not the table's size: with nine rows and a maximum of
    // 10, level 10 would read past the end. The check must also precede the move that empties
    // rows.
    BH_ASSERT(static_cast<int>(rows.size()) == maxLevel, "one row per level");
    // Both callbacks outlive this call and share the one table, which stays alive as long as
    // either callback does.
    auto table = std::make_shared<const LevelTable>(std::move(rows));
    // Levels count from 1 and rows from 0: level 1 reads row 0 and level 10 row 9, while 0 and 11
    // are turned away when the maximum is 10.
    auto inRange = [maxLevel](int level) { return level >= 1 && level <= maxLevel; };
    item->WithMaxLevel(maxLevel)
        .WithDescription([table, inRange](int level) {
            return inRange(level) ? FormatLevel((*table)[static_cast<std::size_t>(level - 1)].Text, level)
                                  : std::string();
        })
        .OnUpgrade([table, inRange](ExpUpgradeItem&, int level) {
            if (inRange(level)) (*table)[static_cast<std::size_t>(level - 1)].Effect();
        });
    system.Add(std::move(item));
}

// Levels 2 to 10 add up to 21 damage, 8 swords and 2 range, and take 1 second off the interval in
// four steps. Keep that sum in mind when changing the starting interval, which has to be longer
// than 1 second to stay positive.
void AddSword(ExpUpgradeSystem& system) {
    auto item = NewItem(true, "simple_sword", "剑", "simple_sword_icon");
    WithPairedForm(*item, "合成后的剑", "paired_simple_sword_icon", "攻击力翻倍 攻击范围翻倍");
    // Called while the table is built, it returns the effect to store. The inner lambda copies the
    // damage because the parameter is gone by the time the level is reached.
    auto damageCount = [](float damage) {
        return [damage] {
            Plus(Global::SimpleAbilityDamage, damage);
            Plus(Global::SimpleSwordCount, 2);
        };
    };
    auto damageInterval = [](float damage) {
        return [damage] {
            Plus(Global::SimpleAbilityDamage, damage);
            Plus(Global::SimpleAbilityDuration, -0.25f);
        };
    };
    AddWithLevels(system, item, 10,
                  {
                      {"剑Lv{0}:攻击身边的敌人", [] { Global::SimpleSwordUnlocked = true; }},
                      {"剑Lv{0}:\n攻击力+3 数量+2", damageCount(3)},
                      {"剑Lv{0}:\n攻击力+2 间隔-0.25s", damageInterval(2)},
                      {"剑Lv{0}:\n攻击力+2 间隔-0.25s", damageInterval(2)},
                      {"剑Lv{0}:\n攻击力+3 数量+2", damageCount(3)},
                      {"剑Lv{0}:\n范围+1 间隔-0.25s",
                       [] {
                           Plus(Global::SimpleSwordRange, 1);
                           Plus(Global::SimpleAbilityDuration, -0.25f);
                       }},
                      {"剑Lv{0}:\n攻击力+3 数量+2", damageCount(3)},
                      {"剑Lv{0}:\n攻击力+2 范围+1",
                       [] {
                           Plus(Global::SimpleAbilityDamage, 2);
                           Plus(Global::SimpleSwordRange, 1);
                       }},
                      {"剑Lv{0}:\n攻击力+3 间隔-0.25s", damageInterval(3)},
                      {"剑Lv{0}:\n攻击力+3 数量+2", damageCount(3)},
                  });
}

void AddGuardSwords(ExpUpgradeSystem& system) {
    auto item = NewItem(true, "rotate_sword", "守卫剑", "rotate_sword_icon");
    WithPairedForm(*item, "合成后的守卫剑", "paired_rotate_sword_icon", "攻击力翻倍 旋转速度翻倍");
    auto countDamage = [] {
        Plus(Global::RotateSwordCount, 1);
        Plus(Global::RotateSwordDamage, 1);
    };
    // The text's "+ 2" is two increments of one.
    auto damageSpeed = [] {
        Plus(Global::RotateSwordDamage, 1);
        Plus(Global::RotateSwordDamage, 1);
        Times(Global::RotateSwordSpeed, 1.25f);
    };
    AddWithLevels(system, item, 10,
                  {
                      {"守卫剑 Lv{0}: \n环绕主角身边的剑", [] { Global::RotateSwordUnlocked = true; }},
                      {"守卫剑 Lv{0}: \n数量 + 1 攻击力 + 1", countDamage},
                      {"守卫剑 Lv{0}: \n攻击力 + 2 速度+25%", damageSpeed},
                      {"守卫剑 Lv{0}: \n速度+50%", [] { Times(Global::RotateSwordSpeed, 1.5f); }},
                      {"守卫剑 Lv{0}: \n数量 + 1 攻击力 + 1", countDamage},
                      {"守卫剑 Lv{0}: \n攻击力 + 2 速度+25%", damageSpeed},
                      {"守卫剑 Lv{0}: \n数量 + 1 攻击力 + 1", countDamage},
                      {"守卫剑 Lv{0}: \n攻击力 + 2 速度+25%", damageSpeed},
                      {"守卫剑 Lv{0}: \n数量 + 1 攻击力 + 1", countDamage},
                      {"守卫剑 Lv{0}: \n攻击力 + 2 速度+25%", damageSpeed},
                  });
}

// Passes false for isWeapon, unlike the other four items with a combined form. Nine upgrades after
// the unlock add 45 damage and 0.5 drop chance: eight steps of 0.05 and a last one of 0.1.
void AddBomb(ExpUpgradeSystem& system) {
    auto item = NewItem(false, "simple_bomb", "炸弹", "bomb_icon");
    WithPairedForm(*item, "合成后的炸弹", "paired_bomb_icon", "每隔 15 秒爆炸一次");
    LevelTable rows{{"炸弹 Lv{0}:\n攻击全部敌人(怪物掉落)", [] { Global::BombUnlocked = true; }}};
    // The counter only fixes how many equal rows are made, levels 2 to 9; the number in the text
    // is filled in when the description is asked for. Changing these bounds means changing the
    // maximum passed below.
    for (int level = 2; level <= 9; ++level) {
        rows.push_back({"炸弹 Lv{0}:\n掉落概率+5% 攻击力+5", [] {
                            Plus(Global::BombDamage, 5);
                            Plus(Global::BombPercent, 0.05f);
                        }});
    }
    rows.push_back({"炸弹 Lv{0}:\n掉落概率+10% 攻击力+5", [] {
                        Plus(Global::BombDamage, 5);
                        Plus(Global::BombPercent, 0.1f);
                    }});
    AddWithLevels(system, item, 10, std::move(rows));
}

// Levels 2 to 10 add 14 damage, 10 knives and 2 pierce, and shorten the interval by 0.5 seconds in
// five steps.
void AddFlyingKnife(ExpUpgradeSystem& system) {
    auto item = NewItem(true, "simple_knife", "飞刀", "simple_knife_icon");
    WithPairedForm(*item, "合成后的飞刀", "paired_simple_knife_icon", "攻击力翻倍");
    auto damageCount = [] {
        Plus(Global::SimpleKnifeDamage, 3);
        Plus(Global::SimpleKnifeCount, 1);
    };
    auto intervalCount = [] {
        Plus(Global::SimpleKnifeDuration, -0.1f);
        Plus(Global::SimpleKnifeCount, 1);
    };
    auto intervalPierceCount = [] {
        Plus(Global::SimpleKnifeDuration, -0.1f);
        // This counter is what the level text calls pierce.
        Plus(Global::SimpleKnifeAttackCount, 1);
        Plus(Global::SimpleKnifeCount, 1);
    };
    AddWithLevels(system, item, 10,
                  {
                      {"飞刀 Lv{0}:\n向最近的敌人发射一把飞刀", [] { Global::SimpleKnifeUnlocked = true; }},
                      {"飞刀 Lv{0}:\n攻击力+3 数量+2",
                       [] {
                           Plus(Global::SimpleKnifeDamage, 3);
                           Plus(Global::SimpleKnifeCount, 2);
                       }},
                      {"飞刀 Lv{0}:\n间隔-0.1s 攻击力+2 数量+1",
                       [] {
                           Plus(Global::SimpleKnifeDuration, -0.1f);
                           Plus(Global::SimpleKnifeDamage, 2);
                           Plus(Global::SimpleKnifeCount, 1);
                       }},
                      {"飞刀 Lv{0}:\n间隔-0.1s 穿透+1 数量+1", intervalPierceCount},
                      {"飞刀 Lv{0}:\n攻击力+3 数量+1", damageCount},
                      {"飞刀 Lv{0}:\n间隔-0.1s 数量+1", intervalCount},
                      {"飞刀 Lv{0}:\n间隔-0.1s 穿透+1 数量+1", intervalPierceCount},
                      {"飞刀 Lv{0}:\n攻击力+3 数量+1", damageCount},
                      {"飞刀 Lv{0}:\n间隔-0.1s 数量+1", intervalCount},
                      {"飞刀 Lv{0}:\n攻击力+3 数量+1", damageCount},
                  });
}

// Each level after the unlock changes one value. In total they add 12 damage and 3 balls, and two
// factors of 1.2 bring the speed to 1.44 times its start.
void AddBasketBall(ExpUpgradeSystem& system) {
    auto item = NewItem(true, "basket_ball", "篮球", "ball_icon");
    WithPairedForm(*item, "合成后的篮球", "paired_ball_icon", "攻击力翻倍 体积变大");
    auto damage = [] { Plus(Global::BasketBallDamage, 3); };
    auto count = [] { Plus(Global::BasketBallCount, 1); };
    auto speed = [] { Times(Global::BasketBallSpeed, 1.2f); };
    AddWithLevels(system, item, 10,
                  {
                      {"篮球 Lv{0}:\n在屏幕内反弹的篮球", [] { Global::BasketBallUnlocked = true; }},
                      {"篮球 Lv{0}:\n攻击力+3", damage},
                      {"篮球 Lv{0}:\n数量+1", count},
                      {"篮球 Lv{0}:\n攻击力+3", damage},
                      {"篮球 Lv{0}:\n数量+1", count},
                      {"篮球 Lv{0}:\n攻击力+3", damage},
                      {"篮球 Lv{0}:\n速度+20%", speed},
                      {"篮球 Lv{0}:\n攻击力+3", damage},
                      {"篮球 Lv{0}:\n速度+20%", speed},
                      {"篮球 Lv{0}:\n数量+1", count},
                  });
}

// A passive whose every level assigns a fixed value.
template <class T>
void AddFixedLevels(ExpUpgradeSystem& system, std::shared_ptr<ExpUpgradeItem> item, ObservableValue<T>& value,
                    std::vector<std::pair<const char*, T>> levels) {
    LevelTable rows;
    // The observable is held by reference and must outlive the item, while the target is copied.
    // The copy is spelled out because a structured binding cannot be captured directly before
    // C++20.
    for (auto& [text, target] : levels) rows.push_back({text, [&value, target = target] { value = target; }});
    // Counted before the call, since the order in which arguments are evaluated is unspecified and
    // rows might already have been moved from.
    int maxLevel = static_cast<int>(rows.size());
    AddWithLevels(system, std::move(item), maxLevel, std::move(rows));
}

void AddPassives(ExpUpgradeSystem& system) {
    // Each level replaces the rate: after level 2 it is 0.28, not 0.15 plus 0.28.
    AddFixedLevels<float>(system, NewItem(false, "simple_critical", "暴击", "critical_icon"), Global::CriticalRate,
                          {
                              {"暴击 Lv{0}:\n每次伤害 15% 概率暴击", 0.15f},
                              {"暴击 Lv{0}:\n每次伤害 28% 概率暴击", 0.28f},
                              {"暴击 Lv{0}:\n每次伤害 43% 概率暴击", 0.43f},
                              {"暴击 Lv{0}:\n每次伤害 50% 概率暴击", 0.5f},
                              {"暴击 Lv{0}:\n每次伤害 80% 概率暴击", 0.8f},
                          });
    // The stored value is a full multiplier with the base included, so the text's 20% extra is
    // 1.2.
    AddFixedLevels<float>(system, NewItem(false, "damage_rate", "伤害率", "damage_icon"), Global::DamageRate,
                          {
                              {"伤害率 Lv{0}:\n增加 20% 额外伤害", 1.2f},
                              {"伤害率 Lv{0}:\n增加 40% 额外伤害", 1.4f},
                              {"伤害率 Lv{0}:\n增加 60% 额外伤害", 1.6f},
                              {"伤害率 Lv{0}:\n增加 80% 额外伤害", 1.8f},
                              {"伤害率 Lv{0}:\n增加 100% 额外伤害", 2.0f},
                          });
    // The texts state the running total; each level adds one.
    auto more = [] { Plus(Global::AdditionalFlyThingCount, 1); };
    AddWithLevels(system, NewItem(false, "simple_fly_count", "飞射物", "fly_icon"), 3,
                  {
                      {"飞射物 Lv{0}:\n额外增加 1 个飞射物", more},
                      {"飞射物 Lv{0}:\n额外增加 2 个飞射物", more},
                      {"飞射物 Lv{0}:\n额外增加 3 个飞射物", more},
                  });
    // Also a multiplier with the base included. The last step is larger than the others, from 2.0
    // to 2.5.
    AddFixedLevels<float>(system, NewItem(false, "movement_speed_rate", "移动速度", "movement_icon"),
                          Global::MovementSpeedRate,
                          {
                              {"移动速度 Lv{0}:\n增加 25% 移动速度", 1.25f},
                              {"移动速度 Lv{0}:\n增加 50% 移动速度", 1.5f},
                              {"移动速度 Lv{0}:\n增加 75% 移动速度", 1.75f},
                              {"移动速度 Lv{0}:\n增加 100% 移动速度", 2.0f},
                              {"移动速度 Lv{0}:\n增加 150% 移动速度", 2.5f},
                          });
    // An extra 100% means twice the base, hence 2.0 at level 1.
    AddFixedLevels<float>(system, NewItem(false, "simple_collectable_area", "拾取范围", "collectable_icon"),
                          Global::CollectableArea,
                          {
                              {"拾取范围 Lv{0}:\n额外增加 100% 范围", 2.0f},
                              {"拾取范围 Lv{0}:\n额外增加 200% 范围", 3.0f},
                              {"拾取范围 Lv{0}:\n额外增加 300% 范围", 4.0f},
                          });
    // Unlike the multipliers above, this holds only the extra share, so 5% is 0.05 with no base of
    // 1.
    AddFixedLevels<float>(system, NewItem(false, "simple_exp", "经验值", "exp_icon"), Global::AdditionalExpPercent,
                          {
                              {"经验值 Lv{0}:\n额外增加 5% 掉落概率", 0.05f},
                              {"经验值 Lv{0}:\n额外增加 8% 掉落概率", 0.08f},
                              {"经验值 Lv{0}:\n额外增加 12% 掉落概率", 0.12f},
                              {"经验值 Lv{0}:\n额外增加 17% 掉落概率", 0.17f},
                              {"经验值 Lv{0}:\n额外增加 25% 掉落概率", 0.25f},
                          });
}

}  // namespace

// Only registers the items: Global's values stay as they are until an upgrade callback runs. The
// calls fix the order in which the system receives the items, and a second call would hand it all
// of them again.
void ExpUpgradeCatalog::Build(ExpUpgradeSystem& system) {
    AddSword(system);
    AddGuardSwords(system);
    AddBomb(system);
    AddFlyingKnife(system);
    AddBasketBall(system);
    AddPassives(system);
}

}  // namespace Brackenholt
