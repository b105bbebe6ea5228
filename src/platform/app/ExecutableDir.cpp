/*
 * On Linux, follows the process's own link in /proc and cuts off the file name; other builds, and
 * failed reads, get the current folder.
 */
#include "platform/app/ExecutableDir.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <unistd.h>

#include <climits>
#endif

namespace Brackenholt {

std::string ExecutableDir() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n > 0) {
        // readlink writes no terminating zero, so the returned length has to bound the string.
        std::string exe(path, static_cast<std::size_t>(n));
        std::size_t slash = exe.rfind('/');
        if (slash != std::string::npos) return slash == 0 ? "/" : exe.substr(0, slash);
    }
#endif
    return ".";
}

}  // namespace Brackenholt
