#pragma once
#include <vector>

#include "platform/ui/Localization.h"

namespace Brackenholt {

class ContentNode;

/// A translation of the game's texts: `content/data/Translation/<Language>.json` holds
/// `{"Strings": [{"Source": "<the game's text>", "Text": "<its translation>"}, ...]}`. A
/// number in a source stands for any number (Localization); each translation must hold as
/// many `{}` as its source has numbers and `{}`.
struct TranslationTable {
    static constexpr const char* AssetTypeName = "Translation";

    std::vector<Localization::Entry> Entries;

    static TranslationTable Parse(const ContentNode& root);
};

}  // namespace Brackenholt
