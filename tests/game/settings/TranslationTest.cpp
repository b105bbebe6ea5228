// The English table covers every text the game sets, and English is what gets drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "game/settings/OptionsHost.h"
#include "platform/content/ContentLoader.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Localization.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"
#include "settings/TranslationTable.h"

namespace Brackenholt::Testing {
namespace {

namespace fs = std::filesystem;

// One Chinese text found by the scan, with the bare file name for failure messages.
struct Literal {
    std::string Where;
    std::string Text;
};

// Code points of the CJK blocks, CJK punctuation and full-width forms: what English must not show.
bool HasChinese(const std::string& text) {
    // Decodes UTF-8 by hand, one character a round. For 开, bytes E5 BC 80, two more bytes follow
    // the first: cp starts as 5, becomes 0x17C, then 0x5F00, which lies in the first range.
    for (std::size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        std::uint32_t cp = c;
        int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
        // three following bytes.
        if (extra) cp = c & (0x3F >> extra);
        // The length check ends a sequence cut off at the end of the text without reading past it.
        for (int k = 1; k <= extra && i + static_cast<std::size_t>(k) < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(extra) + 1;
        // Signs such as · and × lie outside both ranges, so English may keep them, while the
        // bracket 【 at 0x3010 counts as Chinese.
        if (cp >= 0x2E80 && cp <= 0x9FFF) return true;
        if (cp >= 0xFF00 && cp <= 0xFFEF) return true;
    }
    return false;
}

// Every byte of a multi-byte UTF-8 character is 0x80 or higher, so splitting at lower bytes never
// cuts a character. "剑Lv3:\n攻击力+2" gives "剑" and "攻击力".
std::vector<std::string> NonAsciiRuns(const std::string& text) {
    std::vector<std::string> runs;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t start = i;
        while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80) ++i;
        if (i > start) runs.push_back(text.substr(start, i - start));
        else ++i;
    }
    return runs;
}

// A file that cannot be opened gives an empty string: ScanCpp finds nothing in it, while the JSON
// parser throws.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The string literals of a C++ source, comments skipped, escapes resolved.
void ScanCpp(const fs::path& file, std::vector<Literal>& out) {
    const std::string src = ReadFile(file);
    for (std::size_t i = 0; i < src.size(); ++i) {
        if (src.compare(i, 2, "//") == 0) {
            // Stops on the newline itself; the loop's own increment steps past it.
            i = src.find('\n', i);
            if (i == std::string::npos) return;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i);
            if (i == std::string::npos) return;
            // The search stops at the star, so one more step is needed to reach the slash.
            ++i;
        } else if (src[i] == '\'') {
            // Jumps to the closing quote, 2 ahead for a plain character and 3 for an escaped one.
            i += src[i + 1] == '\\' ? 3 : 2;  // '"' is no string
        } else if (src[i] == '"') {
            std::string text;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                if (src[i] != '\\') {
                    text += src[i];
                    continue;
                }
                // The character after a backslash is consumed here, so an escaped quote does not
                // end the string. Apart from n and t it stands for itself, which suits \" and \\.
                char e = src[++i];
                text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            }
            if (HasChinese(text)) out.push_back({file.filename().string(), text});
        }
    }
}

void ScanJson(const fs::path& file, const nlohmann::json& j, std::vector<Literal>& out) {
    if (j.is_string() && HasChinese(j.get<std::string>()))
        out.push_back({file.filename().string(), j.get<std::string>()});
    // Covers arrays and objects. Iterating an object yields its values, so keys are not collected
    // as texts.
    if (j.is_structured())
        for (const auto& child : j) ScanJson(file, child, out);
}

// Reads the source tree while the test runs, so that tree must be present on disk and not only the
// built content.
std::vector<Literal> GameTexts() {
    std::vector<Literal> out;
    const fs::path root = BRACKENHOLT_SOURCE_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(root / "src")) {
        std::string ext = entry.path().extension().string();
        if (ext == ".cpp" || ext == ".h") ScanCpp(entry.path(), out);
    }
    for (const auto& entry : fs::recursive_directory_iterator(root / "content" / "templates"))
        if (entry.path().extension() == ".json")
            ScanJson(entry.path(), nlohmann::json::parse(ReadFile(entry.path())), out);
    return out;
}

// The table as the game loads it: from the built content, through the strict loader.
Localization EnglishFromContent() {
    Engine engine;
    engine.SetContentDir(BRACKENHOLT_CONTENT_DIR);
    Renderer::Install(engine, RendererSettings{});
    ContentLoadResult loaded = LoadContent(engine);
    EXPECT_TRUE(loaded.Ok()) << loaded.Error;
    Localization l;
    auto table = engine.Assets().Get<TranslationTable>(OptionsService::EnglishTable);
    // Only reported, since ASSERT cannot be used in a function returning a value. Without a table
    // the caller gets a Localization with no entries set.
    EXPECT_NE(table, nullptr);
    if (table) l.SetTable(table->Entries);
    l.SetEnabled(true);
    return l;
}

TEST(Translation, TheEnglishTableCoversEveryChineseTextOfTheSourcesAndTemplates) {
    Localization english = EnglishFromContent();
    std::vector<Literal> texts = GameTexts();
    ASSERT_FALSE(texts.empty()) << "the scan found the game's texts";
    // Matches one pair of braces with none inside, so "等级:{0}" is looked up as "等级:7".
    static const std::regex placeholder(R"(\{[^{}]*\})");
    for (const Literal& literal : texts) {
        // As the game sets it: its format's places filled with a number.
        std::string shown = std::regex_replace(literal.Text, placeholder, "7");
        std::string translated = english.Translate(shown);
        EXPECT_FALSE(HasChinese(translated)) << literal.Where << ": \"" << shown << "\" -> \"" << translated << "\"";
        // Texts are also put together at run time: each piece must stand on its own too.
        for (const std::string& run : NonAsciiRuns(shown))
            EXPECT_FALSE(HasChinese(english.Translate(run))) << literal.Where << ": the piece \"" << run << "\"";
    }
}

TEST(Translation, TextsTheGameSetsReadAsAPersonWouldWriteThem) {
    Localization english = EnglishFromContent();
    struct Row {
        const char* Chinese;
        const char* English;
    };
    // Whole strings are compared, so numbers, line breaks, spacing and markup tags must come
    // through as well as the words. In the last row the full-width brackets turn into plain ones
    // with a space in front.
    const Row rows[] = {
        {"等级:12", "Level: 12"},
        {"时间:01:05", "Time: 01:05"},
        {"剑Lv3:\n攻击力+2 间隔-0.25s", "Sword Lv3:\nDamage +2, interval -0.25s"},
        {"坚持 15 分钟\n奖励 1000 金币", "Survive 15 minutes\nReward: 1000 coins"},
        {"金币掉落概率提升 Lv2 1000 金币", "Coin drop chance up Lv2 1000 coins"},
        {"存活时间:02:05    等级:4\n击杀:31    本局金币:1040",
         "Survived: 02:05    Level: 4\nKills: 31    Coins this run: 1040"},
        {"<b>成就 坚持三分钟 达成!</b>", "<b>Achievement unlocked: Three minutes!</b>"},
        {"约 12 分钟 · 29 波\n敌人血量最高 ×4.2", "About 12 min · 29 waves\nEnemy HP up to ×4.2"},
        {"<b>坚持三分钟<color=green>【已完成】</color></b>\n坚持 3 分钟\n奖励 1000 金币",
         "<b>Three minutes<color=green> [Done]</color></b>\nSurvive 3 minutes\nReward: 1000 coins"},
    };
    for (const Row& row : rows) EXPECT_EQ(english.Translate(row.Chinese), row.English);
}

class DrawnLanguageTest : public OptionsTest {};

TEST_F(DrawnLanguageTest, EnglishIsWhatTheStartScreenDrawsWhileItsTextsStayTheGames) {
    Launch();
    Text* label = Start().BtnStartGame->Object().GetComponentInChildren<Text>();
    ASSERT_NE(label, nullptr);
    UiSystem& ui = *Host().Services().Ui;
    // Counts the quads laid out, one for each character here, so the number alone tells the
    // languages apart: 4 for 开始游戏, 5 for Start. The wide rectangle leaves room for either text.
    auto glyphs = [&] { return LayoutText(ui.Fonts(), *label, Rect{0, 0, 2000, 200}, 1).Quads.size(); };
    EXPECT_EQ(glyphs(), 4u) << "开始游戏";
    Options().SetLanguage(GameSettings::English);
    EXPECT_EQ(glyphs(), 5u) << "Start";
    EXPECT_EQ(label->GetText(), "开始游戏") << "the game's own text is untouched";
    Options().SetLanguage(GameSettings::Chinese);
    EXPECT_EQ(glyphs(), 4u);
}

}  // namespace
}  // namespace Brackenholt::Testing
