// The kill test's judgement: a store against the journal of committed writes.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include "JournalCheck.h"
#include "platform/app/CommitJournal.h"
#include "platform/store/MemoryStore.h"

namespace Brackenholt {
namespace {

using Type = KeyValueStore::ValueType;

// Uses the journal's own formatter, so the expected text follows the real line format, including
// the way a value such as "a\tb\nc", with a tab and a newline in it, is written.
std::string Line(const std::string& key, Type type, const std::string& text) {
    return CommitJournal::FormatLine(key, type, text);
}

// One journal and one store to judge by it. Ok and Unjournaled are separate answers: a store can
// pass and still hold a write that the journal has yet to take in.
struct Case {
    const char* Name;
    std::string Journal;
    std::vector<KeyValueStore::Entry> Store;
    bool Ok;
    bool Unjournaled;
};

TEST(JournalCheck, EveryCommittedValueMustBeThereAndNoneOlder) {
    // Coin is written twice, so 10 is the value expected and 5 is an older one that must not
    // return. The name holds the tab and newline that also shape the journal, to show that such a
    // value survives being read back.
    const std::string coins = Line("coin", Type::Int, "5") + Line("coin", Type::Int, "10") +
                              Line("max_hp", Type::Int, "1") + Line("name", Type::String, "a\tb\nc");
    // One difference is forgiven as the write made just before the kill: coin 15 passes alone, but
    // coin 15 with max_hp 2 makes two differences and fails. The single difference must also be
    // new. Coin 5 fails because the journal has already moved past it, and a missing max_hp fails
    // because it was committed. A deletion is journaled as Type::None with empty text, so an empty
    // store satisfies it.
    const Case cases[] = {
        {"all there", coins, {{"coin", Type::Int, "10"}, {"max_hp", Type::Int, "1"}, {"name", Type::String, "a\tb\nc"}},
         true, false},
        {"one newer write the kill kept from the journal", coins,
         {{"coin", Type::Int, "15"}, {"max_hp", Type::Int, "1"}, {"name", Type::String, "a\tb\nc"}}, true, true},
        {"a new key the kill kept from the journal", coins,
         {{"coin", Type::Int, "10"}, {"max_hp", Type::Int, "1"}, {"name", Type::String, "a\tb\nc"},
          {"lv30", Type::Int, "1"}},
         true, true},
        {"an older value came back", coins,
         {{"coin", Type::Int, "5"}, {"max_hp", Type::Int, "1"}, {"name", Type::String, "a\tb\nc"}}, false, false},
        {"a committed value is lost", coins, {{"coin", Type::Int, "10"}, {"name", Type::String, "a\tb\nc"}}, false,
         false},
        {"two values differ", coins,
         {{"coin", Type::Int, "15"}, {"max_hp", Type::Int, "2"}, {"name", Type::String, "a\tb\nc"}}, false, false},
        {"a value of another type", coins,
         {{"coin", Type::Float, "10"}, {"max_hp", Type::Int, "2"}, {"name", Type::String, "a\tb\nc"}}, false, false},
        {"a deleted key stays deleted", Line("t", Type::Int, "1") + Line("t", Type::None, ""), {}, true, false},
        {"a line cut by the kill is not counted", Line("coin", Type::Int, "1") + "int\tcoin\t2", {{"coin", Type::Int, "1"}},
         true, false},
        {"a line that is not the journal's", "coin=3\n", {}, false, false},
    };
    for (const Case& c : cases) {
        JournalCheck check;
        check.Read(c.Journal);
        MemoryStore store;
        // An entry that cannot be set ends the whole test, since a half-filled store would give a
        // verdict on something other than the case describes.
        for (const auto& e : c.Store) ASSERT_TRUE(store.SetFromText(e.Key, e.Type, e.Text)) << c.Name;
        JournalCheck::Result r = check.Compare(store);
        EXPECT_EQ(r.Ok(), c.Ok) << c.Name << ": " << ::testing::PrintToString(r.Problems);
        // Checked apart from Ok, so a case that passes for the wrong reason, with a newer write
        // overlooked or one reported that isn't there, still shows up.
        EXPECT_EQ(!r.Unjournaled.empty(), c.Unjournaled) << c.Name;
    }
}

// A batch is journaled before it commits, so a kill inside it leaves a begin block with no
// end: the store must then hold the whole of it or none of it.
TEST(JournalCheck, ABatchIsInTheStoreWholeOrNotAtAll) {
    const std::string before = Line("coin", Type::Int, "500") + Line("max_hp", Type::Int, "0");
    // BeginLine takes the number of writes in the block, three here. MaxHP has no value before the
    // purchase, so undoing the batch means that key is absent, while coin returns to 500 and
    // max_hp to 0.
    const std::string purchase = CommitJournal::BeginLine(3) + Line("MaxHP", Type::Int, "4") +
                                 Line("coin", Type::Int, "400") + Line("max_hp", Type::Int, "1");
    using Cut = JournalCheck::CutBatch;
    // Adopted is the exact text the check hands back for appending to the journal: a commit line
    // for a batch found whole, an abort line for one found undone, and otherwise nothing.
    struct BatchCase {
        const char* Name;
        std::string Journal;
        std::vector<KeyValueStore::Entry> Store;
        bool Ok;
        Cut Outcome;
        std::string Adopted;
    };
    const std::vector<KeyValueStore::Entry> paid = {
        {"MaxHP", Type::Int, "4"}, {"coin", Type::Int, "400"}, {"max_hp", Type::Int, "1"}};
    const std::vector<KeyValueStore::Entry> unpaid = {{"coin", Type::Int, "500"}, {"max_hp", Type::Int, "0"}};
    // Differs from paid only in max_hp, which keeps its value from before the batch. After a
    // commit line that is an older value come back; in a cut batch it is neither the whole nor
    // none.
    const std::vector<KeyValueStore::Entry> paidNotBought = {
        {"MaxHP", Type::Int, "4"}, {"coin", Type::Int, "400"}, {"max_hp", Type::Int, "0"}};
    // The same purchase block runs through each ending: commit, abort and no end at all. The last
    // two cases break the journal's structure instead: a block announced with one write that holds
    // two, and a commit line with no block open.
    const BatchCase cases[] = {
        {"committed", before + purchase + CommitJournal::CommitLine(), paid, true, Cut::None, ""},
        {"committed, yet the store lacks a part", before + purchase + CommitJournal::CommitLine(), paidNotBought,
         false, Cut::None, ""},
        {"aborted: none of it is expected", before + purchase + CommitJournal::AbortLine(), unpaid, true, Cut::None,
         ""},
        {"cut by the kill, kept", before + purchase, paid, true, Cut::Kept, CommitJournal::CommitLine()},
        {"cut by the kill, undone", before + purchase, unpaid, true, Cut::Undone, CommitJournal::AbortLine()},
        {"cut by the kill, paid but not bought", before + purchase, paidNotBought, false, Cut::None, ""},
        {"a write journaled inside a batch", before + CommitJournal::BeginLine(1) + Line("coin", Type::Int, "1") +
                                                 Line("coin", Type::Int, "2") + CommitJournal::CommitLine(),
         {{"coin", Type::Int, "1"}, {"max_hp", Type::Int, "0"}}, false, Cut::None, ""},
        {"an end without a begin", before + CommitJournal::CommitLine(), unpaid, false, Cut::None, ""},
    };
    for (const BatchCase& c : cases) {
        JournalCheck check;
        check.Read(c.Journal);
        MemoryStore store;
        for (const auto& e : c.Store) ASSERT_TRUE(store.SetFromText(e.Key, e.Type, e.Text)) << c.Name;
        JournalCheck::Result r = check.Compare(store);
        EXPECT_EQ(r.Ok(), c.Ok) << c.Name << ": " << ::testing::PrintToString(r.Problems);
        // Cut::None stands both for a journal with no open batch and for a cut batch found half
        // applied; only Ok tells these apart.
        EXPECT_EQ(r.Cut, c.Outcome) << c.Name;
        EXPECT_EQ(r.Unjournaled, c.Adopted) << c.Name;
        if (r.Cut == Cut::None) continue;
        JournalCheck next;  // the adopted end closes the batch for the next check
        // Appending the adopted line must leave a journal that the same store satisfies, whether
        // the batch was kept or undone.
        next.Read(c.Journal + r.Unjournaled);
        EXPECT_TRUE(next.Compare(store).Ok()) << c.Name;
        EXPECT_EQ(next.Batches(), 1u) << c.Name;
    }
}

// The store tells a batch's writes to the commit observer too; the journal has them once,
// in the begin block written before the commit.
TEST(CommitJournal, JournalsABatchAsItsBeginBlockAndItsEnd) {
    // mkstemp writes the final name over the X's, so this must be a writable array, and path names
    // the real file afterwards.
    char path[] = "/tmp/brackenholt-journal-XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    MemoryStore store;
    {
        // Both observers hold the journal by reference, so the store must not be written to once
        // this scope has ended.
        CommitJournal journal(fd);
        store.SetCommitObserver([&](const std::string& key, Type type, const std::string& text) {
            journal.Write(key, type, text);
        });
        store.SetBatchObserver([&](KeyValueStore::BatchStage stage, const std::vector<KeyValueStore::Entry>& writes) {
            journal.OnBatch(stage, writes);
        });
        store.SetInt("coin", 5);
        {
            // The batch ends with this inner scope, which puts its commit line ahead of the later
            // write of coin 6.
            KeyValueStore::Batch batch(&store);
            store.SetInt("coin", 4);
            store.SetInt("max_hp", 1);
        }
        store.SetInt("coin", 6);
    }
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the compiler from reading this as a
    // function declaration.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path);
    // If the commit observer's calls for the batch were journaled as well, coin 4 and max_hp 1
    // would appear a second time.
    EXPECT_EQ(text, Line("coin", Type::Int, "5") + CommitJournal::BeginLine(2) + Line("coin", Type::Int, "4") +
                        Line("max_hp", Type::Int, "1") + CommitJournal::CommitLine() + Line("coin", Type::Int, "6"));
    JournalCheck check;
    check.Read(text);
    EXPECT_TRUE(check.Compare(store).Ok());
}

// The adopted line makes the newer value the expectation of the next check.
TEST(JournalCheck, AnAdoptedValueIsExpectedFromThenOn) {
    std::string journal = Line("coin", Type::Int, "5");
    MemoryStore store;
    // No observer is attached, so this write reaches the store but not the journal, just as if a
    // kill had come between the two.
    store.SetInt("coin", 6);
    JournalCheck first;
    first.Read(journal);
    JournalCheck::Result r = first.Compare(store);
    ASSERT_EQ(r.Unjournaled, Line("coin", Type::Int, "6"));
    JournalCheck second;
    second.Read(journal + r.Unjournaled);
    EXPECT_TRUE(second.Compare(store).Ok());
    EXPECT_TRUE(second.Compare(store).Unjournaled.empty());
    // With 5 and then 6 in the journal, going back to 5 is a single difference but not a new
    // value, so it can't pass as an unjournaled write.
    store.SetInt("coin", 5);
    EXPECT_FALSE(second.Compare(store).Ok()) << "5 is older than 6";
}

}  // namespace
}  // namespace Brackenholt
