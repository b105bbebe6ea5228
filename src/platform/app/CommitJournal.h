#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace Brackenholt {

/// A test mode for the kill test: with BRACKENHOLT_COMMIT_JOURNAL=FILE set, every write the
/// store commits is appended to FILE as one line, right after the commit and in one system
/// call, so that a process killed at any moment leaves a journal of writes that were all
/// committed (only the very last commit may be missing from it). A batch is journaled as a
/// "begin" line with its writes before it commits and a "commit" (or "abort") line after, so
/// that a kill inside it leaves the writes that must be in the store all together or not at all.
class CommitJournal {
public:
    static constexpr const char* kVariable = "BRACKENHOLT_COMMIT_JOURNAL";
    /// For the kill test's aimed kills: "before-commit" or "after-commit" makes the process
    /// kill itself at its first batch, right after the begin block or right before the end.
    static constexpr const char* kKillVariable = "BRACKENHOLT_KILL_IN_BATCH";
    enum class KillInBatch { Never, BeforeCommit, AfterCommit };

    enum class Marker { None, Begin, Commit, Abort };

    /// The journal the environment asks for, read once; null when the variable is unset, and
    /// always in a build without BRACKENHOLT_TEST_HOOKS.
    /// A journal that cannot be opened is said once on stderr and also gives null.
    static std::unique_ptr<CommitJournal> FromEnvironment();

    explicit CommitJournal(int fd, KillInBatch kill = KillInBatch::Never) : mFd(fd), mKill(kill) {}
    ~CommitJournal();
    CommitJournal(const CommitJournal&) = delete;
    CommitJournal& operator=(const CommitJournal&) = delete;

    /// One committed write; those of a batch are left out, its begin block has them.
    void Write(const std::string& key, KeyValueStore::ValueType type, const std::string& text);
    /// The observer for KeyValueStore::SetBatchObserver.
    void OnBatch(KeyValueStore::BatchStage stage, const std::vector<KeyValueStore::Entry>& writes);

    /// The begin line of a batch of `count` writes, its commit line, and its abort line.
    static std::string BeginLine(std::size_t count);
    static std::string CommitLine();
    static std::string AbortLine();
    /// Reads a line (without its line break) as a batch marker: Marker::None when it is not
    /// one; `count` is set for a begin line.
    static Marker ParseMarker(const std::string& line, std::size_t& count);

    /// One line: type, tab, key, tab, value, with tabs, line breaks and backslashes escaped.
    static std::string FormatLine(const std::string& key, KeyValueStore::ValueType type, const std::string& text);
    /// Reads a line (without its line break); false when it is not one of FormatLine's.
    static bool ParseLine(const std::string& line, KeyValueStore::Entry& out);

private:
    void Append(const std::string& text);

    int mFd = -1;
    KillInBatch mKill = KillInBatch::Never;
    bool mInBatch = false;
};

}  // namespace Brackenholt
