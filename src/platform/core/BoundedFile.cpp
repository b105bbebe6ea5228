/*
 * Opens a file, judges it by its descriptor and reads it in chunks under a size limit. Check and
 * Read share OpenChecked, so both refuse the same files with the same phrases; a descriptor it
 * returns belongs to the caller, who must close it.
 */
#include "platform/core/BoundedFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace Brackenholt {

namespace {

// Called only for modes already known not to be regular files, so the last line covers whatever
// the tests above it do not name.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder, not a file";
    if (S_ISFIFO(mode)) return "is a pipe, not a file";
    if (S_ISSOCK(mode)) return "is a socket, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    return "is not a regular file";
}

// Opened without waiting (a pipe would block the open itself), then judged by what it is.
int OpenChecked(const std::string& path, std::size_t maxBytes, std::string& problem) {
    int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        // A missing file gets the plain phrase; other failures add the system's reason.
        problem = errno == ENOENT ? std::string("cannot open the file")
                                  : std::string("cannot open the file (") + std::strerror(errno) + ")";
        return -1;
    }
    struct stat info {};
    // Asks about the open descriptor, not the path, so the file that is judged is the one that
    // will be read, even if the path is replaced in between.
    const bool known = fstat(fd, &info) == 0;
    if (!known || !S_ISREG(info.st_mode)) {
        problem = known ? KindOf(info.st_mode) : "cannot read the file";
        close(fd);
        return -1;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
        problem = "is larger than " + BoundedFile::SizeText(maxBytes) + ", the most a file of its kind may be";
        close(fd);
        return -1;
    }
    return fd;
}

}  // namespace

std::string BoundedFile::SizeText(std::size_t bytes) {
    // Uses a larger unit only when it divides evenly, so the text is exact: 1572864 gives "1536
    // kB", not "1.5 MB", and 1500 gives "1500 bytes".
    if (bytes >= (std::size_t(1) << 20) && bytes % (std::size_t(1) << 20) == 0)
        return std::to_string(bytes >> 20) + " MB";
    if (bytes >= 1024 && bytes % 1024 == 0) return std::to_string(bytes >> 10) + " kB";
    return std::to_string(bytes) + " bytes";
}

bool BoundedFile::Check(const std::string& path, std::size_t maxBytes, std::string& problem) {
    int fd = OpenChecked(path, maxBytes, problem);
    if (fd < 0) return false;
    close(fd);
    return true;
}

// `problem` doubles as the failure mark at the end, so it must be empty on entry. A file that
// fails to open leaves `out` as it was; a failure while reading empties it, so no partial content
// gets out.
bool BoundedFile::Read(const std::string& path, std::size_t maxBytes, std::string& out, std::string& problem) {
    int fd = OpenChecked(path, maxBytes, problem);
    if (fd < 0) return false;
    out.clear();
    char buffer[65536];
    // The size may change while it is read: the bound holds for what is read, too.
    for (;;) {
        ssize_t got = read(fd, buffer, sizeof buffer);
        // A signal interrupted the read before any data came; trying again loses nothing.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            problem = std::string("cannot read the file (") + std::strerror(errno) + ")";
            break;
        }
        if (got == 0) break;
        // Tested before appending, so `out` never grows past the limit; a file of exactly maxBytes
        // is accepted.
        if (out.size() + static_cast<std::size_t>(got) > maxBytes) {
            problem = "is larger than " + SizeText(maxBytes) + ", the most a file of its kind may be";
            break;
        }
        out.append(buffer, static_cast<std::size_t>(got));
    }
    close(fd);
    if (!problem.empty()) out.clear();
    return problem.empty();
}

}  // namespace Brackenholt
