// Bad input from outside the game: saves it cannot use, content with files missing, a data
// folder that cannot be made, a disk that fills up. Each case says so clearly (or, where the
// input is valid for the store, says nothing) and loses nothing that was saved before.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "game/reliability/Subprocess.h"
#include "game/support/GameHost.h"
#include "platform/app/CommitJournal.h"
#include "platform/store/SqliteStore.h"
#include "platform/store/TempFolder.h"
#include "progression/AchievementItem.h"
#include "progression/AchievementSystem.h"
#include "progression/CoinUpgradeItem.h"
#include "progression/CoinUpgradeSystem.h"
#include "state/Global.h"
#include "support/JournalReplay.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;
using Type = KeyValueStore::ValueType;
using Entry = KeyValueStore::Entry;

// One case's folders and the values saved before it.
struct Scene {
    // All paths of a case hang off this folder, so its saves, content copy and recording stay
    // apart from those of other cases.
    TempFolder Root;
    fs::path Data() const { return Root.Path() / "data"; }
    fs::path Content() const { return Root.Path() / "content"; }
    fs::path SaveFile() const { return Data() / "save.db"; }
    // The final check compares the store with this list. A case in which the coin rightly changes
    // rewrites the text of entry 0, so "coin" must come first in the lists such cases build.
    std::vector<Entry> SavedBefore;
};

// What a case printed and how it ended (exit codes only for the executable).
struct Outcome {
    // Stays 0 for a case that runs the game inside the test process, where there is no exit code
    // to read.
    int ExitCode = 0;
    std::vector<std::string> ErrorLines;
};

// The test body runs a case as Arrange, Act, the checks on exit code and message, Verify, and last
// the comparison with SavedBefore. Each case gets a fresh Scene, and the functions share data only
// through it.
struct BadInputCase {
    std::string Name;
    std::function<void(Scene&)> Arrange;
    std::function<Outcome(Scene&)> Act;
    int ExitCode = 0;
    /// Part of the one line said on stderr; empty: nothing may be said.
    std::string Message;
    /// Checks beyond "everything saved before is still there".
    std::function<void(Scene&)> Verify;
};

// GoogleTest picks this up by its name and argument types, and so prints the case's name in
// reports instead of the raw bytes of the struct.
void PrintTo(const BadInputCase& c, std::ostream* out) { *out << c.Name; }

// "a\nb" and "a\nb\n" both give two lines and an empty text gives none. Blank lines in between are
// kept as empty strings, which the test body drops.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    // The rest after the last line break, for output that ended without one.
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// A progress worth keeping: coins, a bought upgrade, an unlocked achievement.
void SaveProgress(Scene& s) {
    s.SavedBefore = {{"coin", Type::Int, "1234"},
                     {"MaxHP", Type::Int, "4"},
                     {"max_hp", Type::Int, "1"},
                     {"achievement_first_lv30", Type::Int, "1"}};
    // A local, so the store is closed before the case opens the folder; while it is held, a second
    // game is told that the save is in use.
    SqliteStore store(s.Data().string());
    // A fatal failure leaves only this helper, not the test, which is why the test body asks
    // HasFatalFailure once Arrange is done.
    for (const Entry& e : s.SavedBefore) ASSERT_TRUE(store.SetFromText(e.Key, e.Type, e.Text)) << e.Key;
}

void ExpectSavedBeforeIntact(const Scene& s) {
    // Cases whose data folder cannot be made save nothing beforehand, so there is no store to
    // open.
    if (s.SavedBefore.empty()) return;
    ::testing::internal::CaptureStderr();
    // Opened with stderr captured, so that whatever the store says about a failed opening ends up
    // in the report of the check below.
    SqliteStore store(s.Data().string());
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(store.State(), SqliteStore::OpenState::Opened) << said;
    for (const Entry& e : s.SavedBefore) {
        // The type is compared as well as the text, since the same text "1" can be stored as an
        // int, a float or a string.
        EXPECT_EQ(store.TypeOf(e.Key), e.Type) << e.Key;
        std::vector<Entry> all = store.SnapshotAll();
        auto found = std::find_if(all.begin(), all.end(), [&](const Entry& a) { return a.Key == e.Key; });
        EXPECT_TRUE(found != all.end() && found->Text == e.Text) << e.Key << " lost or changed";
    }
}

// SQLite keeps user_version big-endian at byte 60 of a checkpointed file's header.
void SetFormatVersionOnDisk(const fs::path& file, int version) {
    std::string bytes = ReadBytes(file);
    ASSERT_GE(bytes.size(), 64u);
    // The lowest byte goes to offset 63 and the highest to 60: version 2 is written as 0, 0, 0, 2.
    for (int i = 0; i < 4; ++i) bytes[63 - i] = static_cast<char>((version >> (8 * i)) & 0xff);
    WriteBytes(file, bytes);
}

Outcome RunGame(std::vector<std::string> args, const ProcessOptions& options = {}) {
    args.insert(args.begin(), "--headless");
    ProcessResult r = RunProcess(BRACKENHOLT_EXE, args, options);
    // A process killed by a signal has not ended by its own choice, so a crash fails here whatever
    // exit code the case expects.
    EXPECT_EQ(r.Signal, 0) << r.Stderr;
    return Outcome{r.ExitCode, r.ErrorLines()};
}

// A fixed seed and frame count make the run repeatable. The extra arguments come last, after the
// data folder.
Outcome RunGameOn(const Scene& s, std::vector<std::string> extra = {}) {
    std::vector<std::string> args{"--frames", "120", "--autoplay", "--seed", "3", "--data-dir", s.Data().string()};
    args.insert(args.end(), extra.begin(), extra.end());
    return RunGame(args);
}

// The built content, copied without one file or folder.
void MirrorContentWithout(const Scene& s, const std::string& left) {
    fs::copy(BRACKENHOLT_CONTENT_DIR, s.Content(), fs::copy_options::recursive);
    // Needed because remove_all does not fail on a path that is absent; after a rename in the
    // content the case would run on a complete copy.
    ASSERT_TRUE(fs::exists(s.Content() / left)) << left << " is not in the content";
    fs::remove_all(s.Content() / left);
}

// The built content, copied with one file's text changed.
void MirrorContentChanged(const Scene& s, const std::string& file, const std::string& from, const std::string& to) {
    fs::copy(BRACKENHOLT_CONTENT_DIR, s.Content(), fs::copy_options::recursive);
    std::string text = ReadBytes(s.Content() / file);
    std::size_t at = text.find(from);
    // If the content no longer spells the value this way, the case stops here instead of running
    // on an unchanged file.
    ASSERT_NE(at, std::string::npos) << from << " is not in " << file;
    // Only the first occurrence is replaced. The new text may be longer or shorter, as the whole
    // file is written again.
    WriteBytes(s.Content() / file, text.replace(at, from.size(), to));
}

BadInputCase OnBadContent(const std::string& name, std::function<void(Scene&)> arrange, const std::string& named) {
    BadInputCase c;
    c.Name = name;
    // Captures by value, because the case is run long after this function has returned. Progress
    // is saved first, so the final check has something to find when the game has stopped on bad
    // content.
    c.Arrange = [arrange](Scene& s) {
        SaveProgress(s);
        arrange(s);
    };
    c.Act = [](Scene& s) { return RunGameOn(s, {"--content-dir", s.Content().string()}); };
    // The cases with unusable content expect 3, while a refused replay argument expects 2.
    c.ExitCode = 3;
    c.Message = named;
    return c;
}

BadInputCase Refused(const std::string& name, std::vector<std::string> args, int exitCode, const std::string& said) {
    BadInputCase c;
    c.Name = name;
    c.Arrange = SaveProgress;
    c.Act = [args](Scene& s) {
        std::vector<std::string> all = args;
        for (std::string& a : all)
            if (a == "{root}") a = s.Root.Path().string();
        all.insert(all.end(), {"--data-dir", s.Data().string()});
        return RunGame(all);
    };
    c.ExitCode = exitCode;
    c.Message = said;
    return c;
}

BadInputCase MissingContent(const std::string& name, const std::string& left, const std::string& named) {
    BadInputCase c;
    c.Name = "Missing" + name;
    c.Arrange = [left](Scene& s) {
        SaveProgress(s);
        MirrorContentWithout(s, left);
    };
    c.Act = [](Scene& s) { return RunGameOn(s, {"--content-dir", s.Content().string()}); };
    c.ExitCode = 3;
    // What the message must contain, which need not be the removed path: a missing
    // scenes/GameStart.json only has to be reported with "GameStart".
    c.Message = named;
    return c;
}

// ----- a value of another type under every key the game keeps -----

struct GameKey {
    std::string Key;
    Type Kind;  // what the game writes there
};

// The five values Global keeps, then every coin upgrade and achievement by its catalogue.
std::vector<GameKey> KeysOfTheGame() {
    std::vector<GameKey> keys{{"Difficulty", Type::Int},
                              {"MaxHP", Type::Int},
                              {"coin", Type::Int},
                              {"ExpPercent", Type::Float},
                              {"CoinPercent", Type::Float}};
    // Boots a game just to read its catalogues, so an upgrade or achievement added later is
    // covered without a change here. The host is gone on return, before the caller opens a store.
    GameHost host;
    host.Boot();
    for (const auto& item : Global::System<CoinUpgradeSystem>()->Items()) keys.push_back({item->Key(), Type::Int});
    for (const auto& item : Global::System<AchievementSystem>()->Items())
        keys.push_back({item->SaveKey(), Type::Int});
    return keys;
}

// Values that would mean something (a bought flag, a fortune) if they were misread.
Entry WrongValue(const GameKey& key, bool asString) {
    // The string holds a number in readable form, "0.9" or "1", so a store that converted text to
    // numbers would be caught.
    if (asString) return {key.Key, Type::String, key.Kind == Type::Float ? "0.9" : "1"};
    // The two number types are swapped: ExpPercent gets an int 1, and coin gets a float 1.
    if (key.Kind == Type::Float) return {key.Key, Type::Int, "1"};
    return {key.Key, Type::Float, "1"};
}

BadInputCase WrongTypes(const std::string& name, bool asString) {
    BadInputCase c;
    c.Name = "WrongTypeUnderEveryKey" + name;
    c.Arrange = [asString](Scene& s) {
        // Every wrong value also goes into SavedBefore, so the final check demands that the game
        // has left it there with its type, and not replaced it with a default.
        for (const GameKey& key : KeysOfTheGame()) s.SavedBefore.push_back(WrongValue(key, asString));
        SqliteStore store(s.Data().string());
        for (const Entry& e : s.SavedBefore) ASSERT_TRUE(store.SetFromText(e.Key, e.Type, e.Text));
    };
    c.Act = [](Scene& s) {
        ::testing::internal::CaptureStderr();
        {
            // The host lives in this inner block, so it is shut down before the captured text is
            // read, and anything said while closing counts too.
            GameHostOptions options;
            options.DataDir = s.Data().string();
            GameHost host(options);
            host.Boot();
            host.Step(120);
            // From here on the values must be the ones used when nothing is stored. A misread
            // entry would show, for example, as a maximum of 1 HP or as a coin.
            EXPECT_EQ(Global::Difficulty.Value(), 0);
            EXPECT_EQ(Global::MaxHP.Value(), 3);
            EXPECT_EQ(Global::HP.Value(), 3);
            EXPECT_EQ(Global::Coin.Value(), 0);
            EXPECT_FLOAT_EQ(Global::ExpPercent.Value(), 0.4f);
            EXPECT_FLOAT_EQ(Global::CoinPercent.Value(), 0.1f);
            for (const auto& item : Global::System<CoinUpgradeSystem>()->Items())
                EXPECT_FALSE(item->UpgradeFinish) << item->Key();
            for (const auto& item : Global::System<AchievementSystem>()->Items())
                EXPECT_FALSE(item->Unlocked) << item->SaveKey();
        }
        // The case sets no message, so a single line in this list fails it: a value of another
        // type is to be passed over in silence.
        return Outcome{0, Lines(::testing::internal::GetCapturedStderr())};
    };
    return c;
}

// ----- a full disk -----

// While it lives, no file of this process may grow past its size now (SIGXFSZ ignored, so
// writes fail as on a full disk).
class FileGrowthStop {
public:
    // The signal is ignored before the limit drops, because by default SIGXFSZ ends the process.
    // Only the soft limit is lowered; the hard one stays, so the destructor may raise the soft
    // limit again without special rights.
    explicit FileGrowthStop(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &mOld);
        mOldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit now{bytes, mOld.rlim_max};
        setrlimit(RLIMIT_FSIZE, &now);
    }
    ~FileGrowthStop() {
        // Undone in reverse: the limit is lifted while the signal is still ignored, so no write in
        // between can end the process.
        setrlimit(RLIMIT_FSIZE, &mOld);
        std::signal(SIGXFSZ, mOldHandler);
    }
    // A copy would put the old limit back a second time, at the end of its own life.
    FileGrowthStop(const FileGrowthStop&) = delete;
    FileGrowthStop& operator=(const FileGrowthStop&) = delete;

private:
    rlimit mOld{};
    void (*mOldHandler)(int) = nullptr;
};

// Runs the game inside the test process, so the limit can start exactly between a value that is
// saved and the ones that are not.
Outcome FillTheDiskWhileSaving(Scene& s) {
    GameHostOptions options;
    options.DataDir = s.Data().string();
    GameHost host(options);
    host.Boot();
    Global::Coin = 1300;  // reaches the file: the last good value
    // The last value the file can take. Neither 1400 nor 1500 may be found there later, although
    // the game goes on with them.
    s.SavedBefore[0].Text = "1300";
    Outcome outcome;
    {
        ::testing::internal::CaptureStderr();
        // The write-ahead log is the file each commit appends to.
        FileGrowthStop full(static_cast<rlim_t>(fs::file_size(s.Data() / "save.db-wal")));
        // These two changes and the purchase each need the log to grow and cannot have it. The
        // test still accepts just one line on stderr for all of them.
        Global::Coin = 1400;
        Global::Coin = 1500;
        Global::System<CoinUpgradeSystem>()->Items().front()->Upgrade();
        host.Step(60);
        // Read before the block ends, so it holds what was said while the disk was full, and
        // nothing from shutting the host down.
        outcome.ErrorLines = Lines(::testing::internal::GetCapturedStderr());
    }
    EXPECT_EQ(Global::Coin.Value(), 1500 - Global::System<CoinUpgradeSystem>()->Items().front()->Price())
        << "the game goes on with what it earned";
    EXPECT_TRUE(Global::System<CoinUpgradeSystem>()->Items().front()->UpgradeFinish);
    // The cast relies on the host having built an SqliteStore for the data folder it was given.
    EXPECT_TRUE(static_cast<SqliteStore*>(host.Services().Store)->HasWriteFailed());
    return outcome;
}

// Called when the tests are registered, before any of them runs. A case therefore keeps its work
// on files in Arrange, Act and Verify, and this function only describes it.
std::vector<BadInputCase> Cases() {
    std::vector<BadInputCase> cases;
    {
        BadInputCase c;
        c.Name = "StoreOfANewerVersion";
        c.Arrange = [](Scene& s) {
            SaveProgress(s);
            // Only the number in the header changes and the tables stay as they are, so the game
            // has nothing but the version to go by. One above the current version is the nearest
            // that counts as newer.
            SetFormatVersionOnDisk(s.SaveFile(), SqliteStore::kFormatVersion + 1);
            WriteBytes(s.Root.Path() / "copy", ReadBytes(s.SaveFile()));
        };
        // The expected exit code remains 0: the game plays on without the save instead of refusing
        // to start.
        c.Act = [](Scene& s) { return RunGameOn(s); };
        c.Message = "newer version";
        c.Verify = [](Scene& s) {
            // Byte for byte, which is stricter than comparing values: even opening and rewriting
            // the file with the same content would show.
            EXPECT_EQ(ReadBytes(s.SaveFile()), ReadBytes(s.Root.Path() / "copy")) << "the newer file is untouched";
            SetFormatVersionOnDisk(s.SaveFile(), SqliteStore::kFormatVersion);  // so the values can be read back
        };
        cases.push_back(c);
    }
    cases.push_back(WrongTypes("AsAString", true));
    cases.push_back(WrongTypes("AsAnotherNumber", false));
    cases.push_back(MissingContent("LayerTable", "layers.json", "layers.json"));
    cases.push_back(MissingContent("StartScene", "scenes/GameStart.json", "GameStart"));
    cases.push_back(MissingContent("RunScene", "scenes/Game.json", "scenes/Game.json"));
    // The quotation marks belong to the text looked for, so a longer name that merely contains
    // Player does not match.
    cases.push_back(MissingContent("HeroTemplate", "templates/Player.json", "\"Player\""));
    cases.push_back(MissingContent("PanelTemplate", "templates/UIGameStartPanel.json", "UIGameStartPanel.json"));
    cases.push_back(MissingContent("SheetImage", "sheets/ui.png", "sheets/ui.png"));
    cases.push_back(MissingContent("WaveScript", "data/LevelConfig/LevelDefault.json", "LevelDefault"));
    cases.push_back(MissingContent("Sound", "sounds/Coin.ogg", "sounds/Coin.ogg"));
    cases.push_back(MissingContent("Music", "music/Run.ogg", "music/Run.ogg"));
    // 1e30 still fits into a float, so only the check against the field's own range can refuse it.
    cases.push_back(OnBadContent(
        "ColliderRadiusPastItsRange",
        [](Scene& s) { MirrorContentChanged(s, "templates/Player.json", "\"Radius\": 0.3", "\"Radius\": 1e30"); },
        "CircleCollider2D.Radius: must be from 0 to 1000"));
    // 1e39 is beyond the largest float, about 3.4e38, but fits into a double. It has to end in the
    // same range message and not turn into infinity on the way.
    cases.push_back(OnBadContent(
        "FloatPastTheFloatRange",
        [](Scene& s) { MirrorContentChanged(s, "templates/Player.json", "\"Radius\": 0.3", "\"Radius\": 1e39"); },
        "CircleCollider2D.Radius: must be from 0 to 1000"));
    // Zero is the edge just below the smallest size allowed, 0.01.
    cases.push_back(OnBadContent(
        "CameraOfNoSize",
        [](Scene& s) { MirrorContentChanged(s, "scenes/Game.json", "\"OrthographicSize\": 5.4", "\"OrthographicSize\": 0"); },
        "Camera.OrthographicSize: must be from 0.01"));
    cases.push_back(OnBadContent(
        "LayersFileLinkedToADevice",
        [](Scene& s) {
            fs::copy(BRACKENHOLT_CONTENT_DIR, s.Content(), fs::copy_options::recursive);
            fs::remove(s.Content() / "layers.json");
            // Reading /dev/zero never comes to an end, so the game has to notice what kind of file
            // it is before it reads; otherwise this case would not finish.
            fs::create_symlink("/dev/zero", s.Content() / "layers.json");
        },
        "layers.json: is a device, not a file"));
    // The scene's own folder serves as the recording, so the path exists and only its kind is
    // wrong.
    cases.push_back(Refused("ReplayOfAFolder", {"--replay", "{root}"}, 2, "is a folder, not a file"));
    cases.push_back(Refused("ReplayOfADevice", {"--replay", "/dev/zero"}, 2, "is a device, not a file"));
    {
        // A recording names its content folder: a handed-over one must stop as bad content does.
        BadInputCase c;
        c.Name = "ReplayNamingBrokenContent";
        c.Arrange = [](Scene& s) {
            SaveProgress(s);
            fs::copy(BRACKENHOLT_CONTENT_DIR, s.Content(), fs::copy_options::recursive);
            // Recorded while the copied content is still good, so the recording itself is valid
            // and names this folder.
            Outcome recorded = RunGame({"--frames", "30", "--seed", "3", "--content-dir", s.Content().string(),
                                        "--record", (s.Root.Path() / "run.rec").string()});
            ASSERT_EQ(recorded.ExitCode, 0);
            // Cleared first because a copy without an overwrite option fails on files that already
            // exist. The changed content has to go to the same path, the one the recording names.
            fs::remove_all(s.Content());
            MirrorContentChanged(s, "templates/Player.json", "\"Radius\": 0.3", "\"Radius\": 1e30");
        };
        // No content folder is passed here, so the game can find the broken one only through the
        // recording.
        c.Act = [](Scene& s) { return RunGame({"--replay", (s.Root.Path() / "run.rec").string()}); };
        c.ExitCode = 3;
        c.Message = "CircleCollider2D.Radius";
        cases.push_back(c);
    }
    {
        BadInputCase c;
        c.Name = "SaveFolderInUseByAnotherGame";
        c.Arrange = SaveProgress;
        c.Act = [](Scene& s) {
            SqliteStore holder(s.Data().string());  // the first game, for as long as the second runs
            // Asked to shop as well, so the second game has a reason to write and not merely to
            // read.
            Outcome second = RunGameOn(s, {"--autoplay-shop"});
            // Written after the second game has ended, which shows that the first one still holds
            // a working save. The next line makes 1235 the value the final check expects.
            holder.SetInt("coin", 1235);
            s.SavedBefore[0].Text = "1235";
            return second;
        };
        c.Message = "the save is in use by another game";
        c.Verify = [](Scene& s) {
            // Opens without trouble because the holder was local to Act and has let go of the
            // folder by now.
            SqliteStore store(s.Data().string());
            EXPECT_EQ(store.Keys().size(), s.SavedBefore.size()) << "the second game wrote nothing";
        };
        cases.push_back(c);
    }
    {
        BadInputCase c;
        c.Name = "DataFolderUnderARegularFile";
        // No folder can be made below a regular file, whatever rights the test runs with. Nothing
        // is put in SavedBefore, so the final check returns at once.
        c.Arrange = [](Scene& s) { WriteBytes(s.Root.Path() / "blocker", "not a folder"); };
        c.Act = [](Scene& s) { return RunGame({"--frames", "60", "--data-dir", (s.Root.Path() / "blocker/bh").string()}); };
        c.Message = "cannot make the data folder";
        c.Verify = [](Scene& s) { EXPECT_EQ(ReadBytes(s.Root.Path() / "blocker"), "not a folder"); };
        cases.push_back(c);
    }
    {
        BadInputCase c;
        c.Name = "DefaultDataFolderUnderARegularFile";
        c.Arrange = [](Scene& s) { WriteBytes(s.Root.Path() / "blocker", "not a folder"); };
        c.Act = [](Scene& s) {
            ProcessOptions env;
            // With no data folder on the command line the game falls back on its default place,
            // which this variable moves below the blocking file.
            env.Environment["XDG_DATA_HOME"] = (s.Root.Path() / "blocker").string();
            return RunGame({"--frames", "60"}, env);
        };
        c.Message = "cannot make the data folder";
        c.Verify = [](Scene& s) { EXPECT_EQ(ReadBytes(s.Root.Path() / "blocker"), "not a folder"); };
        cases.push_back(c);
    }
    {
        BadInputCase c;
        c.Name = "DiskFullWhileSaving";
        c.Arrange = SaveProgress;
        c.Act = FillTheDiskWhileSaving;
        c.Message = "could not save";
        cases.push_back(c);
    }
#ifdef BRACKENHOLT_TEST_HOOKS  // judged by the commit journal
    {
        // The whole game on a disk that fills while the shop saves a purchase: a page of values
        // around each key the purchase writes spreads it over more pages than the log can take.
        BadInputCase c;
        c.Name = "DiskFullWhileTheGamePlays";
        c.Arrange = [](Scene& s) {
            // The coin entry comes first, as Verify rewrites entry 0 with what the run left.
            s.SavedBefore = {{"coin", Type::Int, "100000"}};
            // Nineteen keys with four fillers of 950 characters each: the four take 3800 bytes,
            // most of a 4096-byte page, so neighbouring keys end up on different pages.
            for (const char* key : {"ExpPercent", "CoinPercent", "MaxHP", "coin", "coin_percent_lv1",
                                    "coin_percent_lv2", "coin_percent_lv3", "coin_percent_lv4", "exp_percent",
                                    "max_hp", "max_hp1", "max_hp2", "max_hp3", "max_hp4", "max_hp5", "max_hp6",
                                    "max_hp7", "max_hp8", "max_hp9"})
                for (const char* pad : {"~a", "~b", "~c", "~d"})  // short enough to stay on the key's page
                    s.SavedBefore.push_back({std::string(key) + pad, Type::String, std::string(950, 'x')});
            SqliteStore store(s.Data().string());
            for (const Entry& e : s.SavedBefore) ASSERT_TRUE(store.SetFromText(e.Key, e.Type, e.Text)) << e.Key;
        };
        c.Act = [](Scene& s) {
            ProcessOptions full;
            // In the log a 4096-byte page takes 4120 bytes with its frame header. After the log's
            // own 32 bytes, nine pages end at 37,112 and a tenth would need 41,232, which is past
            // the limit of 40,960.
            full.FileSizeLimit = 40 * 1024;  // past the 32 kB index, the log takes nine pages
            full.Environment[CommitJournal::kVariable] = (s.Root.Path() / "journal").string();
            return RunGame({"--frames", "900", "--autoplay", "--autoplay-shop", "--seed", "2", "--data-dir",
                            s.Data().string()},
                           full);
        };
        c.Message = "could not save";
        c.Verify = [](Scene& s) {
            // The disk holds what was there and every commit the journal saw, whole batches
            // only: the purchase it could not take is in it not at all.
            std::map<std::string, Entry> before;
            // The journal tells only of changes, so the replay needs the state from before the run
            // to arrive at the full contents.
            for (const Entry& e : s.SavedBefore) before[e.Key] = e;
            const Testing::JournalReplay replay = Testing::ReplayJournal(ReadBytes(s.Root.Path() / "journal"), before);
            ASSERT_TRUE(replay.Unreadable.empty()) << replay.Unreadable.front();
            // A copy that is not constant, because the lookups with square brackets below need a
            // map they could add to.
            std::map<std::string, Entry> last = replay.Last;
            // Without an abandoned commit the disk never filled during a save, and the rest would
            // pass without having tested anything.
            EXPECT_GE(replay.Abandoned, 1) << "the disk was to fill while a purchase was saved";
            SqliteStore store(s.Data().string());
            std::vector<Entry> held = store.SnapshotAll();
            // Equal sizes, together with every held key being found in the replay, mean that the
            // two hold the same keys: nothing is missing and nothing is extra.
            EXPECT_EQ(held.size(), last.size());
            for (const Entry& e : held) {
                ASSERT_TRUE(last.count(e.Key)) << e.Key << " reached the disk unjournaled";
                EXPECT_EQ(e.Text, last[e.Key].Text) << e.Key;
            }
            // The run may spend and earn coins, so the final check is given the replayed amount.
            // The fillers must still be just as they were saved.
            s.SavedBefore[0].Text = last["coin"].Text;
        };
        cases.push_back(c);
    }
#endif
    return cases;
}

class BadInput : public ::testing::TestWithParam<BadInputCase> {
protected:
    // Some cases boot the game in this process and leave their values in Global's statics.
    // Clearing before and after keeps them from the next case, also when a test stops early.
    void SetUp() override { Global::ResetForTests(); }
    void TearDown() override { Global::ResetForTests(); }
};

TEST_P(BadInput, SaysSoClearlyAndLosesNothingSavedBefore) {
    const BadInputCase& c = GetParam();
    Scene scene;
    // With an empty root the scene's paths would become relative, and the case would write into
    // the working directory.
    ASSERT_FALSE(scene.Root.Path().empty());
    c.Arrange(scene);
    ASSERT_FALSE(HasFatalFailure());
    Outcome outcome = c.Act(scene);
    EXPECT_EQ(outcome.ExitCode, c.ExitCode);

    std::vector<std::string> said;
    for (const std::string& line : outcome.ErrorLines)
        if (!line.empty()) said.push_back(line);
    if (c.Message.empty()) {
        // The first line is read only when the check fails, and then there is at least one.
        EXPECT_TRUE(said.empty()) << said.front();
    } else {
        // Fatal because the checks below read the first line. More than one line fails as well:
        // one problem is to be told once.
        ASSERT_EQ(said.size(), 1u) << ::testing::PrintToString(said);
        EXPECT_NE(said[0].find(c.Message), std::string::npos) << said[0];
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // a prefix: either the program's name or the content folder, for messages that open with a
        // file's path.
        bool prefixed = said[0].rfind("brackenholt: ", 0) == 0 || said[0].rfind(scene.Content().string(), 0) == 0;
        EXPECT_TRUE(prefixed) << "a line of the game's own: " << said[0];
    }
    // Verify has to come before the final check: it may put the format version back or correct the
    // expected coin, and the check relies on both.
    if (c.Verify) c.Verify(scene);
    ExpectSavedBeforeIntact(scene);
}

// GoogleTest needs these names to be unique and made of letters, digits and underscores only, so a
// new case's Name must keep to that.
INSTANTIATE_TEST_SUITE_P(Cases, BadInput, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<BadInputCase>& p) { return p.param.Name; });

}  // namespace
}  // namespace Brackenholt
