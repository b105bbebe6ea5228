#pragma once
#include <cstddef>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/app/CommitJournal.h"

namespace Brackenholt::Testing {

/// What a commit journal says the store must hold: the last committed value of each key, a
/// batch taken whole when it committed and not at all otherwise.
struct JournalReplay {
    std::map<std::string, KeyValueStore::Entry> Last;
    int Commits = 0;    // single writes and committed batches
    int Abandoned = 0;  // batches given up
    std::vector<std::string> Unreadable;  // lines that are neither a marker nor a write
};

/// Replays `text` over `start` (what the store held before the journal began).
inline JournalReplay ReplayJournal(const std::string& text, std::map<std::string, KeyValueStore::Entry> start = {}) {
    JournalReplay replay;
    replay.Last = std::move(start);
    std::vector<KeyValueStore::Entry> batch;
    std::size_t blockLeft = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        std::size_t count = 0;
        const CommitJournal::Marker marker = CommitJournal::ParseMarker(line, count);
        KeyValueStore::Entry e;
        if (marker == CommitJournal::Marker::Begin) {
            batch.clear();
            blockLeft = count;
        } else if (marker == CommitJournal::Marker::Commit) {
            for (const KeyValueStore::Entry& w : batch) replay.Last[w.Key] = w;
            ++replay.Commits;
        } else if (marker == CommitJournal::Marker::Abort) {
            ++replay.Abandoned;
        } else if (!CommitJournal::ParseLine(line, e)) {
            replay.Unreadable.push_back(line);
        } else if (blockLeft > 0) {
            --blockLeft;
            batch.push_back(e);
        } else {
            replay.Last[e.Key] = e;
            ++replay.Commits;
        }
    }
    return replay;
}

}  // namespace Brackenholt::Testing
