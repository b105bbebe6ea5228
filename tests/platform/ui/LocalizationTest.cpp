#include "platform/ui/Localization.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace Brackenholt {
namespace {

Localization MakeTable() {
    Localization l;
    l.SetTable({
        {"等级:{}", "Level: {}"},
        {"时间:00:00", "Time: {}:{}"},  // written with numbers: any numbers match
        {"剑Lv{}:\n攻击力+{} 间隔-{}s", "Sword Lv{}:\nDamage +{}, interval -{}s"},
        {"成就", "Achievement"},
        {"坚持三分钟", "Three minutes"},
        {"达成", "unlocked"},
        {"金币", "coins"},
        {"开始游戏", "Start"},
        {"<b>成就 {*} 达成!</b>", "<b>Achievement unlocked: {*}!</b>"},
        {"{*} {} 金币", "{*}: {} coins"},
    });
    l.SetEnabled(true);
    return l;
}

TEST(Localization, TranslatesWholeTextsPatternsAndRunsOfTextsPutTogether) {
    struct Row {
        const char* Shown;
        const char* Expected;
    };
    const Row rows[] = {
        {"开始游戏", "Start"},
        {"等级:3", "Level: 3"},
        {"等级:120", "Level: 120"},
        {"时间:01:05", "Time: 01:05"},
        {"剑Lv2:\n攻击力+3 间隔-0.25s", "Sword Lv2:\nDamage +3, interval -0.25s"},
        // Put together at run time: the slot's text is translated on its own, numbers and all.
        {"<b>成就 坚持三分钟 达成!</b>", "<b>Achievement unlocked: Three minutes!</b>"},
        {"等级:3 100 金币", "Level: 3: 100 coins"},
        // No entry at all: each run alone, with spaces where a word meets a number.
        {"成就 坚持三分钟", "Achievement Three minutes"},
        {"100金币", "100 coins"},
        {"未知 的字", "未知 的字"},  // nothing known: as written
        {"Brackenholt", "Brackenholt"},
        {"", ""},
    };
    Localization l = MakeTable();
    for (const Row& row : rows) EXPECT_EQ(l.Translate(row.Shown), row.Expected) << row.Shown;
    // Asked again (from the cache), the same.
    EXPECT_EQ(l.Translate("等级:3"), "Level: 3");
}

TEST(Localization, OffOrWithoutTheServiceTextsAreDrawnAsWritten) {
    Localization l = MakeTable();
    l.SetEnabled(false);
    EXPECT_EQ(l.Translate("开始游戏"), "开始游戏");
    l.SetEnabled(true);
    EXPECT_EQ(l.Translate("开始游戏"), "Start");

    Engine engine;
    EXPECT_EQ(Localization::ForDrawing("开始游戏"), "开始游戏");
    auto* service = engine.AddService(std::make_unique<Localization>(MakeTable()));
    EXPECT_EQ(Localization::ForDrawing("开始游戏"), "Start");
    service->SetEnabled(false);
    EXPECT_EQ(Localization::ForDrawing("开始游戏"), "开始游戏");
}

TEST(Localization, PatternsStandForEveryNumberInOrder) {
    std::vector<std::string> numbers;
    EXPECT_EQ(Localization::Pattern("间隔-0.25s 数量+2 Lv{}", &numbers), "间隔-{}s 数量+{} Lv{}");
    EXPECT_EQ(numbers, (std::vector<std::string>{"0.25", "2"}));
    EXPECT_EQ(Localization::Pattern("1.x 3."), "{}.x {}.");
    EXPECT_EQ(Localization::Placeholders("{} and {} of {x}"), 2);
}

}  // namespace
}  // namespace Brackenholt
