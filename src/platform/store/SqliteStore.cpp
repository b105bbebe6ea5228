#include "platform/store/SqliteStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <climits>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <fmt/core.h>

namespace Brackenholt {

namespace {

namespace fs = std::filesystem;

// The type column's codes are part of the file format: never renumber them.
constexpr sqlite3_int64 kIntCode = 1;
constexpr sqlite3_int64 kFloatCode = 2;
constexpr sqlite3_int64 kStringCode = 3;

void Say(const std::string& line) { fmt::print(stderr, "brackenholt: {}\n", line); }

// A file SQLite cannot read as ours: garbage, damaged pages, or a schema of another shape.
bool IsUnreadable(int code) {
    // Extended result codes keep the primary code in their low byte: 267 & 0xff is 11,
    // SQLITE_CORRUPT.
    int primary = code & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_ERROR;
}

std::string Reason(sqlite3* db, int code) {
    // The connection's message is more detailed but describes its latest error, so it is used only
    // while that is still the one being reported.
    if (db && (sqlite3_errcode(db) & 0xff) == (code & 0xff)) return sqlite3_errmsg(db);
    return sqlite3_errstr(code);
}

int Exec(sqlite3* db, const std::string& sql) { return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr); }

// The first column of the first row, for pragmas that answer with a number.
int QueryInt(sqlite3* db, const char* sql, int& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    // A query that gives no row leaves out untouched and returns SQLITE_DONE, which callers treat
    // as a failure because it is not SQLITE_OK.
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int(stmt, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

int QuickCheck(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        rc = text && std::string(text) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// Another game may hold the file for a moment (a batch being committed): wait that long.
constexpr int kBusyMilliseconds = 2000;

bool IsOurColumns(sqlite3* db) {
    sqlite3_stmt* stmt = nullptr;
    std::vector<std::string> columns;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(entries)", -1, &stmt, nullptr) == SQLITE_OK)
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
            columns.push_back(name ? name : "");
        }
    sqlite3_finalize(stmt);
    return columns == std::vector<std::string>{"key", "type", "value"};
}

// The names of the file's own tables, views, indexes and triggers, or the failure's code.
int SchemaNames(sqlite3* db, std::vector<std::string>& names) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_schema WHERE name NOT LIKE 'sqlite\\_%' ESCAPE '\\'", -1,
                                &stmt, nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        auto* name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
        names.push_back(name ? name : "");
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

std::string JoinNames(const std::vector<std::string>& names) {
    std::string out;
    for (std::size_t i = 0; i < names.size() && i < 4; ++i) out += (i ? ", " : "") + names[i];
    if (names.size() > 4) out += ", ...";
    return out;
}

// A path as a file: URI, so that a query can ask SQLite for a read-only look.
std::string FileUri(const std::string& path) {
    std::string out = "file:";
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~')
            out += static_cast<char>(c);
        else
            out += fmt::format("%{:02X}", c);
    }
    return out;
}

std::string ColumnBytes(sqlite3_stmt* stmt, int column) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    // The length comes from SQLite rather than from a terminator, so text with embedded zero bytes
    // survives. Asking for the text first makes the byte count that of its UTF-8 form.
    return text ? std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, column))) : std::string();
}

// A row whose value does not fit its type (edited or damaged by hand) is left out, so the
// key reads as its default.
bool LoadRow(sqlite3_stmt* stmt, MemoryStore& into) {
    std::string key = ColumnBytes(stmt, 0);
    // Read before the value itself, because SQLite leaves the reported type undefined once a
    // column has been converted.
    int storage = sqlite3_column_type(stmt, 2);
    sqlite3_int64 type = sqlite3_column_int64(stmt, 1);
    if (type == kIntCode && storage == SQLITE_INTEGER) {
        sqlite3_int64 value = sqlite3_column_int64(stmt, 2);
        // SQLite integers have 64 bits; 2147483648, for example, would not fit an int and is
        // refused rather than wrapped.
        if (value < INT_MIN || value > INT_MAX) return false;
        into.SetInt(key, static_cast<int>(value));
        return true;
    }
    if (type == kFloatCode && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        double value = sqlite3_column_double(stmt, 2);
        // Infinity is let through since a float can hold it; a finite value such as 1e39 cannot be
        // represented and is refused.
        if (std::isfinite(value) && std::fabs(value) > FLT_MAX) return false;
        into.SetFloat(key, static_cast<float>(value));
        return true;
    }
    if (type == kStringCode && storage == SQLITE_TEXT) {
        into.SetString(key, ColumnBytes(stmt, 2));
        return true;
    }
    return false;
}

void BindText(sqlite3_stmt* stmt, int index, const std::string& text) {
    // SQLITE_STATIC means SQLite keeps the pointer without copying, so the string must outlive the
    // binding; callers clear the bindings before they return.
    sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}
// The overloads choose the storage class from the C++ type, and LoadRow later checks that class
// against the type code.
void BindValue(sqlite3_stmt* stmt, int value) { sqlite3_bind_int(stmt, 3, value); }
void BindValue(sqlite3_stmt* stmt, float value) { sqlite3_bind_double(stmt, 3, value); }
void BindValue(sqlite3_stmt* stmt, const std::string& value) { BindText(stmt, 3, value); }

// Keys and values are bound, never spliced into SQL, whatever characters they hold.
template <class T>
int Put(sqlite3_stmt* put, const std::string& key, sqlite3_int64 typeCode, const T& value) {
    BindText(put, 1, key);
    sqlite3_bind_int64(put, 2, typeCode);
    BindValue(put, value);
    // The result is kept before the reset, which readies the statement for its next use.
    int rc = sqlite3_step(put);
    sqlite3_reset(put);
    sqlite3_clear_bindings(put);
    return rc;
}

// What a read-modify-write of a stored number needs to know of its type.
template <class T>
struct Number;
template <>
struct Number<int> {
    static constexpr sqlite3_int64 kCode = kIntCode;
    static constexpr KeyValueStore::ValueType kType = KeyValueStore::ValueType::Int;
    static bool Holds(double stored) { return stored >= INT_MIN && stored <= INT_MAX; }
    static int Get(const MemoryStore& m, const std::string& key, int d) { return m.GetInt(key, d); }
    static void Set(MemoryStore& m, const std::string& key, int value) { m.SetInt(key, value); }
    static std::string Format(int value) { return KeyValueStore::FormatInt(value); }
};
template <>
struct Number<float> {
    static constexpr sqlite3_int64 kCode = kFloatCode;
    static constexpr KeyValueStore::ValueType kType = KeyValueStore::ValueType::Float;
    static bool Holds(double stored) { return std::isfinite(stored) && std::fabs(stored) <= FLT_MAX; }
    static float Get(const MemoryStore& m, const std::string& key, float d) { return m.GetFloat(key, d); }
    static void Set(MemoryStore& m, const std::string& key, float value) { m.SetFloat(key, value); }
    static std::string Format(float value) { return KeyValueStore::FormatFloat(value); }
};

// Local time to the second, so two calls within one second give the same text; MoveAside adds a
// number in that case.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

}  // namespace

SqliteStore::SqliteStore(const std::string& dataDir) {
    if (dataDir.empty()) {
        mState = OpenState::NoDataFolder;
        Say("no data folder is known (neither XDG_DATA_HOME nor HOME is set); progress will not be saved this session");
        return;
    }
    std::error_code made;
    std::error_code checked;
    fs::create_directories(dataDir, made);
    if (!fs::is_directory(dataDir, checked)) {
        mState = OpenState::NoDataFolder;
        Say(fmt::format("cannot make the data folder {} ({}); progress will not be saved this session", dataDir,
                        (made ? made : checked).message()));
        return;
    }
    mPath = (fs::path(dataDir) / "save.db").string();
    mLock = std::make_unique<SaveFolderLock>(dataDir);
    if (mLock->State() == SaveFolderLock::Outcome::InUse)
        OpenReadOnly(OpenState::InUse, "the save is in use by another game", "");
    else if (mLock->State() == SaveFolderLock::Outcome::Failed)
        OpenReadOnly(OpenState::ReadOnly, "the save folder cannot be held for this game", mLock->Reason());
    else
        Open();
}

void SqliteStore::Tell(const std::string& line) {
    Say(line);
    if (mNotice.empty()) mNotice = line;
}

SqliteStore::~SqliteStore() { CloseDb(); }

void SqliteStore::Open() {
    std::error_code ec;
    const bool wasEmpty = fs::is_regular_file(mPath, ec) && fs::file_size(mPath, ec) == 0 && !ec;
    AttemptResult first = TryOpen();
    switch (first.Kind) {
        case Attempt::Ok:
            if (wasEmpty) Tell(fmt::format("{} was empty (0 bytes), so it held no progress; starting with defaults", mPath));
            return;
        case Attempt::Newer:
            mState = OpenState::NewerVersion;
            Tell(fmt::format("{} was written by a newer version of the game ({}); it is left untouched and progress "
                            "will not be saved this session",
                            mPath, first.Reason));
            return;
        case Attempt::Failed:
            OpenReadOnly(OpenState::ReadOnly, "it cannot be written", first.Reason);
            return;
        case Attempt::Unreadable:
        case Attempt::Foreign:
            Recover(first);
            return;
    }
}

// The file's values for this session, written nowhere: a WAL-aware read first, then a look at
// the main file alone (on a read-only disk the WAL's index cannot be made).
void SqliteStore::OpenReadOnly(OpenState state, const std::string& why, const std::string& reason) {
    CloseDb();
    mMirror = MemoryStore();
    std::error_code ec;
    const bool exists = fs::exists(mPath, ec);
    int rc = SQLITE_CANTOPEN;
    // Only a sound file of ours is shown (a look that cannot even open it may still be the disk's fault).
    const Attempt look = exists ? Probe().Kind : Attempt::Failed;
    for (const char* query : {"?mode=ro", "?immutable=1"}) {
        if (!exists || (look != Attempt::Ok && look != Attempt::Failed)) break;
        sqlite3* db = nullptr;
        rc = sqlite3_open_v2((FileUri(mPath) + query).c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
        if (rc == SQLITE_OK) sqlite3_busy_timeout(db, kBusyMilliseconds);
        if (rc == SQLITE_OK) rc = LoadMirrorFrom(db);
        sqlite3_close(db);
        if (rc == SQLITE_OK) break;
        mMirror = MemoryStore();
    }
    mState = state;
    const std::string because = reason.empty() ? why : why + " (" + reason + ")";
    if (rc == SQLITE_OK) {
        Tell(fmt::format("{}: {}; its progress is shown, but nothing will be saved this session", mPath, because));
        return;
    }
    if (state == OpenState::ReadOnly) mState = OpenState::CannotOpen;
    Tell(fmt::format("cannot open {} ({}); progress will not be saved this session", mPath, because));
}

void SqliteStore::Recover(const AttemptResult& failure) {
    mState = OpenState::CannotOpen;
    mMovedAside = MoveAside(failure.Kind == Attempt::Foreign ? ".foreign-" : ".corrupt-");
    if (mMovedAside.empty()) {
        Tell(fmt::format("{} is unreadable ({}) and cannot be moved aside; progress will not be saved this session",
                         mPath, failure.Reason));
        return;
    }
    AttemptResult fresh = TryOpen();
    if (fresh.Kind != Attempt::Ok) {
        Tell(fmt::format("{} was unreadable ({}) and was moved to {}, but a fresh one cannot be made ({}); progress "
                         "will not be saved this session",
                         mPath, failure.Reason, mMovedAside, fresh.Reason));
        return;
    }
    mState = OpenState::RecoveredFromCorrupt;
    if (failure.Kind == Attempt::Foreign)
        Tell(fmt::format("{} is not a save of this game ({}); moved it, untouched, to {} and started with defaults",
                         mPath, failure.Reason, mMovedAside));
    else
        Tell(fmt::format("{} was unreadable ({}); moved it to {} and started with defaults", mPath, failure.Reason,
                         mMovedAside));
}

SqliteStore::AttemptResult SqliteStore::TryOpen() {
    std::error_code ec;
    if (fs::exists(mPath, ec)) {
        AttemptResult probe = Probe();
        if (probe.Kind != Attempt::Ok) return probe;
    }
    int rc = sqlite3_open_v2(mPath.c_str(), &mDb, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = Setup();
    if (rc == SQLITE_OK) return {};
    // The look before found the file sound: whatever fails now is the disk or the folder.
    AttemptResult result{Attempt::Failed, Reason(mDb, rc)};
    CloseDb();
    mMirror = MemoryStore();
    return result;
}

// A read-only look first, so that a file which is not a sound save of this game's format
// (a newer game's, another program's, a damaged one) is never written to, not even by the
// checkpoint a read-write connection makes when it closes. Ours: no schema at all (a new
// file) or our table with its three columns.
SqliteStore::AttemptResult SqliteStore::Probe() const {
    sqlite3* probe = nullptr;
    int version = 0;
    std::vector<std::string> names;
    int rc = sqlite3_open_v2(mPath.c_str(), &probe, SQLITE_OPEN_READONLY, nullptr);
    if (rc == SQLITE_OK) sqlite3_busy_timeout(probe, kBusyMilliseconds);
    if (rc == SQLITE_OK) rc = QueryInt(probe, "PRAGMA user_version", version);
    if (rc == SQLITE_OK && version <= kFormatVersion) rc = QuickCheck(probe);
    if (rc == SQLITE_OK) rc = SchemaNames(probe, names);
    AttemptResult result;
    const bool hasOurs = std::find(names.begin(), names.end(), "entries") != names.end();
    if (rc != SQLITE_OK)
        result = AttemptResult{IsUnreadable(rc) ? Attempt::Unreadable : Attempt::Failed, Reason(probe, rc)};
    else if (version > kFormatVersion)
        result = AttemptResult{Attempt::Newer, fmt::format("format {}; this version reads up to {}", version,
                                                           kFormatVersion)};
    else if (!names.empty() && !hasOurs)
        result = AttemptResult{Attempt::Foreign, "it holds another program's tables: " + JoinNames(names)};
    else if (hasOurs && !IsOurColumns(probe))
        result = AttemptResult{Attempt::Unreadable, "its table of values has other columns than this game's"};
    sqlite3_close(probe);
    return result;
}

int SqliteStore::Setup() {
    sqlite3_busy_timeout(mDb, kBusyMilliseconds);
    int rc = sqlite3_db_readonly(mDb, "main") == 1 ? SQLITE_READONLY : SQLITE_OK;
    if (rc == SQLITE_OK) rc = Exec(mDb, "PRAGMA journal_mode=WAL");
    if (rc == SQLITE_OK) rc = Exec(mDb, "PRAGMA synchronous=NORMAL");
    // Taking the write lock needs the log: a folder that cannot take one fails here, not at the first coin.
    if (rc == SQLITE_OK) rc = Exec(mDb, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK) rc = Exec(mDb, "COMMIT");
    if (rc == SQLITE_OK)
        rc = Exec(mDb,
                  "CREATE TABLE IF NOT EXISTS entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) "
                  "WITHOUT ROWID");
    int version = 0;
    if (rc == SQLITE_OK) rc = QueryInt(mDb, "PRAGMA user_version", version);
    if (rc == SQLITE_OK && version < kFormatVersion)
        rc = Exec(mDb, fmt::format("PRAGMA user_version={}", kFormatVersion));
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(mDb, "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)", -1,
                                SQLITE_PREPARE_PERSISTENT, &mPut, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(mDb, "DELETE FROM entries WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &mDelete,
                                nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(mDb, "SELECT type, value FROM entries WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                &mRead, nullptr);
    if (rc == SQLITE_OK) rc = LoadMirror();
    return rc;
}

int SqliteStore::LoadMirror() { return LoadMirrorFrom(mDb); }

int SqliteStore::LoadMirrorFrom(sqlite3* db) {
    sqlite3_stmt* select = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM entries", -1, &select, nullptr);
    if (rc != SQLITE_OK) return rc;
    int skipped = 0;
    while ((rc = sqlite3_step(select)) == SQLITE_ROW)
        if (!LoadRow(select, mMirror)) ++skipped;
    sqlite3_finalize(select);
    if (rc != SQLITE_DONE) return rc;
    if (skipped > 0) Say(fmt::format("ignored {} unreadable value(s) in {}; they read as defaults", skipped, mPath));
    return SQLITE_OK;
}

std::string SqliteStore::MoveAside(const char* why) const {
    std::error_code ec;
    const std::string base = mPath + why + Timestamp();
    std::string aside = base;
    for (int n = 2; fs::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    fs::rename(mPath, aside, ec);
    if (ec) return {};
    // A WAL left behind would be replayed into the fresh file, so it goes, one way or another.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        std::error_code renamed;
        std::error_code ignored;
        fs::rename(mPath + suffix, aside + suffix, renamed);
        if (renamed) fs::remove(mPath + suffix, ignored);
    }
    return aside;
}

void SqliteStore::CloseDb() {
    sqlite3_finalize(mPut);
    sqlite3_finalize(mDelete);
    sqlite3_finalize(mRead);
    sqlite3_close(mDb);
    mPut = nullptr;
    mDelete = nullptr;
    mRead = nullptr;
    mDb = nullptr;
}

bool SqliteStore::Saved(int stepResult) {
    // A stepped statement ends with SQLITE_DONE, while Exec gives SQLITE_OK; both count as
    // success.
    if (stepResult == SQLITE_DONE || stepResult == SQLITE_OK) return true;
    // The flag is not cleared again, so the player is told of the first failure only, though later
    // writes are still tried.
    if (!mWriteFailed)
        Say(fmt::format("could not save to {} ({}); the game goes on, but progress from now on may not be kept",
                        mPath, Reason(mDb, stepResult)));
    mWriteFailed = true;
    // The rest of the batch stays out of the file: it would commit alone, outside the transaction.
    if (InBatch()) mBatchFailed = true;
    return false;
}

// Immediate: the batch holds the write lock from its start, so that what it reads from the
// file (AddInt) is still so when it commits.
void SqliteStore::OpenBatch() {
    mBatchFailed = false;
    mBatchKeys.clear();
    if (mDb) Saved(Exec(mDb, "BEGIN IMMEDIATE"));
}

bool SqliteStore::CommitBatch() {
    const bool failed = mBatchFailed;
    mBatchFailed = false;
    if (!mDb) return false;
    if (!failed && Saved(Exec(mDb, "COMMIT"))) return true;
    // The file keeps the values from before the batch; the mirror keeps this session's.
    if (!sqlite3_get_autocommit(mDb)) Exec(mDb, "ROLLBACK");
    mUnsaved.insert(mBatchKeys.begin(), mBatchKeys.end());
    return false;
}

int SqliteStore::GetInt(const std::string& key, int defaultValue) const { return mMirror.GetInt(key, defaultValue); }

float SqliteStore::GetFloat(const std::string& key, float defaultValue) const {
    return mMirror.GetFloat(key, defaultValue);
}

std::string SqliteStore::GetString(const std::string& key, const std::string& defaultValue) const {
    return mMirror.GetString(key, defaultValue);
}

// Each write: the file first (inside the open batch's transaction, if any), then the mirror,
// which keeps the value for this session even when the file could not take it.
void SqliteStore::SetInt(const std::string& key, int value) {
    bool committed = Writable() && Saved(Put(mPut, key, kIntCode, value));
    Track(key, committed);
    mMirror.SetInt(key, value);
    if (committed) Committed(key, ValueType::Int, FormatInt(value));
}

void SqliteStore::SetFloat(const std::string& key, float value) {
    bool committed = Writable() && Saved(Put(mPut, key, kFloatCode, value));
    Track(key, committed);
    mMirror.SetFloat(key, value);
    if (committed) Committed(key, ValueType::Float, FormatFloat(value));
}

void SqliteStore::SetString(const std::string& key, const std::string& value) {
    bool committed = Writable() && Saved(Put(mPut, key, kStringCode, value));
    Track(key, committed);
    mMirror.SetString(key, value);
    if (committed) Committed(key, ValueType::String, value);
}

bool SqliteStore::HasKey(const std::string& key) const { return mMirror.HasKey(key); }

KeyValueStore::ValueType SqliteStore::TypeOf(const std::string& key) const { return mMirror.TypeOf(key); }

// The file is asked even when the mirror lacks the key: an earlier delete may have failed.
void SqliteStore::DeleteKey(const std::string& key) {
    bool changed = false;
    if (Writable()) {
        BindText(mDelete, 1, key);
        int rc = sqlite3_step(mDelete);
        sqlite3_reset(mDelete);
        sqlite3_clear_bindings(mDelete);
        changed = Saved(rc) && sqlite3_changes(mDb) > 0;
        Track(key, rc == SQLITE_DONE);
    }
    mMirror.DeleteKey(key);
    if (changed) Committed(key, ValueType::None, {});
}

// The value in the file now (another game may have written it), as the row's number.
bool SqliteStore::ReadStored(const std::string& key, long long typeCode, double& out) {
    BindText(mRead, 1, key);
    bool found = false;
    if (sqlite3_step(mRead) == SQLITE_ROW && sqlite3_column_int64(mRead, 0) == typeCode) {
        int storage = sqlite3_column_type(mRead, 1);
        found = storage == SQLITE_INTEGER || (typeCode == kFloatCode && storage == SQLITE_FLOAT);
        if (found) out = sqlite3_column_double(mRead, 1);
    }
    sqlite3_reset(mRead);
    sqlite3_clear_bindings(mRead);
    return found;
}

// The read-modify-write's own transaction when no batch is open; false when it could not start.
int SqliteStore::Begin() { return InBatch() ? SQLITE_OK : Exec(mDb, "BEGIN IMMEDIATE"); }

bool SqliteStore::Finish(bool own, bool wrote) {
    if (!own) return wrote;
    bool committed = wrote && Saved(Exec(mDb, "COMMIT"));
    if (!sqlite3_get_autocommit(mDb)) Exec(mDb, "ROLLBACK");
    return committed;
}

template <class T>
T SqliteStore::AddToFile(const std::string& key, T delta, T defaultValue) {
    using Kind = Number<T>;
    const bool own = !InBatch();
    double stored = 0;
    T base = defaultValue;
    if (ReadStored(key, Kind::kCode, stored) && Kind::Holds(stored)) base = static_cast<T>(stored);
    if (mUnsaved.count(key)) base = Kind::Get(mMirror, key, defaultValue);
    const T value = SaturatingAdd(base, delta);
    const bool committed = Finish(own, Saved(Put(mPut, key, Kind::kCode, value)));
    Track(key, committed);
    Kind::Set(mMirror, key, value);
    if (committed) Committed(key, Kind::kType, Kind::Format(value));
    return value;
}

int SqliteStore::AddInt(const std::string& key, int delta, int defaultValue) {
    if (!Writable() || !Saved(Begin())) return KeyValueStore::AddInt(key, delta, defaultValue);
    return AddToFile(key, delta, defaultValue);
}

float SqliteStore::AddFloat(const std::string& key, float delta, float defaultValue) {
    if (!Writable() || !Saved(Begin())) return KeyValueStore::AddFloat(key, delta, defaultValue);
    return AddToFile(key, delta, defaultValue);
}

void SqliteStore::Track(const std::string& key, bool saved) {
    if (!mDb) return;
    if (!saved) mUnsaved.insert(key);
    else mUnsaved.erase(key);
    if (saved && InBatch()) mBatchKeys.push_back(key);
}

std::vector<std::string> SqliteStore::Keys() const { return mMirror.Keys(); }

// Includes values the file refused, so during a session with failed writes it can differ from what
// the next start loads.
std::vector<KeyValueStore::Entry> SqliteStore::SnapshotAll() const { return mMirror.SnapshotAll(); }

// Writes that fit in existing pages still succeed afterwards; one that needs a new page fails and
// takes the path through Saved.
void SqliteStore::CapFileGrowthForTesting() {
    // max_page_count cannot go below the current size, so 1 means "no new pages".
    if (mDb) Exec(mDb, "PRAGMA max_page_count=1");
}

}  // namespace Brackenholt
