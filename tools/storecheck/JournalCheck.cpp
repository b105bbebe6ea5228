/*
 * Replays a commit journal into the last value expected for each key, then reports where a store
 * snapshot departs from it. Read has to come before Compare, since it fills the expected values,
 * the earlier values and any batch left open. An open batch sends Compare down a separate path
 * that tests the store with and without that batch's writes. The comparison changes no state here:
 * a tolerated difference comes back as journal text for the caller to append.
 */
#include "JournalCheck.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/app/CommitJournal.h"

namespace Brackenholt {

namespace {

using Entry = KeyValueStore::Entry;

std::string Show(const Entry& e) {
    if (e.Type == KeyValueStore::ValueType::None) return "(absent)";
    return CommitJournal::FormatLine(e.Key, e.Type, e.Text).substr(0, 80);
}

// Ignores the key, so both entries must already belong to the same one.
bool Same(const Entry& a, const Entry& b) { return a.Type == b.Type && a.Text == b.Text; }

// A missing key becomes an entry of type None with empty text, so a journaled deletion can be
// compared like any other value.
Entry Held(const std::vector<Entry>& snapshot, const std::string& key) {
    for (const auto& e : snapshot)
        if (e.Key == key) return e;
    return Entry{key, KeyValueStore::ValueType::None, {}};
}

// What the store holds where it differs from the expectation; absent keys come with type None.
template <class Expected>
std::vector<Entry> Differing(const std::vector<Entry>& snapshot, const Expected& expected) {
    std::vector<Entry> differing;
    for (const auto& [key, value] : expected) {
        Entry held = Held(snapshot, key);
        if (!Same(held, value)) differing.push_back(held);
    }
    // The first pass sees only expected keys; this one adds stored keys that the journal never
    // mentions, so no key is reported by both.
    for (const auto& e : snapshot)
        if (!expected.count(e.Key)) differing.push_back(e);
    return differing;
}

std::string Lineless(const Entry& e) {
    std::string line = CommitJournal::FormatLine(e.Key, e.Type, e.Text);
    line.pop_back();
    return line;
}

}  // namespace

void JournalCheck::Bad(const std::string& why, const std::string& line) {
    mBadLines.push_back(fmt::format("journal line {} {}: {}", mLines, why, line.substr(0, 80)));
}

// The replaced value goes into the history even if the new one equals it. After writes of 1, 2 and
// 1 to a key, the last value is 1 and the history holds 1 and 2.
void JournalCheck::Apply(const Entry& entry) {
    auto it = mLast.find(entry.Key);
    if (it != mLast.end()) mEarlier[entry.Key].push_back(Lineless(it->second));
    mLast[entry.Key] = entry;
}

void JournalCheck::Read(const std::string& text) {
    std::size_t blockLeft = 0;  // writes of the begin block still to come
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        std::string line = text.substr(start, end - start);
        ++mLines;
        std::size_t count = 0;
        const CommitJournal::Marker marker = CommitJournal::ParseMarker(line, count);
        Entry entry;
        // Inside a block the count decides, not the content: a marker or unreadable line is
        // reported but still uses up its place, so the reader stays in step with the lines after
        // the block.
        if (blockLeft > 0) {
            --blockLeft;
            if (marker == CommitJournal::Marker::None && CommitJournal::ParseLine(line, entry))
                mOpenBatch.push_back(entry);
            else
                Bad("is not a write of its batch", line);
            continue;
        }
        switch (marker) {
            case CommitJournal::Marker::Begin:
                // A batch still open here is dropped without being applied or counted.
                if (mBatchOpen) Bad("begins a batch inside one", line);
                mBatchOpen = true;
                mOpenBatch.clear();
                blockLeft = count;
                continue;
            case CommitJournal::Marker::Commit:
            case CommitJournal::Marker::Abort:
                if (!mBatchOpen) {
                    Bad("ends a batch that was not begun", line);
                    continue;
                }
                // Writes reach the expected values only at commit, in journal order, so a key
                // written twice ends with the second value and the first joins its history. An
                // abort discards them but still counts as a batch.
                if (marker == CommitJournal::Marker::Commit)
                    for (const Entry& e : mOpenBatch) Apply(e);
                mBatchOpen = false;
                mOpenBatch.clear();
                ++mBatches;
                continue;
            case CommitJournal::Marker::None:
                break;
        }
        if (!CommitJournal::ParseLine(line, entry))
            Bad("cannot be read", line);
        else if (mBatchOpen)
            Bad("is a write inside a batch", line);
        else
            Apply(entry);
    }
    // The begin block is one system call, so a kill cannot leave it short.
    if (blockLeft > 0) Bad("ends a batch's writes short", "");
}

// Compares type and text together through the formatted line. A key journaled only once has no
// history and gives false.
bool JournalCheck::HeldEarlier(const Entry& held) const {
    auto it = mEarlier.find(held.Key);
    return it != mEarlier.end() && std::find(it->second.begin(), it->second.end(), Lineless(held)) != it->second.end();
}

JournalCheck::Result JournalCheck::CompareCutBatch(const std::vector<Entry>& snapshot) const {
    Result result;
    result.Problems = mBadLines;
    // Suppose a and b were both 1 and the cut batch sets both to 2. A store with 2 and 2 is Kept,
    // 1 and 1 is Undone, and 2 and 1 is a problem naming b.
    Expected kept = mLast;
    for (const Entry& e : mOpenBatch) kept[e.Key] = e;
    result.Checked = static_cast<int>(kept.size());
    const std::vector<Entry> fromKept = Differing(snapshot, kept);
    // Tested first, so a batch that changes nothing, which fits both outcomes, counts as Kept.
    if (fromKept.empty()) {
        result.Unjournaled = CommitJournal::CommitLine();
        result.Cut = CutBatch::Kept;
        return result;
    }
    if (Differing(snapshot, mLast).empty()) {
        result.Unjournaled = CommitJournal::AbortLine();
        result.Cut = CutBatch::Undone;
        return result;
    }
    result.Problems.push_back(fmt::format("the batch the kill cut ({} writes) is in the store in part",
                                          mOpenBatch.size()));
    for (const Entry& held : fromKept) {
        auto it = kept.find(held.Key);
        result.Problems.push_back(fmt::format("{}: with the batch it would hold {}, the store holds {}", held.Key,
                                              it == kept.end() ? "nothing" : Show(it->second), Show(held)));
    }
    return result;
}

JournalCheck::Result JournalCheck::Compare(const KeyValueStore& store) const {
    const std::vector<Entry> snapshot = store.SnapshotAll();
    if (mBatchOpen) return CompareCutBatch(snapshot);
    Result result;
    // Starting from the bad lines keeps the result from being Ok when the journal is damaged, even
    // if every value matches.
    result.Problems = mBadLines;
    result.Checked = static_cast<int>(mLast.size());
    // With a journaled as 1 and then 2, a store holding 3 is accepted as the one newer commit,
    // while 1 is reported as an older value. Two or more differences are all reported, because a
    // kill can account for just one.
    const std::vector<Entry> differing = Differing(snapshot, mLast);
    // The cut-off commit wrote a value; a journaled value gone missing is the loss this looks for.
    if (differing.size() == 1 && differing.front().Type != KeyValueStore::ValueType::None &&
        !HeldEarlier(differing.front())) {
        const Entry& newer = differing.front();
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
