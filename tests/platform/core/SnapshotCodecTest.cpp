/*
 * Checks the binary snapshot format from both ends, and the Base64 text form of bytes. A writer
 * fills a byte buffer and a reader takes the values out in the same order, since the tests pair
 * each write with the matching read by hand. Damaged input is built with the same writer, and the
 * reader must then report one lasting error instead of returning made-up values. Base64 is tested
 * apart from the snapshots, by round trips and by malformed texts.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Base64.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"

namespace Brackenholt {
namespace {

TEST(SnapshotCodec, WhatIsWrittenReadsBackBitForBitWithSectionsInPlace) {
    SnapshotWriter out;
    out.U8(7);
    out.I32(-5);
    out.U64(0x0123456789abcdefULL);
    out.F32(-0.0f);
    out.F64(1.0 / 3.0);
    // The returned value marks where the section began and must be handed to EndSection once its
    // contents are written.
    std::size_t section = out.BeginSection();
    out.String("Slime");
    out.Bool(true);
    out.EndSection(section);
    out.U32(99);

    SnapshotReader in(out.Bytes());
    EXPECT_EQ(in.U8(), 7);
    EXPECT_EQ(in.I32(), -5);
    EXPECT_EQ(in.U64(), 0x0123456789abcdefULL);
    float zero = in.F32();
    // Negative zero compares equal to zero, so only the sign bit shows that the exact bits
    // survived.
    EXPECT_TRUE(zero == 0.0f && std::signbit(zero));
    EXPECT_EQ(in.F64(), 1.0 / 3.0);
    SnapshotReader inner = in.Section();
    EXPECT_EQ(inner.String(), "Slime");
    EXPECT_TRUE(inner.Bool());
    // The inner reader is confined to its section: after the text and the flag it must be at its
    // end, although the outer bytes still hold the 99.
    inner.ExpectEnd();
    EXPECT_TRUE(inner.Ok()) << inner.Error();
    EXPECT_EQ(in.U32(), 99u) << "the reader goes on after the section";
    in.ExpectEnd();
    EXPECT_TRUE(in.Ok()) << in.Error();
}

// Each case reads bytes that are not what the reader expects: the first fault sticks, later
// reads give zero, and nothing is read outside the bytes.
struct Fault {
    const char* Name;
    // Writes the damaged bytes; the test appends one more U32 after them, so the reader always has
    // four bytes more than are written here.
    std::function<void(SnapshotWriter&)> Write;
    // Makes the read that must fail, and in the last case a good read before it.
    std::function<void(SnapshotReader&)> Read;
};

TEST(SnapshotCodec, BadBytesAreFaultsThatStickNeverReadsPastTheEnd) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Limits are chosen so that just one rule is broken. The text of length 1000 is within its
    // limit of 5000 but only 5 bytes follow it; the count of 1000000 is under 2000000, but at 4
    // bytes each it would need 4000000 bytes where 8 remain.
    const std::vector<Fault> cases = {
        {"a value cut short", [](SnapshotWriter& w) { w.U8(1); }, [](SnapshotReader& r) { r.U64(); }},
        {"a text longer than its limit", [](SnapshotWriter& w) { w.String(std::string(300, 'x')); },
         [](SnapshotReader& r) { r.String(256); }},
        {"a text longer than the bytes", [](SnapshotWriter& w) { w.U32(1000); w.U8('x'); },
         [](SnapshotReader& r) { r.String(5000); }},
        {"a count beyond its limit", [](SnapshotWriter& w) { w.U32(11); }, [](SnapshotReader& r) { r.Count(10); }},
        {"a count the bytes cannot hold", [](SnapshotWriter& w) { w.U32(1000000); w.U32(0); },
         [](SnapshotReader& r) { r.Count(2000000, 4); }},
        {"a NaN", [nan](SnapshotWriter& w) { w.F32(nan); }, [](SnapshotReader& r) { r.F32(); }},
        {"an infinity", [](SnapshotWriter& w) { w.F64(std::numeric_limits<double>::infinity()); },
         [](SnapshotReader& r) { r.F64(); }},
        {"a flag of 2", [](SnapshotWriter& w) { w.U8(2); }, [](SnapshotReader& r) { r.Bool(); }},
        {"an int out of range", [](SnapshotWriter& w) { w.I32(-1); }, [](SnapshotReader& r) { r.IntIn(0, 10); }},
        {"a section longer than the bytes", [](SnapshotWriter& w) { w.U32(50); w.U32(0); },
         [](SnapshotReader& r) { r.Section(); }},
        {"bytes left over", [](SnapshotWriter& w) { w.U32(1); w.U8(0); },
         [](SnapshotReader& r) {
             r.U32();
             r.ExpectEnd();
         }},
    };
    for (const Fault& c : cases) {
        SCOPED_TRACE(c.Name);
        SnapshotWriter out;
        c.Write(out);
        out.U32(12345);  // after the fault: must read as zero
        SnapshotReader in(out.Bytes());
        c.Read(in);
        EXPECT_FALSE(in.Ok());
        EXPECT_FALSE(in.Error().empty());
        std::string first = in.Error();
        // The appended 12345 would be readable if the fault did not stick. Zero here, an unchanged
        // error and nothing remaining show that the reader has given up on the rest.
        EXPECT_EQ(in.U32(), 0u);
        EXPECT_EQ(in.Error(), first) << "the first fault is kept";
        EXPECT_EQ(in.Remaining(), 0u);
    }
}

TEST(SnapshotCodec, Base64RoundTripsAnyBytesAndRefusesWhatIsNotBase64) {
    std::string all;
    for (int i = 0; i < 256; ++i) all.push_back(static_cast<char>(i));
    // Lengths 0 to 4 cover each remainder by three, and so each amount of padding; 256 takes in
    // every byte value, including zero and those above 127.
    for (std::size_t n : {0u, 1u, 2u, 3u, 4u, 255u, 256u}) {
        std::string bytes = all.substr(0, n);
        EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes) << n << " bytes";
    }
    EXPECT_EQ(Base64::Encode("Man"), "TWFu");
    EXPECT_EQ(Base64::Encode("Ma"), "TWE=");
    // In order: a length that is not a multiple of four, padding before a digit, a lone digit that
    // holds only 6 bits, padding in the middle, a line break, and a character outside the
    // alphabet.
    for (const char* bad : {"TWF", "TW=u", "T===", "TWE=TWFu", "TW\nu", "TWF*"})
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
}

}  // namespace
}  // namespace Brackenholt
