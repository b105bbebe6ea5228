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
/// lost commit looks like).
class JournalCheck {
public:
    struct Result {
        int Checked = 0;                    ///< journaled keys compared with the store
        std::vector<std::string> Problems;  ///< journal lines that cannot be read, values lost or old
        /// The one value newer than the journal, as a journal line to append; empty if none.
        std::string Unjournaled;
        bool Ok() const { return Problems.empty(); }
    };

    /// Reads the journal's text; a last line without its line break (cut by the kill) is skipped.
    void Read(const std::string& text);
    /// Compares the store with the last journaled value of every key.
    Result Compare(const KeyValueStore& store) const;

    std::size_t Lines() const { return mLines; }

private:
    bool HeldEarlier(const KeyValueStore::Entry& held) const;

    std::map<std::string, KeyValueStore::Entry> mLast;  // by key; deletions have type None
    std::map<std::string, std::vector<std::string>> mEarlier;  // journal lines before the last, by key
    std::vector<std::string> mBadLines;
    std::size_t mLines = 0;
};

}  // namespace Brackenholt
