/*
 * Converts a recorded run to JSON Lines text and back. On the way out, each line is one JSON
 * object built by helpers that keep raw bytes and floats exact; the line functions can be called
 * one at a time while a run goes on, or together through ToText. On the way in, ReadFile loads the
 * text, Parse splits it into lines, and ReadLine picks the kind of line by the keys it holds and
 * appends to the recording. The reading helpers share one Reader, whose error string doubles as
 * the failure flag, so the first problem ends the parse.
 */
#include "platform/app/RunRecording.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <nlohmann/json.hpp>

#include <fmt/format.h>

#include "platform/core/BoundedFile.h"
#include "platform/core/JsonDepth.h"

namespace Brackenholt {

namespace {

using nlohmann::ordered_json;
using Type = KeyValueStore::ValueType;

// Kept by name in the file, so that reordering the enum never changes old recordings.
const char* const kKindNames[] = {"PointerDown", "PointerMove", "PointerUp", "RightDown", "RightUp",
                                  "Wheel",       "KeyDown",     "KeyUp",     "Quit",      "Left"};
// An event's enum value is used directly as an index into kKindNames, both in EventLine and in
// ReadEvent, so the names must stand in the enum's order.
constexpr int kKinds = static_cast<int>(std::size(kKindNames));
// About three days at 60 frames a second: more is a damaged file, not a run.
constexpr std::uint64_t kMostFrames = std::uint64_t{1} << 24;
// The end line already spends three levels of objects before the value of a check begins, so a
// check's own JSON has that much less depth to use.
constexpr int kDeepestNesting = 32;
// With ten names, Left must have the value 9. The assertion sees a changed count, not two names
// that have swapped places.
static_assert(static_cast<int>(InputEvent::Type::Left) == kKinds - 1, "a name for every kind of input event");

// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(const std::string& text) {
    // The step is taken at the bottom of the loop, because a character is one to four bytes long.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The high bits of the lead byte give the number of bytes that follow: 0xC3 >> 5 is 6, so
        // one. A stray continuation byte such as 0x80, or a lead of 0xF8 and up, fits no pattern
        // and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // The character needs extra + 1 bytes, so with two to follow at least three must remain.
        // Testing for -1 first keeps a negative number out of the cast.
        if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return false;
        // The mask keeps the payload bits of the lead byte. For C3 A9 it is 0x1F, which leaves 3;
        // the loop then makes (3 << 6) | 0x29 = 0xE9.
        std::uint32_t code = extra == 0 ? c : c & (0x3Fu >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next >> 6) != 0x2) return false;
            code = (code << 6) | (next & 0x3Fu);
        }
        // The smallest code that needs each length. C0 80 decodes to 0, which is below 0x80, so it
        // is refused as overlong.
        static const std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
        if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Keys, values and paths are bytes: JSON strings hold them when they are UTF-8, else they go
// as {"hex": "..."}, so that any store comes back exactly.
ordered_json BytesJson(const std::string& bytes) {
    if (IsUtf8(bytes)) return bytes;
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    // The casts matter where char is signed: shifting a negative value would index before the
    // table. The byte 0xFF gives "ff".
    for (char c : bytes) {
        hex += kDigits[static_cast<unsigned char>(c) >> 4];
        hex += kDigits[static_cast<unsigned char>(c) & 0xF];
    }
    return ordered_json{{"hex", hex}};
}

// Accepts just what BytesJson writes: an even number of lower-case digits, so "FF" is refused. On
// false, `out` may hold the bytes decoded so far.
bool BytesFromHex(const std::string& hex, std::string& out) {
    auto digit = [](char c) { return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1; };
    if (hex.size() % 2 != 0) return false;
    out.clear();
    for (std::size_t i = 0; i < hex.size(); i += 2) {
        int high = digit(hex[i]), low = digit(hex[i + 1]);
        if (high < 0 || low < 0) return false;
        out += static_cast<char>(high * 16 + low);
    }
    return true;
}

// JSON has no NaN or infinity, so those go as text; finite floats go as numbers, which
// come back exactly (a float widened to double prints and parses without loss).
ordered_json FloatJson(float value) {
    if (std::isfinite(value)) return static_cast<double>(value);
    // The text has to be one that strtof reads as a non-finite value, since Reader::Float takes no
    // other string for a number.
    return KeyValueStore::FormatFloat(value);
}

// Reading stops at the first problem: `Fail` records it and every later read gives up.
class Reader {
public:
    // The string must be empty here, or the reader counts as failed from the start; it must also
    // outlive the reader.
    explicit Reader(std::string& error) : mError(error) {}
    bool Failed() const { return !mError.empty(); }
    void Fail(const std::string& problem) {
        if (mError.empty()) mError = problem;
    }

    // Null means that a failure is already recorded, so callers just fall back to an empty value.
    // The pointer leads into `object` and is valid only as long as that is.
    const ordered_json* Field(const ordered_json& object, const char* name) {
        if (Failed()) return nullptr;
        auto it = object.find(name);
        if (it == object.end()) {
            Fail(fmt::format("\"{}\" is missing", name));
            return nullptr;
        }
        return &*it;
    }
    float Float(const ordered_json& object, const char* name) {
        const ordered_json* v = Field(object, name);
        if (!v) return 0;
        if (v->is_number()) return static_cast<float>(v->get<double>());
        if (v->is_string()) {
            const std::string text = v->get<std::string>();
            char* end = nullptr;
            float value = std::strtof(text.c_str(), &end);
            // The whole text must be used up and the value must not be finite: "nan" passes, while
            // "1.5" in quotes is refused because finite floats are written as numbers.
            if (!text.empty() && end == text.c_str() + text.size() && !std::isfinite(value)) return value;
        }
        Fail(fmt::format("\"{}\" is not a number", name));
        return 0;
    }
    std::uint64_t Count(const ordered_json& object, const char* name) {
        const ordered_json* v = Field(object, name);
        if (v && v->is_number_unsigned()) return v->get<std::uint64_t>();
        // The parser stores a number without a minus sign as unsigned, and one with it as signed,
        // where only -0 passes. A fraction, or a number too large for 64 bits, becomes a float and
        // is refused.
        if (v && v->is_number_integer() && v->get<std::int64_t>() >= 0) return v->get<std::uint64_t>();
        if (v) Fail(fmt::format("\"{}\" is not a whole number of 0 or more", name));
        return 0;
    }
    std::string Text(const ordered_json& object, const char* name) {
        const ordered_json* v = Field(object, name);
        if (v && v->is_string()) return v->get<std::string>();
        if (v) Fail(fmt::format("\"{}\" is not a text", name));
        return {};
    }
    // A text written by BytesJson.
    std::string Bytes(const ordered_json& object, const char* name) {
        const ordered_json* v = Field(object, name);
        if (v && v->is_object()) {
            std::string out;
            auto hex = v->find("hex");
            // The object must hold "hex" and nothing else, so an object with a further key is an
            // error and not silently cut down.
            if (v->size() == 1 && hex != v->end() && hex->is_string() && BytesFromHex(hex->get<std::string>(), out))
                return out;
            Fail(fmt::format("\"{}\" is not a text or {{\"hex\": ...}}", name));
            return {};
        }
        // Text looks the field up again; if it was missing, the failure is already recorded and an
        // empty string comes back.
        return Text(object, name);
    }
    bool Flag(const ordered_json& object, const char* name) {
        const ordered_json* v = Field(object, name);
        if (v && v->is_boolean()) return v->get<bool>();
        if (v) Fail(fmt::format("\"{}\" is not true or false", name));
        return false;
    }
    const ordered_json* Object(const ordered_json& object, const char* name) {
        const ordered_json* v = Field(object, name);
        if (v && !v->is_object()) {
            Fail(fmt::format("\"{}\" is not an object", name));
            return nullptr;
        }
        return v;
    }
    const ordered_json* Array(const ordered_json& object, const char* name) {
        const ordered_json* v = Field(object, name);
        if (v && !v->is_array()) {
            Fail(fmt::format("\"{}\" is not a list", name));
            return nullptr;
        }
        return v;
    }
    // Optional numbers are null when absent.
    template <class T>
    std::optional<T> Optional(const ordered_json& object, const char* name) {
        // The key itself has to be there: null means that the option was not set, while a missing
        // key is a failure.
        const ordered_json* v = Field(object, name);
        if (!v || v->is_null()) return std::nullopt;
        // The range is checked before narrowing. For an int, 3000000000 is above 2147483647 and
        // falls through to the failure below instead of wrapping to another number.
        if (v->is_number_unsigned()) {
            auto n = v->get<std::uint64_t>();
            if (n <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return static_cast<T>(n);
        } else if (v->is_number_integer()) {
            auto n = v->get<std::int64_t>();
            if (n >= static_cast<std::int64_t>(std::numeric_limits<T>::min()) &&
                n <= static_cast<std::int64_t>(std::numeric_limits<T>::max()))
                return static_cast<T>(n);
        }
        Fail(fmt::format("\"{}\" is not a whole number or null", name));
        return std::nullopt;
    }

private:
    std::string& mError;
};

// The names here must match those in ReadOptions. A new option belongs in both, and since a
// missing key is a failure, files recorded without it will then be refused unless the layout rules
// change.
ordered_json OptionsJson(const CommandLineOptions& o) {
    auto optional = [](const auto& value) { return value ? ordered_json(*value) : ordered_json(); };
    // Every option that changes what the run does; output options (report, screenshots) do not.
    return ordered_json{{"headless", o.Headless},         {"frames", optional(o.Frames)},
                        {"fixed_dt", FloatJson(o.FixedDeltaTime)}, {"scene", BytesJson(o.Scene)},
                        {"data_dir", BytesJson(o.DataDir)}, {"content_dir", BytesJson(o.ContentDir)},
                        {"autoplay", o.Autoplay},         {"autoplay_shop", o.AutoplayShop},
                        {"runs", optional(o.Runs)},       {"difficulty", optional(o.Difficulty)},
                        {"autoplay_style", BytesJson(o.AutoplayStyle)},
                        {"window_width", optional(o.WindowWidth)}, {"window_height", optional(o.WindowHeight)}};
}

// Options that are not recorded keep the defaults of CommandLineOptions. After a failure the
// remaining fields are filled with empty values, which is harmless as Parse then returns false.
CommandLineOptions ReadOptions(Reader& r, const ordered_json& j) {
    CommandLineOptions o;
    o.Headless = r.Flag(j, "headless");
    o.Frames = r.Optional<std::int64_t>(j, "frames");
    o.FixedDeltaTime = r.Float(j, "fixed_dt");
    o.Scene = r.Bytes(j, "scene");
    o.DataDir = r.Bytes(j, "data_dir");
    o.ContentDir = r.Bytes(j, "content_dir");
    o.Autoplay = r.Flag(j, "autoplay");
    o.AutoplayShop = r.Flag(j, "autoplay_shop");
    o.Runs = r.Optional<int>(j, "runs");
    o.Difficulty = r.Optional<int>(j, "difficulty");
    o.AutoplayStyle = r.Bytes(j, "autoplay_style");
    o.WindowWidth = r.Optional<int>(j, "window_width");
    o.WindowHeight = r.Optional<int>(j, "window_height");
    return o;
}

// Without indentation the dump stays on one line, and line breaks inside strings are escaped, so
// the only raw '\n' is the one added here, on which Parse splits. Invalid UTF-8 in strings that
// bypass BytesJson, such as the version, is replaced instead of throwing.
std::string Line(const ordered_json& j) { return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace) + "\n"; }

InputEvent ReadEvent(Reader& r, const ordered_json& j) {
    InputEvent e;
    const std::string kind = r.Text(j, "kind");
    int index = 0;
    while (index < kKinds && kind != kKindNames[index]) ++index;
    if (index == kKinds && !r.Failed()) r.Fail(fmt::format("unknown input event \"{}\"", kind));
    // An unknown kind falls back to index 0 only to keep the cast within the enum; the failure is
    // recorded by then.
    e.Kind = static_cast<InputEvent::Type>(index < kKinds ? index : 0);
    e.Position = Vec2{r.Float(j, "x"), r.Float(j, "y")};
    const std::string key = r.Text(j, "key");
    e.KeyCode = KeyFromName(key.c_str());
    // Unknown is also a key that can be recorded under its own name, so only a different name that
    // reads as Unknown is an error.
    if (e.KeyCode == Key::Unknown && key != KeyName(Key::Unknown) && !r.Failed())
        r.Fail(fmt::format("unknown key \"{}\"", key));
    e.Wheel = r.Float(j, "wheel");
    e.FromStick = r.Flag(j, "stick");
    return e;
}

// One line of the file into `out`; the header must come first and only once.
void ReadLine(Reader& r, const ordered_json& j, bool first, RunRecording& out) {
    if (!j.is_object()) return r.Fail("a line that is not a JSON object");
    // One comparison covers both cases: a first line without the marker, and a later line with it.
    if (first != j.contains("brackenholt_recording"))
        return r.Fail(first ? "this is not a recording of the game" : "a second header");
    if (first) {
        out.Format = static_cast<int>(r.Count(j, "brackenholt_recording"));
        // Checked before the other fields, so that a file of another layout is reported as such
        // and not as one with a missing field.
        if (out.Format != RunRecording::kFormat)
            return r.Fail(fmt::format("recording layout {}, this version reads layout {}", out.Format,
                                      RunRecording::kFormat));
        out.Version = r.Text(j, "version");
        out.Seed = r.Count(j, "seed");
        if (const ordered_json* o = r.Object(j, "options")) out.Options = ReadOptions(r, *o);
        out.StoreCommits = r.Flag(j, "store_commits");
        if (const ordered_json* store = r.Array(j, "store"))
            for (const ordered_json& e : *store) {
                if (!e.is_object()) return r.Fail("a store entry that is not an object");
                KeyValueStore::Entry entry{r.Bytes(e, "key"), Type::None, r.Bytes(e, "value")};
                // The store at the start lists entries that exist, so type None is refused here,
                // unlike for a write.
                if (!KeyValueStore::TypeFromName(r.Text(e, "type"), entry.Type) || entry.Type == Type::None)
                    return r.Fail("a store entry of no known type");
                out.StoreAtStart.push_back(std::move(entry));
            }
        return;
    }
    if (out.Ended) return r.Fail("a line after the end");
    // The kind is chosen by the key that only that kind has; "frame" cannot tell, as events and
    // writes both carry it.
    if (j.contains("dt")) {
        float dt = r.Float(j, "dt");
        std::uint64_t count = r.Count(j, "frames");
        // Written as a negation so that NaN, which fails every comparison, is refused too;
        // isfinite then stops infinity.
        if (!(dt >= 0) || !std::isfinite(dt)) return r.Fail("a frame time that is not 0 or more");
        // Subtracting avoids the overflow that adding a huge count could cause, and cannot wrap
        // because the total never passes the limit. With 16777000 frames read, at most 216 more
        // fit. It also bounds the memory one short line can claim.
        if (count > kMostFrames - out.FrameTimes.size()) return r.Fail("too many frames");
        out.FrameTimes.insert(out.FrameTimes.end(), static_cast<std::size_t>(count), dt);
    } else if (j.contains("event")) {
        const ordered_json* e = r.Object(j, "event");
        RunRecording::Event event{r.Count(j, "frame"), e ? ReadEvent(r, *e) : InputEvent{}};
        out.Events.push_back(event);
    } else if (j.contains("write")) {
        const ordered_json* w = r.Object(j, "write");
        if (!w) return;
        RunRecording::Write write{r.Count(j, "frame"), r.Bytes(*w, "key"), Type::None, r.Bytes(*w, "value")};
        // Type None is allowed here: it marks a deletion.
        if (!KeyValueStore::TypeFromName(r.Text(*w, "type"), write.Type)) return r.Fail("a write of no known type");
        out.Writes.push_back(std::move(write));
    } else if (j.contains("end")) {
        const ordered_json* end = r.Object(j, "end");
        if (!end) return;
        // Frame lines are summed as they are read, so the end line's count shows up any that were
        // lost or added.
        if (r.Count(*end, "frames") != out.FrameTimes.size()) return r.Fail("the end counts other frames than the file");
        out.WritesComplete = r.Flag(*end, "writes_complete");
        // A check is kept as its compact dump, so its spacing may differ from the text given to
        // EndLine, and a text that was not JSON comes back as a quoted string.
        if (const ordered_json* checks = r.Object(*end, "checks"))
            for (auto it = checks->begin(); it != checks->end(); ++it) out.Checks.emplace_back(it.key(), Line(*it));
        for (auto& check : out.Checks) check.second.pop_back();  // the line break Line added
        out.Ended = true;
    } else {
        r.Fail("a line of no known kind");
    }
}

}  // namespace

std::string RunRecording::HeaderLine() const {
    ordered_json store = ordered_json::array();
    for (const KeyValueStore::Entry& e : StoreAtStart)
        store.push_back(ordered_json{
            {"key", BytesJson(e.Key)}, {"type", KeyValueStore::TypeName(e.Type)}, {"value", BytesJson(e.Text)}});
    return Line(ordered_json{{"brackenholt_recording", Format}, {"version", Version},      {"seed", Seed},
                             {"options", OptionsJson(Options)},  {"store_commits", StoreCommits}, {"store", store}});
}

// Stands for `count` frames in a row with the same step: 0.5 and 3 give {"dt":0.5,"frames":3},
// which ReadLine expands to three entries.
std::string RunRecording::FramesLine(float deltaTime, std::size_t count) {
    return Line(ordered_json{{"dt", FloatJson(deltaTime)}, {"frames", count}});
}

std::string RunRecording::EventLine(const Event& event) {
    const InputEvent& e = event.Input;
    const int kind = static_cast<int>(e.Kind);
    // The range check keeps the index inside the table. "?" is no known kind, so a file holding it
    // is refused on reading.
    ordered_json j{{"kind", kind >= 0 && kind < kKinds ? kKindNames[kind] : "?"},
                   {"x", FloatJson(e.Position.x)},
                   {"y", FloatJson(e.Position.y)},
                   {"key", KeyName(e.KeyCode)},
                   {"wheel", FloatJson(e.Wheel)},
                   {"stick", e.FromStick}};
    return Line(ordered_json{{"frame", event.Frame}, {"event", j}});
}

std::string RunRecording::WriteLine(const Write& write) {
    ordered_json w{
        {"key", BytesJson(write.Key)}, {"type", KeyValueStore::TypeName(write.Type)}, {"value", BytesJson(write.Text)}};
    return Line(ordered_json{{"frame", write.Frame}, {"write", w}});
}

// The count is a parameter so that a caller writing line by line need not keep FrameTimes.
std::string RunRecording::EndLine(std::size_t frames) const {
    ordered_json checks = ordered_json::object();
    for (const Check& c : Checks) {
        ordered_json value = ordered_json::parse(c.second, nullptr, false);
        // JSON is embedded as a value and other text as a string. If two checks share a name, the
        // later one replaces the earlier.
        checks[c.first] = value.is_discarded() ? ordered_json(c.second) : value;
    }
    return Line(ordered_json{
        {"end", ordered_json{{"frames", frames}, {"writes_complete", WritesComplete}, {"checks", checks}}}});
}

std::string RunRecording::ToText() const {
    std::string text = HeaderLine();
    // Equal neighbours become one line: 0.5, 0.5, 0.25 gives a line of 2 and a line of 1. Starting
    // `same` at 1 moves the loop on even for NaN, which does not equal itself.
    for (std::size_t i = 0; i < FrameTimes.size();) {
        std::size_t same = 1;
        while (i + same < FrameTimes.size() && FrameTimes[i + same] == FrameTimes[i]) ++same;
        text += FramesLine(FrameTimes[i], same);
        i += same;
    }
    // Events and writes follow all the frame lines here; their own frame numbers keep their place
    // in the run, and ReadLine takes these lines in any order before the end.
    for (const Event& e : Events) text += EventLine(e);
    for (const Write& w : Writes) text += WriteLine(w);
    if (Ended) text += EndLine(FrameTimes.size());
    return text;
}

// `out` is reset first, and on failure holds whatever was read before the bad line, so use it only
// when this returns true.
bool RunRecording::Parse(std::string_view text, RunRecording& out, std::string& error) {
    out = RunRecording();
    error.clear();
    Reader reader(error);
    std::size_t number = 0;
    for (std::size_t start = 0; start < text.size() && !reader.Failed();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // A final line break leaves `start` at the end of the text, so it adds no empty line; an
        // empty line elsewhere fails as not JSON.
        start = end + 1;
        ++number;
        // No line of a recording nests deeply; a deep one would only overflow the stack.
        const bool tooDeep = JsonDepth::Exceeds(line, kDeepestNesting);
        ordered_json j = tooDeep ? ordered_json() : ordered_json::parse(line.begin(), line.end(), nullptr, false);
        if (tooDeep) reader.Fail(fmt::format("a line nested more than {} levels deep", kDeepestNesting));
        else if (j.is_discarded()) reader.Fail("a line that is not JSON");
        else ReadLine(reader, j, number == 1, out);
        // The reader refers to this same string, so it still counts as failed and the loop ends,
        // which adds the prefix only once.
        if (reader.Failed()) error = fmt::format("line {}: {}", number, error);
    }
    if (!reader.Failed() && number == 0) error = "the file is empty";
    return error.empty();
}

bool RunRecording::ReadFile(const std::string& path, RunRecording& out, std::string& error) {
    std::string text;
    std::string problem;
    // When the file cannot be read, `out` is left as it was; only Parse resets it.
    if (!BoundedFile::Read(path, BoundedFile::kRecordingBytes, text, problem)) {
        error = problem;
        return false;
    }
    return Parse(text, out, error);
}

// Key and text go in as they are, without the hex form, because this line is for people and is not
// read back.
std::string RunRecording::Describe(const Write& write) {
    if (write.Type == Type::None) return fmt::format("{} deleted at frame {}", write.Key, write.Frame);
    return fmt::format("{} = {} ({}) at frame {}", write.Key, write.Text, KeyValueStore::TypeName(write.Type),
                       write.Frame);
}

}  // namespace Brackenholt
