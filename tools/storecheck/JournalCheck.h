#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace Brackenholt {

/// Checks a store against the commit journal a run wrote (BRACKENHOLT_COMMIT_JOURNAL): every
/// key must hold the last value the journal says was committed. A process killed between a
/// commit and its journal line leaves one newer value that no line mentions; that one is
/// allowed, once per kill, and adopted as the new expectation, unless it is a value the key
/// held earlier or no value at all (an older value coming back, or a value gone, is what a
/// lost commit looks like). A batch the kill cut (its begin block without a commit or abort
/// line) must be in the store whole or not at all; which one it was is adopted the same way.
class JournalCheck {
public:
    /// What became of a batch the kill cut.
    enum class CutBatch { None, Kept, Undone };

    struct Result {
        int Checked = 0;                    ///< journaled keys compared with the store
        std::vector<std::string> Problems;  ///< journal lines that cannot be read, values lost or old
        /// The one commit newer than the journal, or the end of the batch the kill cut, as
        /// journal text to append; empty if none.
        std::string Unjournaled;
        CutBatch Cut = CutBatch::None;
        bool Ok() const { return Problems.empty(); }
    };

    /// Reads the journal's text; a last line without its line break (cut by the kill) is skipped.
    void Read(const std::string& text);
    /// Compares the store with the last journaled value of every key.
    Result Compare(const KeyValueStore& store) const;

    std::size_t Lines() const { return mLines; }
    /// Batches the journal has whole, committed or aborted.
    std::size_t Batches() const { return mBatches; }

private:
    using Expected = std::map<std::string, KeyValueStore::Entry>;  // by key; deletions have type None

    void Apply(const KeyValueStore::Entry& entry);
    void Bad(const std::string& why, const std::string& line);
    bool HeldEarlier(const KeyValueStore::Entry& held) const;
    Result CompareCutBatch(const std::vector<KeyValueStore::Entry>& snapshot) const;

    Expected mLast;
    std::map<std::string, std::vector<std::string>> mEarlier;  // journal lines before the last, by key
    std::vector<KeyValueStore::Entry> mOpenBatch;  // the writes of a batch the journal does not end
    bool mBatchOpen = false;
    std::vector<std::string> mBadLines;
    std::size_t mLines = 0;
    std::size_t mBatches = 0;
};

}  // namespace Brackenholt
