/*
 * Replaces texts by their translations at drawing time. SetTable splits the entries into exact
 * patterns and slotted ones; Translate then tries the cache, the exact patterns, the slotted
 * entries in table order, and last the separate non-ASCII runs. Numbers are taken out by Pattern
 * before a lookup and put back by Fill, so one entry serves every value. Results are cached by the
 * full text, so whatever changes the outcome has to clear the cache.
 */
#include "platform/ui/Localization.h"

#include <string>

#include "platform/core/Engine.h"

namespace Brackenholt {

namespace {

// Texts change every second (clocks, counters): the cache is dropped rather than left to grow.
constexpr std::size_t kMaxCached = 4096;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Characters that need a space between them and a neighbouring word; with `%` included, a
// translated word after "50%" does not stick to it.
bool IsWordChar(char c) {
    return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '%' || c == ')';
}

bool AllAscii(const std::string& text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// Puts the numbers back into the translation's `{}` in order.
std::string Fill(const std::string& translation, const std::vector<std::string>& numbers) {
    std::string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < translation.size(); ++i) {
        // Once the numbers run out, further `{}` are copied as they stand; numbers left over are
        // dropped.
        if (translation[i] == '{' && i + 1 < translation.size() && translation[i + 1] == '}' && next < numbers.size()) {
            out += numbers[next++];
            ++i;
        } else {
            out += translation[i];
        }
    }
    return out;
}

}  // namespace

Localization* Localization::Current() {
    return Engine::HasCurrent() ? Engine::Current().Service<Localization>() : nullptr;
}

// The result can be `text` itself, so the argument must outlive the use of the returned reference.
const std::string& Localization::ForDrawing(const std::string& text) {
    Localization* current = Current();
    return current ? current->Translate(text) : text;
}

void Localization::SetTable(const std::vector<Entry>& entries) {
    mTable.clear();
    mSlotted.clear();
    mCache.clear();
    for (const Entry& e : entries) {
        // The slot has no digits and so passes through Pattern unchanged, which lets it be
        // searched for afterwards.
        std::string pattern = Pattern(e.Source);
        std::size_t from = pattern.find(Slot), to = e.Translation.find(Slot);
        // An entry counts as slotted only if both sides have the slot. Among plain entries with
        // the same pattern the last one wins.
        if (from == std::string::npos || to == std::string::npos) {
            mTable[pattern] = e.Translation;
            continue;
        }
        std::size_t n = std::char_traits<char>::length(Slot);
        mSlotted.push_back(Slotted{pattern.substr(0, from), pattern.substr(from + n), e.Translation.substr(0, to),
                                   e.Translation.substr(to + n)});
    }
}

void Localization::SetEnabled(bool on) {
    // Clearing also ends the references that Translate returned from the cache.
    if (on != mEnabled) mCache.clear();
    mEnabled = on;
}

std::string Localization::Pattern(const std::string& text, std::vector<std::string>* numbers) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (!IsDigit(text[i])) {
            out += text[i++];
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && IsDigit(text[i])) ++i;
        // A point belongs to the number only with a digit behind it: "3." gives "{}." and "1.2.3"
        // gives "{}.{}" with the numbers 1.2 and 3.
        if (i + 1 < text.size() && text[i] == '.' && IsDigit(text[i + 1])) {
            ++i;
            while (i < text.size() && IsDigit(text[i])) ++i;
        }
        if (numbers) numbers->push_back(text.substr(start, i - start));
        out += "{}";
    }
    return out;
}

int Localization::Placeholders(const std::string& text) {
    int n = 0;
    for (std::size_t i = 0; i + 1 < text.size(); ++i)
        if (text[i] == '{' && text[i + 1] == '}') ++n;
    return n;
}

bool Localization::Lookup(const std::string& text, std::string& out) const {
    std::vector<std::string> numbers;
    std::string pattern = Pattern(text, &numbers);
    auto it = mTable.find(pattern);
    if (it != mTable.end()) {
        out = Fill(it->second, numbers);
        return true;
    }
    return LookupSlotted(pattern, numbers, out);
}

// The numbers before the slot belong to the prefix, those after it to the suffix; the text
// in the slot (its own numbers put back) is translated like any other.
bool Localization::LookupSlotted(const std::string& pattern, const std::vector<std::string>& numbers,
                                 std::string& out) const {
    // The first entry that fits wins, so the order of the table matters.
    for (const Slotted& s : mSlotted) {
        std::size_t around = s.Prefix.size() + s.Suffix.size();
        // The slot must hold at least one character, and prefix and suffix may not overlap.
        // Requiring some text around it makes the inner pattern shorter than the outer one, so the
        // recursion through Lookup ends.
        if (around == 0 || pattern.size() <= around || pattern.compare(0, s.Prefix.size(), s.Prefix) != 0 ||
            pattern.compare(pattern.size() - s.Suffix.size(), s.Suffix.size(), s.Suffix) != 0)
            continue;
        auto before = static_cast<std::size_t>(Placeholders(s.Prefix));
        auto after = static_cast<std::size_t>(Placeholders(s.Suffix));
        // A `{}` written literally in the text matches a placeholder without supplying a number;
        // this check keeps the ranges below within the list.
        if (before + after > numbers.size()) continue;
        auto first = numbers.begin();
        std::vector<std::string> prefixNumbers(first, first + static_cast<std::ptrdiff_t>(before));
        // For the entry "Lv{} {*} x{}", the text "Lv3 成就 5 x12" has the numbers 3, 5 and 12: one
        // goes to the prefix, one to the suffix, and 5 returns to the middle, giving "成就 5".
        std::vector<std::string> middleNumbers(first + static_cast<std::ptrdiff_t>(before),
                                               numbers.end() - static_cast<std::ptrdiff_t>(after));
        std::vector<std::string> suffixNumbers(numbers.end() - static_cast<std::ptrdiff_t>(after), numbers.end());
        std::string middle = Fill(pattern.substr(s.Prefix.size(), pattern.size() - around), middleNumbers);
        std::string translated;
        if (!Lookup(middle, translated)) translated = TranslateRuns(middle);
        out = Fill(s.ToPrefix, prefixNumbers) + translated + Fill(s.ToSuffix, suffixNumbers);
        return true;
    }
    return false;
}

// Texts put together at run time ("成就 " + a name + " 达成!") have no entry of their own;
// each run of non-ASCII characters is looked up alone, with a space where words now meet.
std::string Localization::TranslateRuns(const std::string& text) const {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            out += text[i++];
            continue;
        }
        std::size_t start = i;
        while (i < text.size() && static_cast<unsigned char>(text[i]) >= 0x80) ++i;
        std::string run = text.substr(start, i - start);
        auto it = mTable.find(run);
        // An empty translation counts as missing, which also guards the front() and back() calls
        // below.
        if (it == mTable.end() || it->second.empty()) {
            out += run;
            continue;
        }
        const std::string& word = it->second;
        if (!out.empty() && IsWordChar(out.back()) && IsWordChar(word.front())) out += ' ';
        out += word;
        if (i < text.size() && IsWordChar(text[i]) && IsWordChar(word.back())) out += ' ';
    }
    return out;
}

const std::string& Localization::Translate(const std::string& text) {
    // Pure ASCII text returns before the table is consulted.
    if (!mEnabled || mTable.empty() || AllAscii(text)) return text;
    auto cached = mCache.find(text);
    if (cached != mCache.end()) return cached->second;
    std::string translated;
    if (!Lookup(text, translated)) translated = TranslateRuns(text);
    // Done before the insertion, so the reference returned below is not the one being dropped;
    // references from earlier calls do end here.
    if (mCache.size() >= kMaxCached) mCache.clear();
    return mCache.emplace(text, std::move(translated)).first->second;
}

}  // namespace Brackenholt
