// The recording file: everything a run took from outside comes back bit for bit, and a
// damaged file is refused with the line at fault.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/app/RunRecording.h"

namespace Brackenholt {
namespace {

using Type = KeyValueStore::ValueType;

// Comparing floats with == would treat -0.0 and 0.0 as equal and a NaN as different from itself.
// The copied bit pattern tells the first two apart.
std::uint32_t Bits(float f) {
    std::uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// A recording filled with values that a text format easily loses: extreme numbers, bytes that are
// not UTF-8, control characters and floats that JSON has no number for. Both the round trip and
// the damage tests start from it.
RunRecording Awkward() {
    RunRecording r;
    r.Version = "9.9.9";
    // 2^64 - 1 has more digits than a double can hold, so a reader that goes through floating
    // point would change it.
    r.Seed = std::numeric_limits<std::uint64_t>::max();
    r.Options.Headless = true;
    r.Options.Frames = 4;
    r.Options.FixedDeltaTime = 1.0f / 3.0f;
    r.Options.Scene = "Game";
    r.Options.DataDir = std::string("d\xff\xfe", 3);  // not UTF-8
    r.Options.Runs = 2;
    r.Options.Difficulty = 0;
    // The second value stays the text "0.1" and is compared as text. The key with a zero byte
    // needs its length of 4 spelled out, or it would end after "k". The last string mixes a valid
    // two-byte character with the bytes of a lone surrogate, which is not valid UTF-8.
    r.StoreAtStart = {{"coin", Type::Int, "-2147483648"},
                      {"ExpPercent", Type::Float, "0.1"},
                      {std::string("k\0ey", 4), Type::String, "tab\tline\nquote\"\xc3\xa9\xed\xa0\x80"}};
    // Two equal times stand next to each other, followed by the smallest float above zero, so
    // neither repeated frames nor tiny ones may be lost.
    r.FrameTimes = {1.0f / 60.0f, 1.0f / 60.0f, std::numeric_limits<float>::denorm_min(), 0.1f};
    InputEvent move = InputEvent::Pointer(InputEvent::Type::PointerMove, Vec2{0.1f, -1e30f});
    move.FromStick = true;
    InputEvent wheel;
    wheel.Kind = InputEvent::Type::Wheel;
    // JSON has no number for infinity or NaN, so this event comes back only if the format writes
    // them in some other way. The -0.0 in the position tests that the sign of zero is kept.
    wheel.Wheel = -std::numeric_limits<float>::infinity();
    wheel.Position = Vec2{std::numeric_limits<float>::quiet_NaN(), -0.0f};
    // Two events share frame 3, and they have to come back in this order. Frames 1 and 2 have
    // none.
    r.Events = {{0, move}, {3, InputEvent::OfKey(InputEvent::Type::KeyUp, Key::F12)}, {3, wheel}};
    r.Writes = {{1, "coin", Type::Int, "5"}, {2, "gone", Type::None, ""}, {3, "name", Type::String, "\xff"}};
    // The two flags get opposite values, so a reader that mixes them up is caught.
    r.Ended = true;
    r.WritesComplete = false;
    r.Checks = {{"game", "{\"coin\":5,\"scene\":\"Game\"}"}, {"runs", "[]"}};
    return r;
}

TEST(RunRecording, EverythingComesBackBitForBit) {
    const RunRecording original = Awkward();
    RunRecording read;
    std::string error;
    // The comparisons below mean nothing after a failed parse, so this one ends the test.
    ASSERT_TRUE(RunRecording::Parse(original.ToText(), read, error)) << error;

    EXPECT_EQ(read.Version, original.Version);
    EXPECT_EQ(read.Seed, original.Seed);
    EXPECT_EQ(read.Options.Frames, original.Options.Frames);
    EXPECT_EQ(Bits(read.Options.FixedDeltaTime), Bits(original.Options.FixedDeltaTime));
    EXPECT_EQ(read.Options.DataDir, original.Options.DataDir);
    EXPECT_EQ(read.Options.Runs, original.Options.Runs);
    EXPECT_EQ(read.Options.Difficulty, original.Options.Difficulty);
    EXPECT_FALSE(read.Options.Autoplay);
    // The sizes are asserted before each loop because the loops index both lists with the same
    // counter.
    ASSERT_EQ(read.StoreAtStart.size(), original.StoreAtStart.size());
    for (std::size_t i = 0; i < read.StoreAtStart.size(); ++i) {
        EXPECT_EQ(read.StoreAtStart[i].Key, original.StoreAtStart[i].Key);
        EXPECT_EQ(read.StoreAtStart[i].Type, original.StoreAtStart[i].Type);
        EXPECT_EQ(read.StoreAtStart[i].Text, original.StoreAtStart[i].Text);
    }
    ASSERT_EQ(read.FrameTimes.size(), original.FrameTimes.size());
    for (std::size_t i = 0; i < read.FrameTimes.size(); ++i)
        EXPECT_EQ(Bits(read.FrameTimes[i]), Bits(original.FrameTimes[i])) << "frame " << i;
    ASSERT_EQ(read.Events.size(), original.Events.size());
    for (std::size_t i = 0; i < read.Events.size(); ++i) {
        const InputEvent &a = read.Events[i].Input, &b = original.Events[i].Input;
        EXPECT_EQ(read.Events[i].Frame, original.Events[i].Frame);
        EXPECT_EQ(a.Kind, b.Kind);
        EXPECT_EQ(a.KeyCode, b.KeyCode);
        // Any NaN counts as a match for another, since its exact bits need not survive. Both sides
        // turn into 0 before they are compared.
        EXPECT_EQ(std::isnan(a.Position.x) ? 0u : Bits(a.Position.x), std::isnan(b.Position.x) ? 0u : Bits(b.Position.x));
        EXPECT_EQ(Bits(a.Position.y), Bits(b.Position.y));
        EXPECT_EQ(Bits(a.Wheel), Bits(b.Wheel));
        EXPECT_EQ(a.FromStick, b.FromStick);
    }
    EXPECT_TRUE(read.Writes == original.Writes);
    EXPECT_TRUE(read.Ended);
    EXPECT_FALSE(read.WritesComplete);
    EXPECT_EQ(read.Checks, original.Checks);
    // Writing the parsed recording again must give the same text. This also covers fields not
    // compared one by one above, such as the scene and the headless flag, as far as the text holds
    // them.
    EXPECT_EQ(read.ToText(), original.ToText());
}

TEST(RunRecording, ARecordingCutShortReadsUpToItsLastWholeLine) {
    RunRecording original = Awkward();
    std::string text = original.ToText();
    // Cuts the text just before the last end line, as if the program had stopped before writing
    // it. The frames and writes ahead of it must still be read, and only the end mark is missing.
    text = text.substr(0, text.rfind("{\"end\""));
    RunRecording read;
    std::string error;
    ASSERT_TRUE(RunRecording::Parse(text, read, error)) << error;
    EXPECT_FALSE(read.Ended);
    EXPECT_EQ(read.FrameTimes.size(), 4u);
    EXPECT_EQ(read.Writes.size(), 3u);
}

struct Damage {
    const char* Name;
    int Line;            // the line that is changed (1 = the header), 0: the text is replaced
    std::string Text;    // its new text
    std::string Reason;  // part of the error
};

TEST(RunRecording, DamageIsRefusedWithTheLineAtFault) {
    // The expected reasons carry the line number counted from 1, so they also test that the parser
    // counts correctly. The endless case asks for 1000000000000 frames in one short line; with one
    // float stored for each, that would be about 4 TB, so it has to be refused before the list
    // grows.
    const Damage cases[] = {
        {"empty", 0, "", "the file is empty"},
        {"not json", 2, "{\"dt\": 0.1,", "line 2: a line that is not JSON"},
        {"no header", 0, "{\"dt\":0.1,\"frames\":1}\n", "line 1: this is not a recording"},
        {"newer layout", 1, "{\"brackenholt_recording\":2}", "line 1: recording layout 2"},
        {"second header", 2, "{\"brackenholt_recording\":1}", "line 2: a second header"},
        {"negative frames", 2, "{\"dt\":0.1,\"frames\":-1}", "line 2: \"frames\" is not a whole number"},
        {"endless frames", 2, "{\"dt\":0.1,\"frames\":1000000000000}", "line 2: too many frames"},
        {"unknown event", 2, "{\"frame\":1,\"event\":{\"kind\":\"Jump\",\"x\":0,\"y\":0,\"key\":\"A\",\"wheel\":0,\"stick\":false}}",
         "line 2: unknown input event \"Jump\""},
        {"unknown key", 2,
         "{\"frame\":1,\"event\":{\"kind\":\"KeyDown\",\"x\":0,\"y\":0,\"key\":\"Hyper\",\"wheel\":0,\"stick\":false}}",
         "line 2: unknown key \"Hyper\""},
        {"bad hex", 2, "{\"frame\":1,\"write\":{\"key\":{\"hex\":\"f\"},\"type\":\"int\",\"value\":\"1\"}}",
         "line 2: \"key\" is not a text or"},
        {"unknown line", 2, "{\"pause\":true}", "line 2: a line of no known kind"},
    };
    const std::string good = Awkward().ToText();
    for (const Damage& d : cases) {
        std::string text;
        if (d.Line == 0) {
            text = d.Text;
        } else {
            std::size_t start = 0;
            for (int i = 1; i < d.Line; ++i) start = good.find('\n', start) + 1;
            // Swaps only the text of the chosen line. The tail begins at the old line's newline,
            // so the lines after it keep their numbers.
            text = good.substr(0, start) + d.Text + good.substr(good.find('\n', start));
        }
        RunRecording read;
        std::string error;
        EXPECT_FALSE(RunRecording::Parse(text, read, error)) << d.Name;
        EXPECT_NE(error.find(d.Reason), std::string::npos) << d.Name << ": " << error;
    }
}

}  // namespace
}  // namespace Brackenholt
