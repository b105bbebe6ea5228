/*
 * Runs another program to its end and returns its exit code or ending signal together with all it
 * printed. The parent prepares the argument array and the environment, then forks; the child
 * points its output at two temporary files and replaces itself with the program. The parent
 * restores its environment, waits, and only then reads and deletes the files. Since output goes to
 * files and not pipes, a talkative child cannot block on a full pipe while the parent waits.
 */
#include "game/reliability/Subprocess.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace Brackenholt {

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Only async-signal-safe calls between fork and exec: everything is prepared before.
[[noreturn]] void BecomeChild(const std::string& program, std::vector<char*>& argv, const std::string& out,
                              const std::string& err, const ProcessOptions& options) {
    int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (outFd < 0 || errFd < 0) _exit(127);
    dup2(outFd, 1);
    dup2(errFd, 2);
    if (options.FileSizeLimit) {
        // An ignored signal and a resource limit both outlast exec, so they hold in the new
        // program, and for its redirected output too.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{static_cast<rlim_t>(*options.FileSizeLimit), static_cast<rlim_t>(*options.FileSizeLimit)};
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(program.c_str(), argv.data());
    // Reached only when execv failed; the caller then sees ExitCode 127. _exit skips the exit
    // handlers and stdio buffers copied from the parent.
    _exit(127);
}

}  // namespace

std::vector<std::string> ProcessResult::ErrorLines() const {
    std::vector<std::string> lines;
    std::istringstream in(Stderr);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

ProcessResult RunProcess(const std::string& program, const std::vector<std::string>& args,
                         const ProcessOptions& options) {
    namespace fs = std::filesystem;
    // One pair of files per child: two children may run at once (from two threads).
    static std::atomic<int> children{0};
    std::string base = (fs::temp_directory_path() /
                        ("brackenholt-child-" + std::to_string(getpid()) + "-" + std::to_string(++children)))
                           .string();
    const std::string outPath = base + ".out", errPath = base + ".err";
    std::vector<std::string> all{program};
    all.insert(all.end(), args.begin(), args.end());
    // These pointers lead into the strings of `all`, which must stay unchanged until the fork;
    // exec needs the closing null.
    std::vector<char*> argv;
    for (std::string& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The environment is changed in the parent around fork, since setenv is not safe after it.
    std::map<std::string, std::optional<std::string>> saved;
    for (const auto& [name, value] : options.Environment) {
        const char* old = std::getenv(name.c_str());
        // No value means the variable was unset, so it is later removed again and not left behind
        // empty.
        saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }
    std::fflush(nullptr);
    pid_t child = fork();
    if (child == 0) BecomeChild(program, argv, outPath, errPath, options);
    for (const auto& [name, value] : saved) {
        if (value) setenv(name.c_str(), value->c_str(), 1);
        else unsetenv(name.c_str());
    }

    ProcessResult result;
    int status = 0;
    // A failed fork or wait gives the default result: ExitCode -1, Signal 0 and no output.
    if (child < 0 || waitpid(child, &status, 0) != child) return result;
    if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
    result.Stdout = Slurp(outPath);
    result.Stderr = Slurp(errPath);
    std::error_code ignored;
    fs::remove(outPath, ignored);
    fs::remove(errPath, ignored);
    return result;
}

}  // namespace Brackenholt
