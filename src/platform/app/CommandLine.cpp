/*
 * Turns the program's arguments into options for a run, or into an exit code with text to print.
 * One table drives both parsing and help: Parse finds the row by name, settles its value and
 * passes it to the row's Store function, which returns an empty string on success or the rest of
 * an error sentence. The first error, help or version request ends parsing, and Run is set only
 * after every argument was accepted. Nothing is printed here; the caller gets the text in the
 * result.
 */
#include "platform/app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fmt/format.h>

namespace Brackenholt {

namespace {

// Whole-string integer parse: "12x", "", "+3" and out-of-range values are refused.
template <class T>
std::optional<T> ParseInteger(std::string_view text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character that does not fit and still reports success, so
    // "12x" is caught only by comparing ptr with end.
    if (ec != std::errc() || ptr != end || text.empty()) return std::nullopt;
    return value;
}

// strtod rather than from_chars: the web toolchain's library has no floating from_chars.
std::optional<double> ParseNumber(std::string_view text) {
    // Copied because strtod needs a terminating null, which a string_view does not promise.
    std::string s(text);
    // strtod skips leading blanks, so " 1" would otherwise be accepted.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s[0]))) return std::nullopt;
    char* end = nullptr;
    double value = std::strtod(s.c_str(), &end);
    // Trailing text as in "0.5s" leaves end short of the string's end. "inf" and "nan" are read in
    // full, and "1e999" becomes infinity, so the finite check has to refuse those.
    if (end != s.c_str() + s.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Like the other storing functions, it writes the option only when the value is good and otherwise
// returns the words that follow the option's name in the error.
std::string NonNegative(std::optional<std::int64_t>& out, std::string_view value) {
    auto n = ParseInteger<std::int64_t>(value);
    if (!n || *n < 0) return "expects a whole number of 0 or more";
    out = *n;
    return {};
}

std::string Text(std::string& out, std::string_view value) {
    // An empty value gets this far when written as "--scene=".
    if (value.empty()) return "expects a non-empty value";
    out = std::string(value);
    return {};
}

std::string StoreFrames(CommandLineOptions& o, std::string_view v) { return NonNegative(o.Frames, v); }

std::string StoreSeed(CommandLineOptions& o, std::string_view v) {
    // Unsigned, so the full 64-bit range is open to seeds, and from_chars refuses a minus sign.
    auto n = ParseInteger<std::uint64_t>(v);
    if (!n) return "expects a whole number of 0 or more";
    o.Seed = *n;
    return {};
}

std::string StoreFixedDt(CommandLineOptions& o, std::string_view v) {
    // The upper bound is tested before the cast, since converting a double beyond the float range
    // is undefined.
    auto n = ParseNumber(v);
    // Checked as the float it is kept in: 1e-50 is above 0 but rounds to a frame of none.
    if (!n || *n > std::numeric_limits<float>::max() || !(static_cast<float>(*n) > 0)) return "expects seconds above 0";
    o.FixedDeltaTime = static_cast<float>(*n);
    return {};
}

std::string StoreScreenshot(CommandLineOptions& o, std::string_view v) {
    // Split at the first colon, so the file name may hold more of them: "10:a:b.png" means frame
    // 10 and file "a:b.png".
    std::size_t colon = v.find(':');
    if (colon == std::string_view::npos) return "expects FRAME:FILE";
    auto frame = ParseInteger<std::int64_t>(v.substr(0, colon));
    std::string_view file = v.substr(colon + 1);
    if (!frame || *frame < 0 || file.empty()) return "expects FRAME:FILE with a frame of 0 or more";
    // Appended, so the option may be repeated, one picture each time; a repeated single-value
    // option keeps its last value.
    o.Screenshots.push_back(ScreenshotRequest{*frame, std::string(file)});
    return {};
}

// Events are matched exactly, including case, and are listed in this order in the error text.
const std::vector<std::string_view> kScreenshotEvents = {"levelup", "chest",    "boss", "bossarrive", "bossbanner",
                                                         "second",  "gameover", "pass", "start"};

// Named from the list itself, so that an event added there is offered here too.
std::string ExpectsEvent() {
    std::string text = "expects EVENT:FILE or EVENT#N:FILE with an event of ";
    for (std::size_t i = 0; i < kScreenshotEvents.size(); ++i) {
        if (i > 0) text += ", ";
        text += kScreenshotEvents[i];
    }
    return text;
}

std::string StoreEventScreenshot(CommandLineOptions& o, std::string_view v) {
    const std::string expects = ExpectsEvent();
    std::size_t colon = v.find(':');
    // The second test refuses an empty file name, as in "boss:".
    if (colon == std::string_view::npos || colon + 1 == v.size()) return expects;
    std::string_view event = v.substr(0, colon);
    int occurrence = 1;
    // "boss#2:b.png" gives event "boss", occurrence 2 and file "b.png". The search covers only the
    // part before the colon, so a # in the file name is left alone. Without a #, the first
    // occurrence is meant.
    if (std::size_t hash = event.find('#'); hash != std::string_view::npos) {
        auto n = ParseInteger<int>(event.substr(hash + 1));
        if (!n || *n < 1) return expects;
        occurrence = *n;
        // Cut only after the number was read, because the number is taken from the same view.
        event = event.substr(0, hash);
    }
    if (std::find(kScreenshotEvents.begin(), kScreenshotEvents.end(), event) == kScreenshotEvents.end()) return expects;
    o.EventScreenshots.push_back(EventScreenshotRequest{std::string(event), occurrence, std::string(v.substr(colon + 1))});
    return {};
}

std::string StoreRuns(CommandLineOptions& o, std::string_view v) {
    auto n = ParseInteger<int>(v);
    if (!n || *n < 1) return "expects a whole number of 1 or more";
    o.Runs = *n;
    return {};
}

std::string StoreDifficulty(CommandLineOptions& o, std::string_view v) {
    auto n = ParseInteger<int>(v);
    // The bounds match the three levels named in the message; 3 and -1 are refused.
    if (!n || *n < 0 || *n > 2) return "expects 0 (easy), 1 (normal) or 2 (hard)";
    o.Difficulty = *n;
    return {};
}

std::string StoreAutoplayStyle(CommandLineOptions& o, std::string_view v) {
    if (v != "skilled" && v != "simple" && v != "careful") return "expects skilled, simple or careful";
    o.AutoplayStyle = std::string(v);
    // Choosing a style is enough to turn autoplay on; a refused style leaves both options as they
    // were.
    o.Autoplay = true;
    return {};
}

std::string StoreWindowSize(CommandLineOptions& o, std::string_view v) {
    const char* expects = "expects WIDTHxHEIGHT in pixels, each from 64 to 16384";
    // Only a lower-case x separates the numbers. A second one, as in "64x64x64", ends up in the
    // height and makes its parse fail.
    std::size_t x = v.find('x');
    if (x == std::string_view::npos) return expects;
    auto w = ParseInteger<int>(v.substr(0, x));
    auto h = ParseInteger<int>(v.substr(x + 1));
    // Both sides are checked before either is stored, and the limits themselves are accepted: 64
    // passes, 63 does not.
    if (!w || !h || *w < 64 || *h < 64 || *w > 16384 || *h > 16384) return expects;
    o.WindowWidth = *w;
    o.WindowHeight = *h;
    return {};
}

// clang-format off
const std::vector<CommandLineOption> kOptions = {
    {"--headless", "", "no window, no audio device; fixed frame time",
     [](CommandLineOptions& o, std::string_view) { o.Headless = true; return std::string(); }},
    {"--frames", "N", "stop after N frames", StoreFrames},
    {"--seed", "S", "seed the game's random source (with --headless a run repeats exactly)", StoreSeed},
    {"--fixed-dt", "SECONDS", "the frame time of a headless run (default 1/60)", StoreFixedDt},
    {"--scene", "NAME", "start in another scene",
     [](CommandLineOptions& o, std::string_view v) { return Text(o.Scene, v); }},
    {"--data-dir", "DIR", "where the store lives (default $XDG_DATA_HOME/brackenholt)",
     [](CommandLineOptions& o, std::string_view v) { return Text(o.DataDir, v); }},
    {"--content-dir", "DIR", "load content from DIR instead of the installed content",
     [](CommandLineOptions& o, std::string_view v) { return Text(o.ContentDir, v); }},
    {"--autoplay", "", "a built-in player steers, picks upgrades and clicks through screens",
     [](CommandLineOptions& o, std::string_view) { o.Autoplay = true; return std::string(); }},
    {"--screenshot", "FRAME:FILE", "write that frame as PNG", StoreScreenshot},
    {"--screenshot-on", "EVENT:FILE", "write the frame after EVENT as PNG; EVENT#N waits for its N-th time",
     StoreEventScreenshot},
    {"--report", "FILE", "at exit, write a JSON report: frames, frame times, object counts",
     [](CommandLineOptions& o, std::string_view v) { return Text(o.ReportFile, v); }},
    {"--runs", "N", "quit after N runs have ended", StoreRuns},
    {"--difficulty", "N", "0 easy, 1 normal, 2 hard; stored as the difficulty panel does", StoreDifficulty},
    {"--autoplay-shop", "", "the built-in player also buys coin upgrades on the start screen",
     [](CommandLineOptions& o, std::string_view) { o.AutoplayShop = true; return std::string(); }},
    {"--autoplay-style", "STYLE", "the built-in player's style (implies --autoplay): skilled, the default, or simple, "
     "a new player who walks in wide circles and takes the first offer, or careful, that new player "
     "turning away from an enemy about to touch him", StoreAutoplayStyle},
    {"--window-size", "WxH", "the screen in pixels, of the window or of a headless run (default 1280x720)",
     StoreWindowSize},
    {"--bench-crowd", "", "start a run held at a crowd for frame measurements (300 enemies, 2000 pickups, every weapon)",
     [](CommandLineOptions& o, std::string_view) { o.BenchCrowd = true; return std::string(); }},
    {"--record", "FILE", "write the seed, options and input events to FILE",
     [](CommandLineOptions& o, std::string_view v) { return Text(o.RecordFile, v); }},
    {"--replay", "FILE", "play a recording back exactly",
     [](CommandLineOptions& o, std::string_view v) { return Text(o.ReplayFile, v); }},
    {"--version", "", "print the version and exit",
     [](CommandLineOptions& o, std::string_view) { o.ShowVersion = true; return std::string(); }},
    {"--help", "", "print this help and exit",
     [](CommandLineOptions& o, std::string_view) { o.ShowHelp = true; return std::string(); }},
};
// clang-format on

const CommandLineOption* FindOption(const std::vector<CommandLineOption>& table, std::string_view name) {
    // The name must match in full, so abbreviations are not recognised. The pointer leads into the
    // table and is valid only as long as the table is.
    for (const CommandLineOption& o : table)
        if (o.Name == name) return &o;
    return nullptr;
}

CommandLineResult Exit(int code, std::string out, std::string err) {
    CommandLineResult r;
    r.ExitCode = code;
    r.Stdout = std::move(out);
    r.Stderr = std::move(err);
    return r;
}

// Exit code 2 marks a usage error. The help printed after the message comes from the same table
// the arguments were parsed with.
CommandLineResult UsageError(const std::vector<CommandLineOption>& table, const std::string& message) {
    return Exit(2, {}, fmt::format("brackenholt: {}\n{}", message, CommandLine::Usage(table)));
}

}  // namespace

const std::vector<CommandLineOption>& CommandLine::Table() { return kOptions; }

CommandLineResult CommandLine::Parse(const std::vector<std::string>& args) { return Parse(args, kOptions); }

CommandLineResult CommandLine::Parse(int argc, const char* const* argv) {
    std::vector<std::string> args;
    // Starts at 1 to skip the program's name.
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return Parse(args);
}

// The table is a parameter, so names, help and errors follow whichever table is given, while the
// values still land in CommandLineOptions.
CommandLineResult CommandLine::Parse(const std::vector<std::string>& args,
                                     const std::vector<CommandLineOption>& table) {
    CommandLineOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        std::size_t eq = arg.find('=');
        // Without an equals sign eq is npos and the name is the whole argument. Only the first one
        // splits, so "--data-dir=a=b" has the value "a=b".
        std::string_view name = arg.substr(0, eq);
        // An argument without the leading dashes is never looked up, so a stray word is reported
        // as an unknown option.
        const CommandLineOption* option = arg.rfind("--", 0) == 0 ? FindOption(table, name) : nullptr;
        if (!option) return UsageError(table, fmt::format("unknown option {}", arg));
        std::string_view value;
        if (!option->ValueName.empty()) {
            // A value may follow an equals sign or be the next argument, which is then skipped by
            // the loop. A next argument starting with "--" is not taken: "--seed --headless"
            // reports a missing value. "--frames -5" does pass -5 on, and StoreFrames refuses it.
            if (eq != std::string_view::npos) value = arg.substr(eq + 1);
            else if (i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0) value = args[++i];
            else return UsageError(table, fmt::format("option {} needs a value ({})", name, option->ValueName));
        } else if (eq != std::string_view::npos) {
            return UsageError(table, fmt::format("option {} takes no value", name));
        }
        std::string error = option->Store(options, value);
        // The parts join into one sentence: option --runs expects a whole number of 1 or more, not
        // "0".
        if (!error.empty()) return UsageError(table, fmt::format("option {} {}, not \"{}\"", name, error, value));
        // Checked after each option, so the order matters: "--help --bogus" prints the help, while
        // "--bogus --help" is a usage error.
        if (options.ShowHelp) return Exit(0, Usage(table), {});
        if (options.ShowVersion) return Exit(0, VersionText(), {});
    }
    CommandLineResult r;
    // Reached only when no argument ended the parse, which includes an empty argument list.
    r.Run = true;
    r.Options = std::move(options);
    return r;
}

std::string CommandLine::Usage(const std::vector<CommandLineOption>& table) {
    auto leftOf = [](const CommandLineOption& o) {
        return o.ValueName.empty() ? std::string(o.Name) : fmt::format("{} {}", o.Name, o.ValueName);
    };
    // The help column starts after the longest option, so no option runs into its text.
    std::size_t width = 0;
    // The 2 keeps two blanks after the longest entry. In the built-in table that is
    // "--screenshot-on EVENT:FILE" with 26 characters, so the column is 28 wide.
    for (const CommandLineOption& o : table) width = std::max(width, leftOf(o).size() + 2);
    std::string out = "usage: brackenholt [options]\n";
    for (const CommandLineOption& o : table)
        out += fmt::format("  {:<{}}{}\n", leftOf(o), width, o.Help);
    return out;
}

const std::vector<std::string_view>& CommandLine::ScreenshotEvents() { return kScreenshotEvents; }

std::string CommandLine::VersionText() { return fmt::format("brackenholt {}\n", BRACKENHOLT_VERSION); }

}  // namespace Brackenholt
