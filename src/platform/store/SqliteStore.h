#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/store/MemoryStore.h"
#include "platform/store/SaveFolderLock.h"

struct sqlite3;
struct sqlite3_stmt;

namespace Brackenholt {

/// The store in the SQLite file <dataDir>/save.db (WAL mode, synchronous=NORMAL, format
/// version in user_version). Reads are served from a mirror loaded at open; each write goes
/// to the file in its own transaction (or its batch's) first, then to the mirror. It never fails the game:
/// when the file cannot be used it runs in memory, and says why once on stderr.
/// The commit observer hears only of writes that reached the file, never in memory-only sessions.
/// The folder is held by one store at a time (SaveFolderLock); a file is looked at read-only
/// first and written only when it is a save of this game of a format it knows.
class SqliteStore : public KeyValueStore {
public:
    /// The format version this build reads and writes.
    static constexpr int kFormatVersion = 1;

    /// How opening went; every state but the first two runs in memory for this session.
    enum class OpenState {
        Opened,               ///< the file in the data folder is in use
        RecoveredFromCorrupt, ///< the unreadable file was moved aside; a fresh file is in use
        NewerVersion,         ///< the file is of a newer format and is left untouched
        NoDataFolder,         ///< the data folder could not be made
        CannotOpen,           ///< the file could not be opened or created
        ReadOnly,             ///< the file can be read but not written: its values are shown, none is saved
        InUse,                ///< another game holds the folder: the file's values are shown, none is saved
    };

    /// Opens or creates the store file, making the folder with its parents when missing.
    explicit SqliteStore(const std::string& dataDir);
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;
    ~SqliteStore() override;

    int GetInt(const std::string& key, int defaultValue = 0) const override;
    float GetFloat(const std::string& key, float defaultValue = 0) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const override;
    void SetInt(const std::string& key, int value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    bool HasKey(const std::string& key) const override;
    ValueType TypeOf(const std::string& key) const override;
    void DeleteKey(const std::string& key) override;
    std::vector<std::string> Keys() const override;
    std::vector<Entry> SnapshotAll() const override;

    /// Adds to the stored int as one read-modify-write of the file, inside the open batch's
    /// transaction or one of its own, so that another writer's commit is never overwritten.
    int AddInt(const std::string& key, int delta, int defaultValue = 0) override;
    float AddFloat(const std::string& key, float delta, float defaultValue = 0) override;

    OpenState State() const { return mState; }
    /// What the player is to be told about this session's saving; empty when all is well.
    const std::string& Notice() const { return mNotice; }
    /// Whether writes go to a file (Opened or RecoveredFromCorrupt).
    bool IsPersistent() const { return mDb != nullptr; }
    /// Whether a write could not be saved during this session.
    bool HasWriteFailed() const { return mWriteFailed; }
    /// The store file's path; empty when there is no data folder.
    const std::string& FilePath() const { return mPath; }
    /// Where an unreadable or foreign file was moved to; empty unless RecoveredFromCorrupt.
    const std::string& MovedAsidePath() const { return mMovedAside; }

    /// Test hook: the file may not grow any more, as on a full disk.
    void CapFileGrowthForTesting();

protected:
    void OpenBatch() override;
    bool CommitBatch() override;

private:
    enum class Attempt { Ok, Unreadable, Foreign, Newer, Failed };
    struct AttemptResult {
        Attempt Kind = Attempt::Ok;
        std::string Reason;
    };
    void Open();
    void Recover(const AttemptResult& failure);
    AttemptResult TryOpen();
    AttemptResult Probe() const;
    void OpenReadOnly(OpenState state, const std::string& why, const std::string& reason);
    int Setup();
    int LoadMirror();
    int LoadMirrorFrom(sqlite3* db);
    int Begin();
    bool Finish(bool own, bool wrote);
    bool ReadStored(const std::string& key, long long typeCode, double& out);
    /// AddInt and AddFloat once the file's transaction is open.
    template <class T>
    T AddToFile(const std::string& key, T delta, T defaultValue);
    void Tell(const std::string& line);
    std::string MoveAside(const char* why) const;
    void CloseDb();
    /// Whether the file may be written now: it is open and the open batch has not failed.
    bool Writable() const { return mDb && !mBatchFailed; }
    bool Saved(int stepResult);

    /// Marks whether the file holds the key's latest value; false after a write it could not take.
    void Track(const std::string& key, bool saved);

    MemoryStore mMirror;
    /// Keys whose value this session is newer than the file's: the mirror is the truth for them.
    std::set<std::string> mUnsaved;
    /// Keys written in the open batch, unsaved all together if it is given up.
    std::vector<std::string> mBatchKeys;
    std::unique_ptr<SaveFolderLock> mLock;
    std::string mNotice;
    std::string mPath;
    std::string mMovedAside;
    sqlite3* mDb = nullptr;
    sqlite3_stmt* mPut = nullptr;
    sqlite3_stmt* mDelete = nullptr;
    sqlite3_stmt* mRead = nullptr;
    OpenState mState = OpenState::Opened;
    bool mWriteFailed = false;
    bool mBatchFailed = false;
};

}  // namespace Brackenholt
