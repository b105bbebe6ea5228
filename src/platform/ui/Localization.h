#pragma once
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/EngineService.h"

namespace Brackenholt {

/// Shows the UI's texts in another language. It maps texts as the game writes them to their
/// translation when they are laid out for drawing, so game code keeps setting (and comparing)
/// its own texts. A table entry is a pattern: every number in it stands for any number, so
/// "Lv3" and "Lv12" share the entry "Lv{}" and the numbers are put back in order. An entry
/// may hold one slot `{*}` for a text put together at run time ("成就 {*} 达成!"): what
/// stands in the slot is translated on its own. A text that matches nothing has each run of
/// its non-ASCII characters translated instead. Off (the default), or without the service,
/// every text is drawn as it is written.
class Localization : public EngineService {
public:
    static constexpr int Order = ServiceOrder::Localization;
    struct Entry {
        std::string Source;
        std::string Translation;
    };

    /// The running engine's localization, or null when it has none.
    static Localization* Current();
    /// The text to draw for `text` through the running engine's localization.
    static const std::string& ForDrawing(const std::string& text);

    /// Replaces the table. Sources are turned into patterns here, so they may be written
    /// with numbers or with `{}`.
    void SetTable(const std::vector<Entry>& entries);
    void SetEnabled(bool on);
    bool Enabled() const { return mEnabled; }
    std::size_t TableSize() const { return mTable.size(); }

    /// The translation of `text`, or `text` itself when off or when nothing matches. The
    /// reference is good until the next call; copy it to keep it.
    const std::string& Translate(const std::string& text);

    /// `text` with every number (digits, with one decimal point between digits) replaced by
    /// `{}`; the numbers go to `numbers` in order when it is given.
    static std::string Pattern(const std::string& text, std::vector<std::string>* numbers = nullptr);
    /// How many `{}` a pattern or translation holds.
    static int Placeholders(const std::string& text);
    /// The slot of a source or translation.
    static constexpr const char* Slot = "{*}";

private:
    struct Slotted {
        std::string Prefix, Suffix;      // of the source's pattern, around the slot
        std::string ToPrefix, ToSuffix;  // of the translation
    };
    bool Lookup(const std::string& text, std::string& out) const;
    bool LookupSlotted(const std::string& pattern, const std::vector<std::string>& numbers, std::string& out) const;
    std::string TranslateRuns(const std::string& text) const;

    std::unordered_map<std::string, std::string> mTable;  // by source pattern
    std::vector<Slotted> mSlotted;
    std::unordered_map<std::string, std::string> mCache;  // by text as written
    bool mEnabled = false;
};

}  // namespace Brackenholt
