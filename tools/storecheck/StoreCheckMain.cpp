// storecheck: the kill test's look at a save folder after the game was killed.
//   storecheck DATA_DIR JOURNAL      opens the store as the game does (without its recovery
//                                    being needed), compares it with the journal, and appends
//                                    the one unjournaled commit to the journal if there is one
//                                    (or the end of the batch the kill cut: commit or abort)
//   storecheck --set DATA_DIR KEY TYPE VALUE...   writes values (TYPE int, float or string) in
//                                    one batch, journaled like the game's when
//                                    BRACKENHOLT_COMMIT_JOURNAL is set
// Prints one line of figures; exit 0 when the store is sound, 1 when not, 2 on bad usage.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "JournalCheck.h"
#include "platform/app/CommitJournal.h"
#include "platform/store/SqliteStore.h"

namespace {

using namespace Brackenholt;

const char* StateName(SqliteStore::OpenState state) {
    switch (state) {
        case SqliteStore::OpenState::Opened: return "opened";
        case SqliteStore::OpenState::RecoveredFromCorrupt: return "recovered from a corrupt file";
        case SqliteStore::OpenState::NewerVersion: return "of a newer version";
        case SqliteStore::OpenState::NoDataFolder: return "without a data folder";
        case SqliteStore::OpenState::CannotOpen: return "unopenable";
        case SqliteStore::OpenState::ReadOnly: return "read-only";
        case SqliteStore::OpenState::InUse: return "in use by another game";
    }
    return "?";
}

KeyValueStore::ValueType TypeNamed(const std::string& type) {
    return type == "int"      ? KeyValueStore::ValueType::Int
           : type == "float"  ? KeyValueStore::ValueType::Float
           : type == "string" ? KeyValueStore::ValueType::String
                              : KeyValueStore::ValueType::None;
}

// argv holds KEY TYPE VALUE triples.
int Set(const std::string& dir, int count, char** triples) {
    MemoryStore parsed;  // every value is read before any is written
    for (int i = 0; i + 2 < count; i += 3) {
        KeyValueStore::ValueType t = TypeNamed(triples[i + 1]);
        if (t == KeyValueStore::ValueType::None || !parsed.SetFromText(triples[i], t, triples[i + 2])) {
            fmt::print(stderr, "storecheck: cannot set {} to the {} {}\n", triples[i], triples[i + 1], triples[i + 2]);
            return 1;
        }
    }
    SqliteStore store(dir);
    if (!store.IsPersistent()) {
        fmt::print(stderr, "storecheck: the store in {} cannot be written\n", dir);
        return 1;
    }
    std::unique_ptr<CommitJournal> journal = CommitJournal::FromEnvironment();
    if (journal) {
        store.SetCommitObserver([&journal](const std::string& key, KeyValueStore::ValueType type,
                                           const std::string& text) { journal->Write(key, type, text); });
        store.SetBatchObserver([&journal](KeyValueStore::BatchStage stage,
                                          const std::vector<KeyValueStore::Entry>& writes) {
            journal->OnBatch(stage, writes);
        });
    }
    {
        KeyValueStore::Batch batch(&store);
        for (int i = 0; i + 2 < count; i += 3) store.SetFromText(triples[i], TypeNamed(triples[i + 1]), triples[i + 2]);
    }
    if (store.HasWriteFailed()) return 1;
    return 0;
}

int Check(const std::string& dir, const std::string& journalPath) {
    std::ifstream in(journalPath, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    JournalCheck check;
    check.Read(text);
    JournalCheck::Result result;
    SqliteStore::OpenState state;
    {
        SqliteStore store(dir);
        state = store.State();
        result = check.Compare(store);
    }
    if (!result.Unjournaled.empty()) std::ofstream(journalPath, std::ios::app | std::ios::binary) << result.Unjournaled;
    if (state != SqliteStore::OpenState::Opened)
        result.Problems.insert(result.Problems.begin(), fmt::format("the store was {}", StateName(state)));
    const bool single = !result.Unjournaled.empty() && result.Cut == JournalCheck::CutBatch::None;
    fmt::print("journal {} lines, {} batches, checked {} values, unjournaled {}, cut batch kept {}, undone {}, "
               "problems {}\n",
               check.Lines(), check.Batches(), result.Checked, single ? 1 : 0,
               result.Cut == JournalCheck::CutBatch::Kept ? 1 : 0, result.Cut == JournalCheck::CutBatch::Undone ? 1 : 0,
               result.Problems.size());
    for (const std::string& p : result.Problems) fmt::print("  {}\n", p);
    return result.Problems.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 6 && (argc - 3) % 3 == 0 && std::string(argv[1]) == "--set") return Set(argv[2], argc - 3, argv + 3);
    if (argc == 3) return Check(argv[1], argv[2]);
    std::fputs("usage: storecheck DATA_DIR JOURNAL | storecheck --set DATA_DIR KEY TYPE VALUE...\n", stderr);
    return 2;
}
