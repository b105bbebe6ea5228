// The kill test's judgement: a store against the journal of committed writes.
#include <gtest/gtest.h>

#include "JournalCheck.h"
#include "platform/app/CommitJournal.h"
#include "platform/store/MemoryStore.h"

namespace Brackenholt {
namespace {

using Type = KeyValueStore::ValueType;

std::string Line(const std::string& key, Type type, const std::string& text) {
    return CommitJournal::FormatLine(key, type, text);
}

struct Case {
    const char* Name;
    std::string Journal;
    std::vector<KeyValueStore::Entry> Store;
    bool Ok;
    bool Unjournaled;
};

TEST(JournalCheck, EveryCommittedValueMustBeThereAndNoneOlder) {
    const std::string coins = Line("coin", Type::Int, "5") + Line("coin", Type::Int, "10") +
                              Line("max_hp", Type::Int, "1") + Line("name", Type::String, "a\tb\nc");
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
        for (const auto& e : c.Store) ASSERT_TRUE(store.SetFromText(e.Key, e.Type, e.Text)) << c.Name;
        JournalCheck::Result r = check.Compare(store);
        EXPECT_EQ(r.Ok(), c.Ok) << c.Name << ": " << ::testing::PrintToString(r.Problems);
        EXPECT_EQ(!r.Unjournaled.empty(), c.Unjournaled) << c.Name;
    }
}

// The adopted line makes the newer value the expectation of the next check.
TEST(JournalCheck, AnAdoptedValueIsExpectedFromThenOn) {
    std::string journal = Line("coin", Type::Int, "5");
    MemoryStore store;
    store.SetInt("coin", 6);
    JournalCheck first;
    first.Read(journal);
    JournalCheck::Result r = first.Compare(store);
    ASSERT_EQ(r.Unjournaled, Line("coin", Type::Int, "6"));
    JournalCheck second;
    second.Read(journal + r.Unjournaled);
    EXPECT_TRUE(second.Compare(store).Ok());
    EXPECT_TRUE(second.Compare(store).Unjournaled.empty());
    store.SetInt("coin", 5);
    EXPECT_FALSE(second.Compare(store).Ok()) << "5 is older than 6";
}

}  // namespace
}  // namespace Brackenholt
