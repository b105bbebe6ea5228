/*
 * Runs a table of inputs through the rich text parser and compares the resulting runs, then checks
 * colour names on their own.
 */
#include "platform/ui/RichText.h"

#include <gtest/gtest.h>

namespace Brackenholt {
namespace {

struct Case {
    const char* Input;
    // Each run is its text, whether it is bold, and a colour that stays empty when no tag sets
    // one.
    std::vector<TextRun> Expected;
};

// The named green has a channel of 128, unlike #00ff00 below, which gives a full 1.
const Color kGreen{0, 128 / 255.0f, 0, 1};
// The last two hex digits are the alpha: 0x80 is 128 of 255.
const Color kRedHalf{1, 0, 0, 128 / 255.0f};

TEST(RichText, ParsesKnownTagsAndKeepsTheRestAsText) {
    const Case cases[] = {
        {"plain", {{"plain", false, {}}}},
        {"<b>bold</b> after", {{"bold", true, {}}, {" after", false, {}}}},
        {"<b>成就 坚持三分钟 达成!</b>", {{"成就 坚持三分钟 达成!", true, {}}}},
        {"a<color=green>【已完成】</color>b", {{"a", false, {}}, {"【已完成】", false, kGreen}, {"b", false, {}}}},
        {"<color=#FF000080>x</color>", {{"x", false, kRedHalf}}},
        {"<b>n<color=green>m</color></b>\nd",
         {{"n", true, {}}, {"m", true, kGreen}, {"\nd", false, {}}}},
        // unknown, unclosed and crossed tags are drawn as they stand
        {"<i>x</i>", {{"<i>x</i>", false, {}}}},
        {"<b>open", {{"<b>open", false, {}}}},
        {"close</b>", {{"close</b>", false, {}}}},
        {"<color=nope>x</color>", {{"<color=nope>x</color>", false, {}}}},
        {"<b><color=red>x</b></color>", {{"<b>", false, {}}, {"x</b>", false, Color{1, 0, 0, 1}}}},
        {"a < b > c", {{"a < b > c", false, {}}}},
        {"<", {{"<", false, {}}}},
        {"", {}},
    };
    // In the crossed row, </b> arrives while the colour is still open, so both bold tags stay text
    // and "x</b>" is red.
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.Input), c.Expected) << c.Input;
}

TEST(RichText, ColourNames) {
    EXPECT_EQ(ParseColorName("#00ff00"), (Color{0, 1, 0, 1}));
    // Refused for its length, and the next one for digits that are not hexadecimal.
    EXPECT_FALSE(ParseColorName("#12345"));
    EXPECT_FALSE(ParseColorName("#gg0000"));
    EXPECT_TRUE(ParseColorName("yellow"));
}

}  // namespace
}  // namespace Brackenholt
