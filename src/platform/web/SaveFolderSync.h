#pragma once
#include <string>

#include "platform/store/KeyValueStore.h"

namespace Brackenholt {

/// Keeps the save folder in the browser's IndexedDB: the folder is loaded before the store
/// may open, and written back after each committed write and when the page is hidden.
/// Nothing persists in the browser without it. Outside the browser the folder is a plain
/// folder: Ready() is true at once and Flush() does nothing. One folder per page.
class SaveFolderSync {
public:
    /// Mounts IndexedDB at the folder (made if missing) and starts loading it.
    explicit SaveFolderSync(std::string folder);

    /// Whether the folder has been loaded: open the store in it only then.
    bool Ready() const;
    /// Asks for a write-back of the folder soon; requests during one are merged into the next.
    void Flush();
    /// Whether a write-back is running or waiting.
    bool FlushPending() const;
    /// Write-backs finished so far.
    int FlushesCompleted() const;

    /// A commit observer that calls `next` (when given), then Flush(): install it with the
    /// store's SetCommitObserver. The observer refers to this object, which must outlive it.
    KeyValueStore::CommitObserver FlushingObserver(KeyValueStore::CommitObserver next = {});
    /// Installs FlushingObserver() as the store's commit observer (replacing its observer).
    void Watch(KeyValueStore& store);

    const std::string& Folder() const { return mFolder; }

private:
    std::string mFolder;
};

}  // namespace Brackenholt
