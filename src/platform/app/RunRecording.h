#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/app/CommandLine.h"
#include "platform/input/InputEvent.h"
#include "platform/store/KeyValueStore.h"

namespace Brackenholt {

/// A recorded run (`--record`): what started it and everything that came from outside
/// during it, so that `--replay` can run it again exactly. The file is JSON Lines: a header
/// (format, version, seed, options, the store's contents), then frame times, input events
/// and committed store writes as they happened, and an end line with the run's final checks.
struct RunRecording {
    /// The layout of the file; a file of another layout is refused.
    static constexpr int kFormat = 1;

    struct Event {
        std::uint64_t Frame = 0;  ///< Time::FrameCount when it was applied
        InputEvent Input;
    };
    struct Write {
        std::uint64_t Frame = 0;  ///< frames begun when it was committed
        std::string Key;
        KeyValueStore::ValueType Type = KeyValueStore::ValueType::None;
        std::string Text;
        bool operator==(const Write&) const = default;
    };
    /// A named JSON text the run ended with (the game state, the runs list, ...).
    using Check = std::pair<std::string, std::string>;

    int Format = kFormat;
    std::string Version;
    std::uint64_t Seed = 0;
    CommandLineOptions Options;
    std::vector<KeyValueStore::Entry> StoreAtStart;
    /// Whether the store reported its commits (a store that cannot save reports none).
    bool StoreCommits = true;
    std::vector<float> FrameTimes;
    std::vector<Event> Events;
    std::vector<Write> Writes;
    /// Present only when the run ended normally.
    bool Ended = false;
    /// False when a write failed to commit during the run, so later ones went unseen.
    bool WritesComplete = true;
    std::vector<Check> Checks;

    /// The lines of the file, each with its line break.
    std::string HeaderLine() const;
    static std::string FramesLine(float deltaTime, std::size_t count);
    static std::string EventLine(const Event& event);
    static std::string WriteLine(const Write& write);
    /// The end line of a run of `frames` frames, with WritesComplete and Checks.
    std::string EndLine(std::size_t frames) const;

    /// The whole file of this recording, frame times as runs of equal steps.
    std::string ToText() const;
    /// Reads a whole file's text; false with one line (naming the line number) in `error`.
    static bool Parse(std::string_view text, RunRecording& out, std::string& error);
    static bool ReadFile(const std::string& path, RunRecording& out, std::string& error);

    /// A description of a write for messages: `coin = 5 (int) at frame 12`.
    static std::string Describe(const Write& write);
};

}  // namespace Brackenholt
