#include "JournalCheck.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/app/CommitJournal.h"

namespace Brackenholt {

namespace {

std::string Show(const KeyValueStore::Entry& e) {
    if (e.Type == KeyValueStore::ValueType::None) return "(absent)";
    return CommitJournal::FormatLine(e.Key, e.Type, e.Text).substr(0, 80);
}

KeyValueStore::Entry Held(const std::vector<KeyValueStore::Entry>& snapshot, const std::string& key) {
    for (const auto& e : snapshot)
        if (e.Key == key) return e;
    return KeyValueStore::Entry{key, KeyValueStore::ValueType::None, {}};
}

}  // namespace

void JournalCheck::Read(const std::string& text) {
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        ++mLines;
        KeyValueStore::Entry entry;
        if (!CommitJournal::ParseLine(line, entry)) {
            mBadLines.push_back(fmt::format("journal line {} cannot be read: {}", mLines, line.substr(0, 80)));
            continue;
        }
        auto it = mLast.find(entry.Key);
        if (it != mLast.end()) {
            std::string earlier = CommitJournal::FormatLine(it->second.Key, it->second.Type, it->second.Text);
            earlier.pop_back();
            mEarlier[entry.Key].push_back(earlier);
        }
        mLast[entry.Key] = entry;
    }
}

bool JournalCheck::HeldEarlier(const KeyValueStore::Entry& held) const {
    auto it = mEarlier.find(held.Key);
    if (it == mEarlier.end()) return false;
    std::string line = CommitJournal::FormatLine(held.Key, held.Type, held.Text);
    line.pop_back();
    return std::find(it->second.begin(), it->second.end(), line) != it->second.end();
}

JournalCheck::Result JournalCheck::Compare(const KeyValueStore& store) const {
    Result result;
    result.Problems = mBadLines;
    const std::vector<KeyValueStore::Entry> snapshot = store.SnapshotAll();
    std::vector<KeyValueStore::Entry> differing;
    for (const auto& [key, expected] : mLast) {
        ++result.Checked;
        KeyValueStore::Entry held = Held(snapshot, key);
        if (held.Type != expected.Type || held.Text != expected.Text) differing.push_back(held);
    }
    // A key the journal never saw can only come from the commit the kill cut off.
    for (const auto& e : snapshot)
        if (!mLast.count(e.Key)) differing.push_back(e);
    // The cut-off commit wrote a value; a journaled value gone missing is the loss this looks for.
    if (differing.size() == 1 && differing.front().Type != KeyValueStore::ValueType::None &&
        !HeldEarlier(differing.front())) {
        const KeyValueStore::Entry& newer = differing.front();
        result.Unjournaled = CommitJournal::FormatLine(newer.Key, newer.Type, newer.Text);
        return result;
    }
    for (const auto& held : differing) {
        auto it = mLast.find(held.Key);
        result.Problems.push_back(fmt::format("{}: the journal's last commit was {}, the store holds {}{}", held.Key,
                                              it == mLast.end() ? "nothing" : Show(it->second), Show(held),
                                              HeldEarlier(held) ? ", an older value" : ""));
    }
    return result;
}

}  // namespace Brackenholt
