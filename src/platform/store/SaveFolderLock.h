#pragma once
#include <string>

namespace Brackenholt {

/// One game per save folder: an exclusive lock on <folder>/save.lock, held for as long as this
/// object lives and let go of by the kernel when the process dies, however it dies. In the
/// browser the page asks for a Web Lock across its tabs before the store may open (see
/// SaveFolderSync) and this reads the answer.
class SaveFolderLock {
public:
    enum class Outcome {
        Held,    ///< this game may write to the folder
        InUse,   ///< another game holds it
        Failed,  ///< no lock could be taken (Reason() says why)
    };

    explicit SaveFolderLock(const std::string& folder);
    ~SaveFolderLock();
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;

    Outcome State() const { return mState; }
    const std::string& Reason() const { return mReason; }

    static constexpr const char* kFileName = "save.lock";

private:
    int mFd = -1;
    Outcome mState = Outcome::Failed;
    std::string mReason;
};

}  // namespace Brackenholt
