/*
 * Checks SqliteStore against its file, save.db in a data folder, and against what can happen to
 * that file: damage, foreign contents, a second user, a full disk, a killed process. The helpers
 * prepare or read the file behind the store's back, by raw bytes or through a separate SQLite
 * connection. Tests that need a real crash or lost rights fork a child and judge it by its exit
 * status. Sessions mostly live in an inner scope, because a store must be closed before its folder
 * can be opened for writing again.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>

#include <fmt/format.h>

#include "platform/store/SqliteStore.h"
#include "platform/store/TempFolder.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;
using State = SqliteStore::OpenState;

fs::path SaveFile(const fs::path& dir) { return dir / "save.db"; }

int UserVersionOnDisk(const fs::path& file) {
    // SQLite keeps user_version big-endian at byte 60 of the header.
    std::string bytes = ReadBytes(file);
    // A file too short to hold the field gives -1 instead of a read past its end.
    if (bytes.size() < 64) return -1;
    int version = 0;
    // Most significant byte first, so 0 0 0 2 gives 2. The cast keeps a byte above 127 from
    // becoming negative and filling the upper bits with ones.
    for (int i = 60; i < 64; ++i) version = (version << 8) | static_cast<unsigned char>(bytes[i]);
    return version;
}

// Overwrites bytes in place. The offset must lie inside the file, as replace throws beyond the
// end, and the patch should end inside it too, or the file grows.
void PatchBytes(const fs::path& file, std::size_t offset, const std::string& bytes) {
    std::string content = ReadBytes(file);
    content.replace(offset, bytes.size(), bytes);
    WriteBytes(file, content);
}

// A closed, checkpointed store file holding one value.
void MakeStoreFile(const fs::path& dir) {
    SqliteStore store(dir.string());
    // ASaveThatCannotBeWrittenIsShownReadOnly looks for these same two values.
    store.SetInt("coin", 120);
    store.SetString("name", std::string(300, 'n'));
}

// SQL run on the file by a connection of its own: another program making a file of its own
// (in SQLite's default rollback-journal mode), or a second writer that holds no lock.
void RunSql(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but carries
    // on.
    ASSERT_EQ(sqlite3_open(file.string().c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

// Reads one value as the file has it, past the store's own copy in memory. The connection is
// read-only and can be used while a store is open. -1 stands for an absent key as well as for a
// file or table that cannot be read.
int ReadInt(const fs::path& file, const std::string& key) {
    sqlite3* db = nullptr;
    sqlite3_stmt* stmt = nullptr;
    int value = -1;
    sqlite3_open_v2(file.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (sqlite3_prepare_v2(db, "SELECT value FROM entries WHERE key = ?1", -1, &stmt, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(stmt) == SQLITE_ROW) value = sqlite3_column_int(stmt, 0);
    }
    // The statement goes before its connection, since sqlite3_close refuses while one is open.
    // Both calls accept null, so the failure paths need no check.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    return value;
}

// Noise that is the same on every run: a size always yields the same bytes, so a test can build
// them again to compare instead of keeping them. The arithmetic is unsigned and wraps. The byte is
// taken from bit 16 upwards because the low bits of such a generator repeat quickly.
std::string Garbage(std::size_t size) {
    std::string bytes(size, '\0');
    unsigned state = 12345;
    for (char& b : bytes) b = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    return bytes;
}

bool EndsWith(const std::string& text, const std::string& end) {
    // The size is compared first; with a longer end, the subtraction would wrap round to a huge
    // offset.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The files moved aside, without their -wal and -shm companions.
std::vector<fs::path> AsideFiles(const fs::path& dir, const std::string& why = "corrupt") {
    std::vector<fs::path> found;
    for (auto& entry : fs::directory_iterator(dir)) {
        std::string name = entry.path().filename().string();
        // rfind at position 0 asks whether the name starts with the prefix. The reason is part of
        // it, so "corrupt" and "foreign" files are counted apart.
        if (name.rfind("save.db." + why + "-", 0) == 0 && !EndsWith(name, "-wal") && !EndsWith(name, "-shm"))
            found.push_back(entry.path());
    }
    return found;
}

// A newline ends a line and does not start another: "a\n" is one line, "a\nb" is two and an empty
// text is none. The tests rely on this to count messages.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

TEST(SqliteStore, ValuesSurviveClosingAndReopening) {
    TempFolder tmp;
    // Neither folder exists yet; the store has to make both.
    const fs::path dir = tmp.Path() / "nested" / "data";
    {
        SqliteStore store(dir.string());
        EXPECT_EQ(store.State(), State::Opened);
        EXPECT_TRUE(store.IsPersistent());
        store.SetInt("coin", 1500);
        store.SetFloat("ExpPercent", 0.4f);
        store.SetString("it's; \"odd\" 鍵", "value; DROP TABLE entries; --");
        store.SetInt("overwritten", 1);
        store.SetString("overwritten", "now text");
        store.SetInt("deleted", 9);
        store.DeleteKey("deleted");
        EXPECT_TRUE(fs::exists(dir / "save.db-wal")) << "writes go through the write-ahead log";
    }
    // Read only after the store has closed. Until then a change may sit in the write-ahead log and
    // not yet in the main file.
    EXPECT_EQ(UserVersionOnDisk(SaveFile(dir)), SqliteStore::kFormatVersion);

    SqliteStore reopened(dir.string());
    EXPECT_EQ(reopened.State(), State::Opened);
    EXPECT_EQ(reopened.GetInt("coin"), 1500);
    EXPECT_EQ(reopened.GetFloat("ExpPercent"), 0.4f);
    EXPECT_EQ(reopened.GetString("it's; \"odd\" 鍵"), "value; DROP TABLE entries; --");
    EXPECT_EQ(reopened.GetString("overwritten"), "now text");
    EXPECT_EQ(reopened.GetInt("overwritten", -1), -1);
    EXPECT_FALSE(reopened.HasKey("deleted"));
    // The odd key, "coin", "ExpPercent" and "overwritten"; the deleted one leaves no trace.
    EXPECT_EQ(reopened.Keys().size(), 4u);
}

// One way for opening to go wrong: how to bring it about, and what the store must report and leave
// on disk.
struct FailureCase {
    // Becomes part of the test's name, so it must be unique and made of letters and digits.
    const char* Name;
    // Prepares the temporary folder and returns the data folder to open.
    std::function<fs::path(const fs::path& tmp)> Arrange;
    State Expected;
    // Looked for in the one line that the store writes to stderr while opening.
    const char* MessagePart;
    // Checks made after the session, once the store is closed.
    std::function<void(const fs::path& dataDir)> Verify;
};

// Expects exactly one file set aside as corrupt, with its bytes unchanged and a time stamp for a
// suffix: eight digits, a dash, six digits.
void ExpectMovedAside(const fs::path& dir, const std::string& original) {
    auto aside = AsideFiles(dir);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0]), original);
    std::string stamp = aside[0].filename().string().substr(std::string("save.db.corrupt-").size());
    EXPECT_EQ(stamp.size(), 15u) << stamp;  // YYYYmmdd-HHMMSS
    EXPECT_EQ(stamp[8], '-');
}

// At namespace scope because the lambdas that write it and those that compare it capture nothing.
const std::string kGarbage = Garbage(5000);

// Arrange runs before the store opens and Verify after it has closed, on the folder that Arrange
// returned. Cases that expect RecoveredFromCorrupt or Opened go on with a usable file; the others
// run the session in memory.
std::vector<FailureCase> FailureCases() {
    return {
        {"GarbageBytes",
         [](const fs::path& tmp) {
             WriteBytes(SaveFile(tmp), kGarbage);
             WriteBytes(tmp / "save.db-wal", Garbage(700));
             return tmp;
         },
         State::RecoveredFromCorrupt, "moved it to",
         [](const fs::path& dir) {
             ExpectMovedAside(dir, kGarbage);
             // Repeated although ExpectMovedAside checks it: an ASSERT in there returns from the
             // helper only, and the next line indexes the list. The log must have moved under the
             // same stamp as its file, with -wal at the end.
             ASSERT_EQ(AsideFiles(dir).size(), 1u);
             EXPECT_EQ(ReadBytes(AsideFiles(dir)[0].string() + "-wal"), Garbage(700));
         }},
        {"SqliteHeaderThenGarbage",
         [](const fs::path& tmp) {
             // The 16 bytes that begin every SQLite file, closing zero included, hence the
             // explicit length. Recognising the file by its start is therefore not enough to
             // accept it.
             WriteBytes(SaveFile(tmp), std::string("SQLite format 3\0", 16) + kGarbage);
             return tmp;
         },
         State::RecoveredFromCorrupt, "moved it to",
         [](const fs::path& dir) { ExpectMovedAside(dir, std::string("SQLite format 3\0", 16) + kGarbage); }},
        {"DamagedPage",
         [](const fs::path& tmp) {
             MakeStoreFile(tmp);
             // With SQLite's default page size of 4096 this is the start of the second page. The
             // header on the first page stays whole, so the damage shows only once the store looks
             // further in.
             PatchBytes(SaveFile(tmp), 4096, std::string(64, '\xEE'));
             return tmp;
         },
         State::RecoveredFromCorrupt, "moved it to",
         [](const fs::path& dir) { EXPECT_EQ(AsideFiles(dir).size(), 1u); }},
        {"NewerFormatVersion",
         [](const fs::path& tmp) {
             MakeStoreFile(tmp);
             // Sets user_version to 2, big-endian at byte 60. The literal needs its length, as it
             // would otherwise end at the first zero.
             PatchBytes(SaveFile(tmp), 60, std::string("\0\0\0\2", 4));
             // Taken after the patch, so that Verify can show that the store did not touch a file
             // it is too old to understand.
             WriteBytes(tmp / "untouched-copy", ReadBytes(SaveFile(tmp)));
             return tmp;
         },
         State::NewerVersion, "newer version",
         [](const fs::path& dir) {
             EXPECT_EQ(ReadBytes(SaveFile(dir)), ReadBytes(dir / "untouched-copy"));
             EXPECT_TRUE(AsideFiles(dir).empty());
         }},
        {"RegularFileInTheFoldersPath",
         [](const fs::path& tmp) {
             // A file stands where a parent folder is needed, so the data folder cannot be created
             // below it.
             WriteBytes(tmp / "blocker", "not a folder");
             return tmp / "blocker" / "brackenholt";
         },
         State::NoDataFolder, "cannot make the data folder",
         [](const fs::path& dir) { EXPECT_EQ(ReadBytes(dir.parent_path()), "not a folder"); }},
        {"DataFolderIsARegularFile",
         [](const fs::path& tmp) {
             WriteBytes(tmp / "brackenholt", "not a folder");
             return tmp / "brackenholt";
         },
         State::NoDataFolder, "cannot make the data folder",
         [](const fs::path& dir) { EXPECT_EQ(ReadBytes(dir), "not a folder"); }},
        {"NoDataFolderKnown", [](const fs::path&) { return fs::path(); }, State::NoDataFolder, "no data folder",
         nullptr},
        {"AnotherProgramsFile",
         [](const fs::path& tmp) {
             // A sound SQLite database that lacks the store's table. It is set aside as "foreign",
             // not "corrupt", and its bytes must not change.
             RunSql(SaveFile(tmp), "CREATE TABLE notes (id INTEGER PRIMARY KEY, text TEXT);"
                                           "INSERT INTO notes VALUES (1, 'mine');");
             WriteBytes(tmp / "untouched-copy", ReadBytes(SaveFile(tmp)));
             return tmp;
         },
         State::RecoveredFromCorrupt, "is not a save of this game",
         [](const fs::path& dir) {
             auto aside = AsideFiles(dir, "foreign");
             ASSERT_EQ(aside.size(), 1u);
             EXPECT_EQ(ReadBytes(aside[0]), ReadBytes(dir / "untouched-copy")) << "not one byte written";
             // Opening it in write-ahead mode would have changed the file; the missing log agrees
             // that this did not happen.
             EXPECT_FALSE(fs::exists(aside[0].string() + "-wal"));
         }},
        {"OurTableOfAnotherShape",
         [](const fs::path& tmp) {
             // Right table name and version but a column "v" in place of "value", so only a look
             // at the columns can tell it apart.
             RunSql(SaveFile(tmp), "CREATE TABLE entries (key TEXT PRIMARY KEY, v); PRAGMA user_version=1;"
                                           "INSERT INTO entries VALUES ('coin', 5);");
             WriteBytes(tmp / "untouched-copy", ReadBytes(SaveFile(tmp)));
             return tmp;
         },
         State::RecoveredFromCorrupt, "other columns",
         [](const fs::path& dir) {
             ExpectMovedAside(dir, ReadBytes(dir / "untouched-copy"));  // set aside before WAL or a version was set
         }},
        {"EmptyFile",
         [](const fs::path& tmp) {
             // SQLite takes a file of zero bytes for a new database, so this opens normally. The
             // store still says so, because a save that was there has nothing in it.
             WriteBytes(SaveFile(tmp), "");
             return tmp;
         },
         State::Opened, "was empty (0 bytes)", nullptr},
        {"SaveFileIsAFolder",
         [](const fs::path& tmp) {
             // The folder has something inside, and Verify makes sure that it is still there
             // afterwards.
             fs::create_directories(SaveFile(tmp) / "inside");
             return tmp;
         },
         State::CannotOpen, "cannot open",
         [](const fs::path& dir) { EXPECT_TRUE(fs::is_directory(SaveFile(dir) / "inside")); }},
    };
}

// Found by GoogleTest through the argument's namespace; without it, a failing case would be
// printed as raw bytes.
void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.Name; }

class SqliteStoreFailure : public ::testing::TestWithParam<FailureCase> {};

// Each failure says so in one line, gives a working store with defaults and keeps the game
// going; only the recovered ones keep this session's writes.
TEST_P(SqliteStoreFailure, SaysSoOnceAndGoesOnWithDefaults) {
    const FailureCase& c = GetParam();
    TempFolder tmp;
    const fs::path dataDir = c.Arrange(tmp.Path());
    const bool persistent = c.Expected == State::RecoveredFromCorrupt || c.Expected == State::Opened;
    {
        ::testing::internal::CaptureStderr();
        // The store speaks from its constructor, so the capture has to begin before it and can end
        // right after it.
        SqliteStore store(dataDir.string());
        std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStderr());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("brackenholt: ", 0), 0u) << lines[0];
        EXPECT_NE(lines[0].find(c.MessagePart), std::string::npos) << lines[0];

        EXPECT_EQ(store.State(), c.Expected);
        EXPECT_EQ(store.IsPersistent(), persistent);
        EXPECT_EQ(store.GetInt("coin", 0), 0);
        EXPECT_EQ(store.GetInt("MaxHP", 3), 3);
        EXPECT_TRUE(store.Keys().empty());
        // A path is given exactly when a file was moved aside.
        EXPECT_EQ(store.MovedAsidePath().empty(), c.Expected != State::RecoveredFromCorrupt);
        int commits = 0;
        store.SetCommitObserver([&](const std::string&, KeyValueStore::ValueType, const std::string&) { ++commits; });
        store.SetInt("coin", 7);
        store.SetString("name", "Ann");
        EXPECT_EQ(store.GetInt("coin"), 7);
        EXPECT_EQ(store.GetString("name"), "Ann");
        EXPECT_EQ(commits, persistent ? 2 : 0) << "only writes that reached a file are commits";
        // A session without a file has not failed to write: it never tried.
        EXPECT_FALSE(store.HasWriteFailed());
    }
    // Runs between the two sessions, while no store is open. Cases with nothing to check on disk
    // pass nullptr, which leaves this empty.
    if (c.Verify) c.Verify(dataDir);

    ::testing::internal::CaptureStderr();
    SqliteStore again(dataDir.string());
    std::string said = ::testing::internal::GetCapturedStderr();
    // The second opening shows whether the first one settled the matter. A recovered folder opens
    // silently with the 7 just saved; any other meets the same obstacle again, and the default -1
    // proves that nothing was kept.
    EXPECT_EQ(again.State(), persistent ? State::Opened : c.Expected);
    EXPECT_EQ(again.GetInt("coin", -1), persistent ? 7 : -1);
    if (persistent) {
        EXPECT_EQ(said, "");
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SqliteStoreFailure, ::testing::ValuesIn(FailureCases()),
                         [](const ::testing::TestParamInfo<FailureCase>& p) { return p.param.Name; });

// A save that cannot be written (a read-only folder, a full disk) is still read: its progress
// is shown, the player is told once, and the file stays as it was. In a child, which may drop
// root's right to write anywhere and set its own file size limit.
TEST(SqliteStore, ASaveThatCannotBeWrittenIsShownReadOnly) {
    struct Case {
        const char* Name;
        // Runs in the child after the fork, before it opens the store, so the parent keeps its own
        // rights and limits.
        std::function<void(const fs::path& dir)> InChild;
    };
    const Case cases[] = {
        {"read-only folder",
         [](const fs::path& dir) {
             chmod(dir.c_str(), 0555);
             // Root may write in spite of the mode bits, so the child becomes an ordinary user.
             // The group goes first, since after setuid the right to change it is gone. Exit code
             // 20 means that the case could not be set up.
             if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(20);
         }},
        {"full disk",
         [](const fs::path&) {
             // Going over the limit normally kills the process by this signal; ignored, it turns
             // into a failed write that the store can report. The limit covers files and not
             // pipes, so the message still gets through.
             signal(SIGXFSZ, SIG_IGN);
             rlimit none{0, RLIM_INFINITY};
             if (setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(20);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder tmp;
        const fs::path dir = tmp.Path() / "data";
        MakeStoreFile(dir);
        // Lets the child's changed user pass through to the data folder.
        chmod(tmp.Path().c_str(), 0755);
        const std::string before = ReadBytes(SaveFile(dir));
        int pipes[2];
        ASSERT_EQ(pipe(pipes), 0);
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            // The child's stderr goes into the pipe; CaptureStderr in the parent could not see it
            // separately.
            dup2(pipes[1], 2);
            c.InChild(dir);
            SqliteStore store(dir.string());
            store.SetInt("coin", 999);
            const bool shown = store.GetInt("coin") == 999 && store.GetString("name") == std::string(300, 'n');
            // 10 is a wrong state, 11 a value missing from the session, 12 an empty notice. _exit
            // runs no destructors, so the child's copy of tmp does not touch the folder that the
            // parent still uses.
            _exit(store.State() != State::ReadOnly ? 10 : !shown ? 11 : store.Notice().empty() ? 12 : 0);
        }
        // The parent has to drop its own writing end, or the read loop below would never reach the
        // end of the data.
        close(pipes[1]);
        std::string said;
        char buffer[512];
        // Reads to the end before waiting: a child blocked on a full pipe would never exit.
        for (ssize_t n; (n = read(pipes[0], buffer, sizeof buffer)) > 0;) said.append(buffer, static_cast<std::size_t>(n));
        close(pipes[0]);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        // Makes the folder writable again, which the later store needs.
        chmod(dir.c_str(), 0755);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status << " " << said;
        std::vector<std::string> lines = Lines(said);
        ASSERT_EQ(lines.size(), 1u) << said;
        EXPECT_NE(lines[0].find("its progress is shown, but nothing will be saved"), std::string::npos) << lines[0];
        EXPECT_EQ(ReadBytes(SaveFile(dir)), before);
        SqliteStore later(dir.string());
        EXPECT_EQ(later.GetInt("coin"), 120) << "the read-only session wrote nothing";
    }
}

// One store per folder: a second one reads the first's progress, writes nothing and says so;
// once the first is gone the folder is free again.
TEST(SqliteStore, ASecondStoreOnAFolderInUseShowsItsValuesAndWritesNothing) {
    TempFolder tmp;
    const std::string dir = tmp.Path().string();
    // Held by pointer so that the test decides when the folder is released.
    auto first = std::make_unique<SqliteStore>(dir);
    first->SetInt("coin", 300);
    {
        ::testing::internal::CaptureStderr();
        SqliteStore second(dir);
        std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStderr());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("in use by another game"), std::string::npos) << lines[0];
        EXPECT_EQ(second.State(), State::InUse);
        EXPECT_FALSE(second.IsPersistent());
        EXPECT_EQ(second.GetInt("coin"), 300);
        // 300 + 50, counted in the second store's memory only; the file never holds 350.
        EXPECT_EQ(second.AddInt("coin", 50), 350) << "the session counts on";
        second.SetInt("MaxHP", 9);
        // The owner goes on writing while the second store is open, and its 301 is what remains.
        first->SetInt("coin", 301);
    }
    // Must come before the next store opens, which would otherwise find the folder in use as well.
    first.reset();
    SqliteStore after(dir);
    EXPECT_EQ(after.State(), State::Opened);
    EXPECT_EQ(after.GetInt("coin"), 301);
    EXPECT_FALSE(after.HasKey("MaxHP"));
}

// AddInt reads the file inside its transaction: what another writer committed meanwhile is
// added to, in a batch too, and the sum stops at the ends of the int range.
TEST(SqliteStore, AddIntAddsToWhatTheFileHoldsNow) {
    TempFolder tmp;
    SqliteStore store(tmp.Path().string());
    store.SetInt("coin", 100);
    // Changes the file behind the store's back, so its value in memory is now out of date.
    RunSql(SaveFile(tmp.Path()), "UPDATE entries SET value = 500 WHERE key = 'coin'");
    EXPECT_EQ(store.GetInt("coin"), 100) << "the mirror has not seen it";
    // 500 + 1 from the file; adding to the remembered 100 would give 101 and lose the other
    // writer's change.
    EXPECT_EQ(store.AddInt("coin", 1), 501);
    {
        KeyValueStore::Batch purchase(&store);
        // 501 - 200. The sum is returned at once, though the batch commits only when its scope
        // ends.
        EXPECT_EQ(store.AddInt("coin", -200), 301);
        store.SetInt("max_hp", 1);
    }
    // An absent key starts from the default: 3 + 7.
    EXPECT_EQ(store.AddInt("absent", 7, 3), 10);
    store.SetInt("huge", INT_MAX - 1);
    EXPECT_EQ(store.AddInt("huge", 5), INT_MAX);
    // The sum stays in range here, so it is not cut off: INT_MAX + INT_MIN is -1.
    EXPECT_EQ(store.AddInt("huge", INT_MIN), -1);
    store.SetFloat("ExpPercent", 0.4f);
    RunSql(SaveFile(tmp.Path()), "UPDATE entries SET value = 0.5 WHERE key = 'ExpPercent'");
    EXPECT_FLOAT_EQ(store.AddFloat("ExpPercent", 0.1f), 0.6f);
    // A separate connection reads these while the store is still open, so the batch has reached
    // the file and not just the session.
    EXPECT_EQ(ReadInt(SaveFile(tmp.Path()), "coin"), 301);
    EXPECT_EQ(ReadInt(SaveFile(tmp.Path()), "max_hp"), 1);
}

TEST(SqliteStore, FullDiskKeepsTheLastGoodValueAndSaysSoOnce) {
    TempFolder tmp;
    // Sixteen pages of 4096 bytes, far more than the small values saved before the limit.
    const std::string big(64 * 1024, 'x');
    int commits = 0;
    {
        SqliteStore store(tmp.Path().string());
        store.SetInt("coin", 5);
        store.SetString("name", "short");
        // Set after the two small writes, so the count covers only those made once the file is
        // capped.
        store.SetCommitObserver([&](const std::string&, KeyValueStore::ValueType, const std::string&) { ++commits; });
        store.CapFileGrowthForTesting();

        ::testing::internal::CaptureStderr();
        store.SetString("name", big);
        // A second failed write, to show that the message is not repeated.
        store.SetString("title", big);
        std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStderr());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("brackenholt: could not save", 0), 0u) << lines[0];

        EXPECT_TRUE(store.HasWriteFailed());
        EXPECT_EQ(commits, 0);
        EXPECT_EQ(store.GetString("name"), big) << "the session keeps the value";
        EXPECT_EQ(store.GetString("title"), big);
    }
    SqliteStore reopened(tmp.Path().string());
    EXPECT_EQ(reopened.State(), State::Opened);
    // The failure belongs to the session that met it; the file itself is sound, with the last
    // values that fitted.
    EXPECT_FALSE(reopened.HasWriteFailed());
    EXPECT_EQ(reopened.GetString("name"), "short");
    EXPECT_EQ(reopened.GetInt("coin"), 5);
    EXPECT_FALSE(reopened.HasKey("title"));
}

// The child dies by SIGKILL inside the observer of its third commit, so nothing is closed
// or checkpointed: the values must come back from the write-ahead log alone.
TEST(SqliteStore, CommittedWritesSurviveAKilledProcess) {
    TempFolder tmp;
    const std::string dir = tmp.Path().string();
    { SqliteStore earlier(dir); earlier.SetInt("coin", 1); }

    // No store is open at this point: an SQLite connection must not be carried across a fork.
    pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        SqliteStore store(dir);
        int commits = 0;
        store.SetCommitObserver([&](const std::string&, KeyValueStore::ValueType, const std::string&) {
            // The observer hears of a write after its commit, so the third value already counts as
            // saved when the process dies.
            if (++commits == 3) kill(getpid(), SIGKILL);
        });
        store.SetInt("coin", 41);
        store.SetFloat("CoinPercent", 0.2f);
        store.SetString("achievement_first_lv30", "1");
        // Reached only if the kill did not happen, which the WIFSIGNALED check below then reports.
        _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    // A log with content shows that the child did not fold its writes back into the main file
    // before dying.
    ASSERT_GT(fs::file_size(tmp.Path() / "save.db-wal"), 0u);

    SqliteStore reopened(dir);
    EXPECT_EQ(reopened.State(), State::Opened);
    EXPECT_EQ(reopened.GetInt("coin"), 41);
    EXPECT_EQ(reopened.GetFloat("CoinPercent"), 0.2f);
    EXPECT_EQ(reopened.GetString("achievement_first_lv30"), "1");
}

// A purchase-like batch in a child killed at a chosen moment: before its scope ends the file
// must hold none of it, once the first write was told (so after the commit) all of it.
TEST(SqliteStore, ABatchSurvivesAKillWholeOrNotAtAll) {
    // Coin and Bought are what the file must hold after the kill. Each run starts with 100 coins;
    // the batch sets 40 and marks the purchase with 1.
    struct Case {
        const char* Name;
        bool KillAfterCommit;
        int Coin;
        int Bought;
    };
    for (const Case& c : {Case{"killed inside the batch", false, 100, 0}, Case{"killed after it", true, 40, 1}}) {
        TempFolder tmp;
        const std::string dir = tmp.Path().string();
        { SqliteStore earlier(dir); earlier.SetInt("coin", 100); }
        pid_t child = fork();
        ASSERT_NE(child, -1);
        if (child == 0) {
            SqliteStore store(dir);
            // The first write told ends the process. That happens only after the whole batch is
            // committed, so all three values must be there although just one was announced.
            store.SetCommitObserver([](const std::string&, KeyValueStore::ValueType, const std::string&) {
                kill(getpid(), SIGKILL);
            });
            {
                KeyValueStore::Batch purchase(&store);
                store.SetInt("coin", 40);
                store.SetFloat("CoinPercent", 0.2f);
                store.SetInt("coin_percent_lv1", 1);
                // The scope is still open, so nothing is committed and the reopened file shows 100
                // coins and no purchase.
                if (!c.KillAfterCommit) kill(getpid(), SIGKILL);
            }
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << c.Name;
        SqliteStore reopened(dir);
        EXPECT_EQ(reopened.State(), State::Opened) << c.Name;
        EXPECT_EQ(reopened.GetInt("coin"), c.Coin) << c.Name;
        EXPECT_EQ(reopened.GetInt("coin_percent_lv1"), c.Bought) << c.Name;
        // The middle write goes the same way as the other two; a file with only some of them would
        // fail here.
        EXPECT_EQ(reopened.HasKey("CoinPercent"), c.Bought == 1) << c.Name;
    }
}

// The file takes no more pages halfway through a batch: said once, the writes before the
// failure are undone with it, nobody is told of any, and the session keeps every value.
TEST(SqliteStore, ABatchTheDiskCannotTakeIsUndoneWholeAndSaidOnce) {
    TempFolder tmp;
    const std::string big(64 * 1024, 'x');
    std::vector<std::string> told;
    {
        SqliteStore store(tmp.Path().string());
        store.SetInt("coin", 5);
        // Applied after "coin" is saved, so that value has its page and can still be overwritten.
        store.CapFileGrowthForTesting();
        store.SetCommitObserver([&](const std::string& key, KeyValueStore::ValueType, const std::string&) {
            told.push_back(key);
        });
        store.SetBatchObserver([&](KeyValueStore::BatchStage stage, const std::vector<KeyValueStore::Entry>& writes) {
            // Anything but Abandoned is written as "other", which here is the Committing call
            // before the commit fails.
            told.push_back(fmt::format("{} {}", stage == KeyValueStore::BatchStage::Abandoned ? "abandoned" : "other",
                                       writes.size()));
        });
        ::testing::internal::CaptureStderr();
        // Two failing batches: the message must not come again, while the observer hears of both.
        for (int round = 0; round < 2; ++round) {
            KeyValueStore::Batch batch(&store);
            store.SetInt("coin", 1 + round);   // fits on its page: goes in, then must come out
            store.SetString("title", big);     // cannot fit
            // Kept for the session but not counted among the batch's writes, hence the 1 in
            // "abandoned 1".
            store.SetInt("max_hp", 1);         // after the failure
        }
        std::vector<std::string> lines = Lines(::testing::internal::GetCapturedStderr());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].rfind("brackenholt: could not save", 0), 0u) << lines[0];
        EXPECT_TRUE(store.HasWriteFailed());
        // The commit observer would have added key names to this list; there are none, so no write
        // was announced as saved.
        EXPECT_EQ(told, (std::vector<std::string>{"other 1", "abandoned 1", "other 1", "abandoned 1"}))
            << "only the write before the failure was in the batch, and it was not kept";
        // The value from the second round, 1 + 1. The file keeps the 5 from before the batches, as
        // the reopened store shows.
        EXPECT_EQ(store.GetInt("coin"), 2);
        EXPECT_EQ(store.GetString("title"), big);
        EXPECT_EQ(store.GetInt("max_hp"), 1);
    }
    SqliteStore reopened(tmp.Path().string());
    EXPECT_EQ(reopened.GetInt("coin"), 5);
    EXPECT_FALSE(reopened.HasKey("title"));
    EXPECT_FALSE(reopened.HasKey("max_hp"));
}

}  // namespace
}  // namespace Brackenholt
