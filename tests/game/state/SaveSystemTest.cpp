/*
 * Checks that SaveSystem's typed loads and saves agree with the key-value store beneath them, and
 * that its record of used keys feeds a debug overlay. The tests reach the data from two sides:
 * Store() writes or inspects raw values, while Save() goes through the system under test. The
 * first call of Save() starts the game, so whatever a test puts in Store() or installs in the
 * engine before that call is already there at start-up. The last test runs scripted frames to see
 * when the overlay is drawn.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "game/state/GameStateFixture.h"
#include "platform/debug/DebugGui.h"
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "state/SaveSystem.h"

namespace Brackenholt::Testing {
namespace {

class SaveSystemTest : public GameStateFixture {
protected:
    // Starts the game on the first call and afterwards just looks the system up, so a test can
    // call it in every line and still choose what to prepare before start-up.
    SaveSystem& Save() {
        if (!mStarted) StartGame();
        mStarted = true;
        return *Global::System<SaveSystem>();
    }

private:
    // GoogleTest builds a new fixture object for each test, so this begins false every time.
    bool mStarted = false;
};

TEST_F(SaveSystemTest, BoolsReadTrueOnlyForAStoredOne) {
    struct Case {
        const char* Name;
        std::function<void(KeyValueStore&)> Store;
        bool Default, Expected;
    };
    // Just the int 1 reads as true: 2 and -1 give false even though the default is true. A value
    // of another type counts as absent, so the string "1" yields its default.
    const std::vector<Case> cases = {
        {"absent, default true", [](KeyValueStore&) {}, true, true},
        {"absent, default false", [](KeyValueStore&) {}, false, false},
        {"1", [](KeyValueStore& s) { s.SetInt("flag", 1); }, false, true},
        {"0", [](KeyValueStore& s) { s.SetInt("flag", 0); }, true, false},
        {"2", [](KeyValueStore& s) { s.SetInt("flag", 2); }, true, false},
        {"-1", [](KeyValueStore& s) { s.SetInt("flag", -1); }, true, false},
        {"a float 1", [](KeyValueStore& s) { s.SetFloat("flag", 1.0f); }, false, false},
        {"a string 1, default true", [](KeyValueStore& s) { s.SetString("flag", "1"); }, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // The rows share one store, so the key left by the row before has to go. From the second
        // row on the game is already running, so a load must see the store as it is now.
        Store().DeleteKey("flag");
        c.Store(Store());
        EXPECT_EQ(Save().LoadBool("flag", c.Default), c.Expected);
    }
}

TEST_F(SaveSystemTest, SavedBoolsAreTheIntsOneAndZero) {
    EXPECT_TRUE(Save().LoadBool("never_stored", true));
    Save().SaveBool("never_stored", false);
    EXPECT_EQ(Store().TypeOf("never_stored"), KeyValueStore::ValueType::Int);
    // The fallback 7 is neither 0 nor 1, so a key that was missing or of the wrong type could not
    // pass for a saved bool.
    EXPECT_EQ(Store().GetInt("never_stored", 7), 0);
    EXPECT_FALSE(Save().LoadBool("never_stored", true));
    Save().SaveBool("never_stored", true);
    EXPECT_EQ(Store().GetInt("never_stored", 7), 1);
    EXPECT_TRUE(Save().LoadBool("never_stored", false));
}

TEST_F(SaveSystemTest, IntsAndStringsRoundTripAndFallBackToTheirDefaults) {
    EXPECT_EQ(Save().LoadInt("n", 42), 42);
    EXPECT_EQ(Save().LoadString("s", "none"), "none");
    Save().SaveInt("n", -5);
    Save().SaveString("s", "合成");
    EXPECT_EQ(Save().LoadInt("n", 42), -5);
    EXPECT_EQ(Save().LoadString("s", "none"), "合成");
    EXPECT_EQ(Save().LoadInt("s", 42), 42) << "a string read as an int gives the default";
}

TEST_F(SaveSystemTest, KeysAreRecordedOnceInOrderOfFirstUse) {
    auto& save = Save();
    // Start-up has already recorded keys of its own. New ones are appended, so the test compares
    // just the tail that begins at this count.
    std::size_t before = save.Keys().size();
    save.LoadInt("b", 0);
    save.SaveString("a", "x");
    save.SaveBool("b", true);
    save.LoadString("c", "");
    // "a" is known from SaveString, so reading it as a bool adds nothing. The uses b, a, b, c, a
    // therefore leave b, a, c.
    save.LoadBool("a", false);
    std::vector<std::string> added(save.Keys().begin() + static_cast<std::ptrdiff_t>(before), save.Keys().end());
    EXPECT_EQ(added, (std::vector<std::string>{"b", "a", "c"}));
}

TEST_F(SaveSystemTest, OverlayListsEachSystemKeyThreeTimesAndNoneOfGlobals) {
    // Both values are stored before the game starts: "max_hp" must turn up in the overlay with its
    // value, "coin" must not turn up at all.
    Store().SetInt("max_hp", 1);
    Store().SetInt("coin", 300);
    auto& save = Save();
    auto labels = save.OverlayLabels();
    // Each of the 27 keys gives three labels in a row, its value read as int, as string and as
    // float, which makes 81. A read of the wrong type shows 0 or nothing after the colon.
    ASSERT_EQ(labels.size(), 27u * 3u);
    EXPECT_EQ(labels[0], "coin_percent_lv1:0");
    EXPECT_EQ(labels[1], "coin_percent_lv1:");
    EXPECT_EQ(labels[2], "coin_percent_lv1:0");
    auto maxHp = std::find(labels.begin(), labels.end(), "max_hp:1");
    ASSERT_NE(maxHp, labels.end());
    EXPECT_EQ(*(maxHp + 1), "max_hp:");
    EXPECT_EQ(*(maxHp + 2), "max_hp:0");
    for (const char* globalKey : {"Difficulty:", "MaxHP:", "coin:", "ExpPercent:", "CoinPercent:"}) {
        // rfind with position 0 tests for a prefix. The colon in the searched text matters:
        // "coin:" does not match "coin_percent_lv1:0".
        EXPECT_TRUE(std::none_of(labels.begin(), labels.end(), [&](const std::string& label) {
            return label.rfind(globalKey, 0) == 0;
        })) << globalKey;
    }
    save.SaveString("note", "hi");
    // A load is enough to record the key, though nothing is stored under it yet. The float then
    // goes straight into the store, and the overlay picks it up.
    save.LoadInt("ratio", 0);
    Store().SetFloat("ratio", 0.25f);
    labels = save.OverlayLabels();
    ASSERT_EQ(labels.size(), 29u * 3u);
    EXPECT_EQ(std::vector<std::string>(labels.end() - 6, labels.end()),
              (std::vector<std::string>{"note:0", "note:hi", "note:0", "ratio:0", "ratio:", "ratio:0.25"}));
}

TEST_F(SaveSystemTest, OverlayIsDrawnOnlyWhileLIsHeld) {
    auto script = std::make_unique<ScriptedInput>();
    // The key goes down on frame 5 and up on frame 8, so the overlay is due on frames 5, 6 and 7.
    // K on frame 9 shows that another key does not bring it up.
    script->KeyDown(5, Key::L).KeyUp(8, Key::L).KeyDown(9, Key::K);
    Input::Install(GetEngine(), std::move(script));
    auto* gui = GetEngine().AddService(std::make_unique<DebugGui>());
    auto expected = Save().OverlayLabels();
    ASSERT_EQ(expected.size(), 27u * 3u);

    for (std::uint64_t frame = 0; frame <= 10; ++frame) {
        RunThroughFrame(frame);
        std::vector<std::string> drawn;
        for (auto& label : gui->Labels()) drawn.push_back(label.Text);
        bool held = frame >= 5 && frame < 8;
        EXPECT_EQ(drawn, held ? expected : std::vector<std::string>{}) << "frame " << frame;
    }
}

}  // namespace
}  // namespace Brackenholt::Testing
