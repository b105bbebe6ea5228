/*
 * Pins down what any KeyValueStore must do, whether it keeps its values in memory or in SQLite.
 * The StoreSemantics tests run once for each of the two and reach the store only through the
 * shared interface: typed reads with defaults, byte-exact keys, commit observers, batches and a
 * snapshot as text. The StoreText tests cover the names and texts used to write values down and
 * read them back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

#include <fmt/format.h>

#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TempFolder.h"

namespace Brackenholt {
namespace {

using ValueType = KeyValueStore::ValueType;

// The behaviour every store shares, run on each implementation.
class StoreSemantics : public ::testing::TestWithParam<bool> {
protected:
    // The parameter chooses the store: true is SqliteStore on a fresh folder, false is
    // MemoryStore.
    void SetUp() override {
        if (GetParam())
            mStore = std::make_unique<SqliteStore>(mFolder.Path().string());
        else
            mStore = std::make_unique<MemoryStore>();
    }
    KeyValueStore& Store() { return *mStore; }

private:
    // Declared before the store, so it is destroyed after it: SQLite closes its files while the
    // folder object still lives.
    TempFolder mFolder;
    std::unique_ptr<KeyValueStore> mStore;
};

TEST_P(StoreSemantics, AbsentAndOtherTypedKeysGiveTheCallersDefault) {
    KeyValueStore& s = Store();
    EXPECT_EQ(s.GetInt("MaxHP", 3), 3);
    EXPECT_EQ(s.GetFloat("ExpPercent", 0.4f), 0.4f);
    EXPECT_EQ(s.GetString("name", "none"), "none");
    // Without a default, an absent number reads as 0. The reads above leave no key behind either,
    // as HasKey shows next.
    EXPECT_EQ(s.GetInt("MaxHP"), 0);
    EXPECT_FALSE(s.HasKey("MaxHP"));
    EXPECT_EQ(s.TypeOf("MaxHP"), ValueType::None);

    s.SetInt("n", 5);
    s.SetFloat("f", 2.5f);
    s.SetString("s", "7");
    // No conversion between types, even where it would lose nothing: the int 5 is not read as 5.0,
    // nor the string "7" as a number.
    EXPECT_EQ(s.GetFloat("n", -1), -1);
    EXPECT_EQ(s.GetString("n", "d"), "d");
    EXPECT_EQ(s.GetInt("f", -1), -1);
    EXPECT_EQ(s.GetString("f", "d"), "d");
    EXPECT_EQ(s.GetInt("s", -1), -1);
    EXPECT_EQ(s.GetFloat("s", -1), -1);
    EXPECT_EQ(s.TypeOf("n"), ValueType::Int);
    EXPECT_EQ(s.TypeOf("f"), ValueType::Float);
    EXPECT_EQ(s.TypeOf("s"), ValueType::String);
}

TEST_P(StoreSemantics, OverwritingWithAnotherTypeReplacesTheValue) {
    KeyValueStore& s = Store();
    s.SetInt("k", 3);
    s.SetString("k", "three");
    EXPECT_EQ(s.GetInt("k", -1), -1);
    EXPECT_EQ(s.GetString("k"), "three");
    s.SetFloat("k", 0.25f);
    // A key holds one value of one type, so the float has pushed the string out and the default
    // comes back.
    EXPECT_EQ(s.GetString("k", "gone"), "gone");
    EXPECT_EQ(s.GetFloat("k"), 0.25f);
    EXPECT_EQ(s.Keys(), std::vector<std::string>{"k"});
    s.DeleteKey("k");
    EXPECT_FALSE(s.HasKey("k"));
    EXPECT_EQ(s.GetFloat("k", 9), 9);
}

TEST_P(StoreSemantics, KeysAndValuesAreStoredVerbatim) {
    // Text that would go wrong if pasted into SQL, taken as a format or cut at a zero byte. The
    // length 10 keeps the zero inside "nul\0inside"; a store that stopped there would mix it up
    // with the key "nul".
    const std::vector<std::string> hostile = {
        "'; DROP TABLE entries; --", "\"quoted\"", "a;b;c", "ключ 鍵 🗝", "", std::string("nul\0inside", 10), "nul",
        "?1", "%s%n"};
    KeyValueStore& s = Store();
    for (auto& key : hostile) s.SetString(key, key + "|" + key);
    for (auto& key : hostile) EXPECT_EQ(s.GetString(key), key + "|" + key) << key;
    std::vector<std::string> sorted = hostile;
    // Keys come back in std::string order, which is by bytes and not by any language's alphabet.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(s.Keys(), sorted);
}

TEST_P(StoreSemantics, ObserverSeesEachCommittedWrite) {
    KeyValueStore& s = Store();
    std::vector<std::tuple<std::string, ValueType, std::string>> seen;
    s.SetCommitObserver([&](const std::string& key, ValueType type, const std::string& text) {
        seen.emplace_back(key, type, text);
    });
    s.SetInt("coin", -12);
    s.SetFloat("ExpPercent", 0.1f);
    s.SetString("name", "Ann");
    s.DeleteKey("coin");
    // Deleting an absent key changes nothing and is not told, so five calls give four rows. A real
    // deletion arrives as None with an empty text.
    s.DeleteKey("never-there");
    using Row = std::tuple<std::string, ValueType, std::string>;
    std::vector<Row> expected = {Row{"coin", ValueType::Int, "-12"}, Row{"ExpPercent", ValueType::Float, "0.1"},
                                 Row{"name", ValueType::String, "Ann"}, Row{"coin", ValueType::None, ""}};
    EXPECT_EQ(seen, expected);
    // The observer writes into a local of this test, while the store belongs to the fixture and
    // outlives it.
    s.SetCommitObserver({});
    s.SetInt("after", 1);
    EXPECT_EQ(seen.size(), expected.size());
}

TEST_P(StoreSemantics, SnapshotTextRestoresExactValues) {
    KeyValueStore& s = Store();
    // Values that careless text would lose: 0.1f has no exact decimal of a few digits, 1e-45f is
    // the smallest float above zero, and negative zero and infinity need their own spelling.
    const std::vector<float> floats = {0.1f, 0.4f, -0.0f, 1e-45f, FLT_MAX, -FLT_MIN, INFINITY, 3.0f};
    for (std::size_t i = 0; i < floats.size(); ++i) s.SetFloat("f" + std::to_string(i), floats[i]);
    s.SetInt("min", INT_MIN);
    s.SetInt("max", INT_MAX);
    s.SetString("text", "line\nbreak");

    MemoryStore copy;
    for (auto& e : s.SnapshotAll()) ASSERT_TRUE(copy.SetFromText(e.Key, e.Type, e.Text)) << e.Key << " " << e.Text;
    for (std::size_t i = 0; i < floats.size(); ++i) {
        // The default 42 is not among the values, so a key lost on the way shows up as a mismatch.
        float restored = copy.GetFloat("f" + std::to_string(i), 42);
        EXPECT_EQ(restored, floats[i]);
        // -0.0f == 0.0f holds, so equality alone would not notice a lost sign.
        EXPECT_EQ(std::signbit(restored), std::signbit(floats[i]));
    }
    EXPECT_EQ(copy.GetInt("min"), INT_MIN);
    EXPECT_EQ(copy.GetInt("max"), INT_MAX);
    EXPECT_EQ(copy.GetString("text"), "line\nbreak");
    EXPECT_EQ(copy.Keys(), s.Keys());
}

// Inside a batch, reads see each write at once; the observers hear of it only when the
// outermost scope ends, in the order written (a key written twice is told twice).
TEST_P(StoreSemantics, ABatchIsToldOnceItsOutermostScopeCommits) {
    KeyValueStore& s = Store();
    // Written before the observers are set, so that only its deletion is seen.
    s.SetInt("gone", 1);
    std::vector<std::string> seen;
    s.SetCommitObserver([&](const std::string& key, ValueType, const std::string& text) {
        seen.push_back(key + "=" + text);
    });
    // Called around the single writes of a batch: committing before the first is told, committed
    // after the last.
    s.SetBatchObserver([&](KeyValueStore::BatchStage stage, const std::vector<KeyValueStore::Entry>& writes) {
        seen.push_back(fmt::format("{} {}", stage == KeyValueStore::BatchStage::Committing ? "committing" : "committed",
                                   writes.size()));
    });
    {
        KeyValueStore::Batch outer(&s);
        s.SetInt("coin", 90);
        {
            KeyValueStore::Batch inner(&s);
            s.SetFloat("CoinPercent", 0.2f);
            s.DeleteKey("gone");
        }
        EXPECT_TRUE(seen.empty()) << "an inner scope joins the outer one";
        EXPECT_TRUE(s.InBatch());
        s.SetInt("coin", 80);
        s.SetString("name", "Ann");
        EXPECT_EQ(s.GetInt("coin"), 80);
        EXPECT_EQ(s.GetFloat("CoinPercent"), 0.2f);
        EXPECT_FALSE(s.HasKey("gone"));
        EXPECT_TRUE(seen.empty());
    }
    EXPECT_FALSE(s.InBatch());
    // Five writes and not four, since "coin" counts twice. The deletion made in the inner scope
    // keeps its place between the outer scope's writes.
    EXPECT_EQ(seen, (std::vector<std::string>{"committing 5", "coin=90", "CoinPercent=0.2", "gone=", "coin=80",
                                              "name=Ann", "committed 5"}));

    seen.clear();
    { KeyValueStore::Batch nothing(&s); }
    { KeyValueStore::Batch none(nullptr); }
    // A batch on a null store is allowed and does nothing. This write after both scopes is told
    // alone, without batch messages around it.
    s.SetInt("after", 1);
    EXPECT_EQ(seen, (std::vector<std::string>{"after=1"})) << "an empty batch tells nothing; single writes at once";
}

INSTANTIATE_TEST_SUITE_P(Stores, StoreSemantics, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                             return std::string(p.param ? "Sqlite" : "Memory");
                         });

// The commit journal and the run recordings list writes by these names; a deletion is "none" in both.
TEST(StoreText, EachTypeHasOneNameInTheFilesThatListWrites) {
    using Type = KeyValueStore::ValueType;
    for (Type type : {Type::None, Type::Int, Type::Float, Type::String}) {
        // Starts as a different type than the one expected, so a parser that returned true without
        // setting it would be caught.
        Type back = type == Type::Int ? Type::String : Type::Int;
        ASSERT_TRUE(KeyValueStore::TypeFromName(KeyValueStore::TypeName(type), back)) << KeyValueStore::TypeName(type);
        EXPECT_EQ(back, type);
    }
    EXPECT_STREQ(KeyValueStore::TypeName(Type::None), "none");
    Type untouched = Type::Int;
    // An unknown name must leave the caller's variable as it was.
    EXPECT_FALSE(KeyValueStore::TypeFromName("deleted", untouched));
    EXPECT_EQ(untouched, Type::Int);
}

TEST(StoreText, MalformedTextIsRefusedAndWritesNothing) {
    struct Case {
        ValueType Type;
        const char* Text;
    };
    // The whole text has to be the number: no leading space, no rest, no comma for a point.
    // 99999999999 is refused because it exceeds INT_MAX (2147483647), and None has no value to
    // carry.
    const Case cases[] = {{ValueType::Int, "12x"},  {ValueType::Int, ""},      {ValueType::Int, "1.5"},
                          {ValueType::Int, " 3"},   {ValueType::Int, "99999999999"}, {ValueType::Float, ""},
                          {ValueType::Float, "1,5"}, {ValueType::Float, " 1"}, {ValueType::None, "1"}};
    MemoryStore s;
    for (auto& c : cases) {
        EXPECT_FALSE(s.SetFromText("k", c.Type, c.Text)) << c.Text;
        EXPECT_FALSE(s.HasKey("k")) << c.Text;
    }
}

}  // namespace
}  // namespace Brackenholt
