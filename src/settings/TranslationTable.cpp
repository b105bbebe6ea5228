/*
 * Turns translation rows into Localization entries and rejects rows whose placeholders do not
 * match. Parse reduces each source to its pattern, compares that with the translation through the
 * two counting helpers, and keeps the entries in row order.
 */
#include "settings/TranslationTable.h"

#include <set>
#include <string>

#include "platform/content/ContentNode.h"
#include "platform/content/DataKindRegistry.h"

namespace Brackenholt {

BH_REGISTER_DATA_KIND(TranslationTable, TranslationTable::Parse);

namespace {

int Slots(const std::string& text) {
    int n = 0;
    for (std::size_t at = text.find(Localization::Slot); at != std::string::npos;
         at = text.find(Localization::Slot, at + 1))
        ++n;
    return n;
}

// The numbers a slotted entry keeps in front of its slot must stay in front in the translation.
int NumbersBeforeSlot(const std::string& text) {
    std::size_t at = text.find(Localization::Slot);
    // "{} of {*}" gives 1; a text without a slot gives 0.
    return at == std::string::npos ? 0 : Localization::Placeholders(text.substr(0, at));
}

}  // namespace

TranslationTable TranslationTable::Parse(const ContentNode& root) {
    TranslationTable table;
    std::set<std::string> seen;
    for (const ContentNode& row : root.GetList("Strings")) {
        Localization::Entry e{row.GetString("Source"), row.GetString("Text")};
        if (e.Source.empty()) row.Fail("Source", "a translation needs the text it translates");
        if (e.Translation.empty()) row.Fail("Text", "empty translation of \"" + e.Source + "\"");
        // Numbers become {} in the pattern, so "Level 2" and "Level 3" both give "Level {}" and
        // the second row is reported as a duplicate.
        std::string pattern = Localization::Pattern(e.Source);
        if (!seen.insert(pattern).second) row.Fail("Source", "\"" + e.Source + "\" is translated twice");
        if (Localization::Placeholders(e.Translation) != Localization::Placeholders(pattern))
            row.Fail("Text", "\"" + e.Translation + "\" does not hold a {} for each number of \"" + e.Source + "\"");
        if (Slots(pattern) > 1) row.Fail("Source", "\"" + e.Source + "\" holds more than one {*}");
        // Equal counts are not enough: "{} {*}" against "{*} {}" agrees in both, but has one
        // number before the slot versus none, and fails.
        if (Slots(pattern) != Slots(e.Translation) || NumbersBeforeSlot(pattern) != NumbersBeforeSlot(e.Translation))
            row.Fail("Text",
                     "\"" + e.Translation + "\" does not keep the {*} of \"" + e.Source + "\" among the same {}");
        table.Entries.push_back(std::move(e));
    }
    return table;
}

}  // namespace Brackenholt
