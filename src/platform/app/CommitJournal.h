#pragma once
#include <memory>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace Brackenholt {

/// A test mode for the kill test: with BRACKENHOLT_COMMIT_JOURNAL=FILE set, every write the
/// store commits is appended to FILE as one line, right after the commit and in one system
/// call, so that a process killed at any moment leaves a journal of writes that were all
/// committed (only the very last commit may be missing from it).
class CommitJournal {
public:
    static constexpr const char* kVariable = "BRACKENHOLT_COMMIT_JOURNAL";

    /// The journal the environment asks for, read once; null when the variable is unset.
    /// A journal that cannot be opened is said once on stderr and also gives null.
    static std::unique_ptr<CommitJournal> FromEnvironment();

    explicit CommitJournal(int fd) : mFd(fd) {}
    ~CommitJournal();
    CommitJournal(const CommitJournal&) = delete;
    CommitJournal& operator=(const CommitJournal&) = delete;

    void Write(const std::string& key, KeyValueStore::ValueType type, const std::string& text);

    /// One line: type, tab, key, tab, value, with tabs, line breaks and backslashes escaped.
    static std::string FormatLine(const std::string& key, KeyValueStore::ValueType type, const std::string& text);
    /// Reads a line (without its line break); false when it is not one of FormatLine's.
    static bool ParseLine(const std::string& line, KeyValueStore::Entry& out);

private:
    int mFd = -1;
};

}  // namespace Brackenholt
