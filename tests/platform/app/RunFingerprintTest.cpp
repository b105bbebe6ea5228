// The run's hash: the same run gives the same hash however its sections are spelled, and
// anything of the game's state or its store writes that differs gives another.
#include "platform/app/RunFingerprint.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Engine.h"

namespace Brackenholt {
namespace {

using Type = KeyValueStore::ValueType;

struct RunShape {
    std::uint64_t Seed = 3;
    std::string Game = R"({"level": 4, "hp": 0.75, "kills": 12})";
    std::vector<std::pair<std::string, std::string>> Writes{{"coin", "40"}, {"Difficulty", "1"}};
    // These frames run before the first write, so this number sets the frame the writes are
    // committed in.
    int FramesBeforeWrites = 2;
};

// Each call builds its own engine and fingerprint, so two hashes can differ only through the
// shape.
std::string HashOf(const RunShape& shape) {
    Engine engine;
    RunFingerprint run(engine, shape.Seed);
    run.AddSection("game", [&] { return shape.Game; });
    for (int i = 0; i < shape.FramesBeforeWrites; ++i) engine.RunFrame(1.0f / 60);
    for (const auto& [key, value] : shape.Writes) run.OnCommit(key, Type::Int, value);
    return run.Hash();
}

TEST(RunFingerprint, SpellingDoesNotCountButEveryPieceOfStateDoes) {
    const std::string base = HashOf(RunShape{});
    // Sixteen hex digits hold 64 bits; the fixed size means leading zeros must be kept.
    EXPECT_EQ(base.size(), 16u);
    EXPECT_EQ(base.find_first_not_of("0123456789abcdef"), std::string::npos) << base;
    EXPECT_EQ(HashOf(RunShape{}), base);

    RunShape respelled;
    // Other key order, other spacing and 0.750 for 0.75, yet the parsed values are the same.
    respelled.Game = "{ \"kills\":12, \"hp\":0.750, \"level\":4 }";
    EXPECT_EQ(HashOf(respelled), base);

    struct Change {
        const char* Name;
        std::function<void(RunShape&)> Apply;
    };
    // The last entry repeats a write already made, with the same key and value: a duplicate must
    // count too.
    const std::vector<Change> changes = {
        {"another seed", [](RunShape& s) { s.Seed = 4; }},
        {"a game value", [](RunShape& s) { s.Game = R"({"level": 4, "hp": 0.7500001, "kills": 12})"; }},
        {"a write's value", [](RunShape& s) { s.Writes[0].second = "41"; }},
        {"the writes' order", [](RunShape& s) { std::swap(s.Writes[0], s.Writes[1]); }},
        {"a write's frame", [](RunShape& s) { s.FramesBeforeWrites = 3; }},
        {"a write more", [](RunShape& s) { s.Writes.push_back({"coin", "40"}); }},
    };
    for (const Change& c : changes) {
        // Each change starts from the default shape, so one difference alone has to move the hash.
        RunShape changed;
        c.Apply(changed);
        EXPECT_NE(HashOf(changed), base) << c.Name;
    }
}

TEST(RunFingerprint, ASectionThatIsNotJsonIsHashedAsTextRatherThanThrown) {
    RunShape broken;
    broken.Game = "{\"level\": ";
    RunShape other = broken;
    // Neither text is complete JSON. Hashing all unparsable sections alike would not throw either,
    // so the two hashes must also differ.
    other.Game = "{\"level\": 5";
    EXPECT_NE(HashOf(broken), HashOf(other));
}

}  // namespace
}  // namespace Brackenholt
