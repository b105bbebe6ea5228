#include "platform/store/SaveFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#ifdef __EMSCRIPTEN__
extern "C" int brackenholt_save_lock_held();
#endif

namespace Brackenholt {

#ifdef __EMSCRIPTEN__
SaveFolderLock::SaveFolderLock(const std::string&) {
    mState = brackenholt_save_lock_held() ? Outcome::Held : Outcome::InUse;
}

SaveFolderLock::~SaveFolderLock() = default;
#else
SaveFolderLock::SaveFolderLock(const std::string& folder) {
    const std::string path = folder + "/" + kFileName;
    // Never through a link, never a device or a pipe: the file is only ever locked, not read.
    mFd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    if (mFd < 0) {
        mReason = path + ": " + std::strerror(errno);
        return;
    }
    struct stat info {};
    if (fstat(mFd, &info) != 0 || !S_ISREG(info.st_mode)) {
        mReason = path + " is not a regular file";
        close(mFd);
        mFd = -1;
        return;
    }
    if (flock(mFd, LOCK_EX | LOCK_NB) == 0) {
        mState = Outcome::Held;
        return;
    }
    const int why = errno;
    // A file system without locks (some network mounts) saves as it always did: one game
    // there is the player's own care, and refusing to save would lose far more.
    if (why == ENOLCK || why == EOPNOTSUPP || why == ENOSYS || why == EINVAL) {
        mState = Outcome::Held;
        return;
    }
    mState = why == EWOULDBLOCK ? Outcome::InUse : Outcome::Failed;
    if (mState == Outcome::Failed) mReason = path + ": " + std::strerror(why);
    close(mFd);
    mFd = -1;
}

SaveFolderLock::~SaveFolderLock() {
    if (mFd >= 0) close(mFd);
}
#endif

}  // namespace Brackenholt
