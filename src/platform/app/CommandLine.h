#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Brackenholt {

/// A frame to write as PNG (`--screenshot FRAME:FILE`).
struct ScreenshotRequest {
    std::int64_t Frame = 0;
    std::string File;
};

/// A moment of a run to write as PNG (`--screenshot-on EVENT[#N]:FILE`): the N-th time
/// (1 unless given) the event happens.
struct EventScreenshotRequest {
    std::string Event;
    int Occurrence = 1;
    std::string File;
};

/// Everything the command line can ask for. Unset optionals mean "not given".
struct CommandLineOptions {
    bool Headless = false;
    std::optional<std::int64_t> Frames;
    std::optional<std::uint64_t> Seed;
    float FixedDeltaTime = 1.0f / 60.0f;
    std::string Scene;
    std::string DataDir;
    std::string ContentDir;
    std::string ReportFile;
    std::vector<ScreenshotRequest> Screenshots;
    std::vector<EventScreenshotRequest> EventScreenshots;
    bool Autoplay = false;
    std::optional<int> Runs;
    std::optional<int> Difficulty;
    bool AutoplayShop = false;
    /// How the built-in player plays: "skilled" (the default) or "simple".
    std::string AutoplayStyle = "skilled";
    /// The window's (and a headless run's) screen in pixels; unset for the default.
    std::optional<int> WindowWidth;
    std::optional<int> WindowHeight;
    bool BenchCrowd = false;
    std::string RecordFile;
    std::string ReplayFile;
    bool ShowHelp = false;
    bool ShowVersion = false;
};

/// One row of the option table: the option, its value's name (empty for a flag) and its
/// help line.
struct CommandLineOption {
    std::string_view Name;
    std::string_view ValueName;
    std::string_view Help;
    /// Stores the value; returns an error text, empty when the value is good.
    std::string (*Store)(CommandLineOptions& options, std::string_view value) = nullptr;
};

/// What to do after parsing: run with the options, or print a text and exit with a code.
struct CommandLineResult {
    bool Run = false;
    int ExitCode = 0;
    CommandLineOptions Options;
    std::string Stdout;
    std::string Stderr;
};

/// The executable's table-driven option parser. Options are `--name value` or `--name=value`.
/// An unknown or malformed option gives the usage and exit code 2; an option whose feature
/// this build lacks says so and gives 2 as well; --help and --version exit 0.
class CommandLine {
public:
    /// The options of the game, in the order the usage lists them.
    static const std::vector<CommandLineOption>& Table();

    /// Parses the arguments after the program name.
    static CommandLineResult Parse(const std::vector<std::string>& args);
    static CommandLineResult Parse(int argc, const char* const* argv);
    /// Parses against another table (tests use a copy with flags changed).
    static CommandLineResult Parse(const std::vector<std::string>& args, const std::vector<CommandLineOption>& table);

    static std::string Usage(const std::vector<CommandLineOption>& table);
    static std::string VersionText();
    /// The events `--screenshot-on` accepts.
    static const std::vector<std::string_view>& ScreenshotEvents();
};

}  // namespace Brackenholt
