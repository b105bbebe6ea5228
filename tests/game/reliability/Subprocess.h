#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace Brackenholt {

/// How a child process ended and what it printed.
struct ProcessResult {
    int ExitCode = -1;  ///< -1 when it did not exit normally
    int Signal = 0;     ///< the signal that ended it, else 0
    std::string Stdout;
    std::string Stderr;
    /// The lines of stderr, without their line breaks.
    std::vector<std::string> ErrorLines() const;
};

/// Options of one child run: extra or removed environment variables and resource limits.
struct ProcessOptions {
    /// Set (or, with no value, removed) in the child's environment.
    std::map<std::string, std::optional<std::string>> Environment;
    /// Files may not grow past this many bytes (as on a full disk); SIGXFSZ is ignored, so
    /// the write fails instead of killing the child.
    std::optional<long> FileSizeLimit;
};

/// Runs the program with the arguments, waits for it and collects its output.
ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options = {});

}  // namespace Brackenholt
