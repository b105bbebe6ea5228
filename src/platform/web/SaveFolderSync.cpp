/*
 * Forwards the save folder's loading and write-back to the page's script, and ties write-back to
 * the store through a commit observer. The object holds only the folder's name; the progress it
 * reports belongs to the script. Construct it first, wait for Ready(), then open the store and
 * call Watch().
 */
#include "platform/web/SaveFolderSync.h"

#include <utility>

#ifdef __EMSCRIPTEN__
extern "C" {
void brackenholt_save_mount(const char* folder);
int brackenholt_save_ready();
void brackenholt_save_flush();
int brackenholt_save_pending();
int brackenholt_save_completed();
}
#endif

namespace Brackenholt {

#ifdef __EMSCRIPTEN__
SaveFolderSync::SaveFolderSync(std::string folder) : mFolder(std::move(folder)) {
    // Reads the member because the parameter has already been moved from.
    brackenholt_save_mount(mFolder.c_str());
}

bool SaveFolderSync::Ready() const { return brackenholt_save_ready() != 0; }
void SaveFolderSync::Flush() { brackenholt_save_flush(); }
bool SaveFolderSync::FlushPending() const { return brackenholt_save_pending() != 0; }
int SaveFolderSync::FlushesCompleted() const { return brackenholt_save_completed(); }
#else
SaveFolderSync::SaveFolderSync(std::string folder) : mFolder(std::move(folder)) {}

bool SaveFolderSync::Ready() const { return true; }
void SaveFolderSync::Flush() {}
bool SaveFolderSync::FlushPending() const { return false; }
int SaveFolderSync::FlushesCompleted() const { return 0; }
#endif

KeyValueStore::CommitObserver SaveFolderSync::FlushingObserver(KeyValueStore::CommitObserver next) {
    return [this, next = std::move(next)](const std::string& key, KeyValueStore::ValueType type,
                                          const std::string& text) {
        // `next` runs before the flush is requested, so files it writes are already in the folder
        // by then.
        if (next) next(key, type, text);
        Flush();
    };
}

void SaveFolderSync::Watch(KeyValueStore& store) { store.SetCommitObserver(FlushingObserver()); }

}  // namespace Brackenholt
