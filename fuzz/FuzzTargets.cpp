/*
 * Feeds raw fuzz bytes to the game's loaders and parsers and answers with an empty string when no
 * check failed, or with a sentence naming the rule that broke. The content targets put the bytes
 * in place of one file in a mirrored content tree, start a headless game on it and play some
 * frames. The others hand the bytes to a parser, a store or the saved-run slot and check what
 * comes back, often by writing an accepted value out and reading it again. Find() picks a target
 * from the table in All() by name. Engine-running targets share one Scratch and the Global state,
 * so they reset Global before building an engine.
 */
#include "FuzzTargets.h"

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "devtools/AutoPlayer.h"
#include "flow/GameBootstrap.h"
#include "platform/app/CommandLine.h"
#include "platform/app/Platform.h"
#include "platform/app/RunRecording.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteLibrary.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/ui/RichText.h"
#include "settings/GameSettings.h"
#include "state/Global.h"
#include "state/RunSnapshot.h"

namespace Brackenholt {

namespace {

namespace fs = std::filesystem;

// The stream is a temporary, so the file is flushed and closed when the statement ends and the
// caller can open it at once.
void WriteFile(const fs::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A scratch folder of this process, removed at exit.
class Scratch {
public:
    // Built on first use, so a target that never asks for it pays for neither the mirror nor the
    // sheets.
    static Scratch& Instance() {
        static Scratch scratch;
        return scratch;
    }
    const fs::path& Root() const { return mRoot; }
    /// The whole content, as links.
    fs::path Content() const { return mRoot / "content"; }
    // Engines receive a pointer to this library through SharedSprites; the static instance
    // outlives the engines made inside a target call.
    const SpriteLibrary& Sprites() const { return mSprites; }

private:
    Scratch() {
        // mkdtemp overwrites the six X's in the string's own buffer, so afterwards pattern holds
        // the real folder name.
        std::string pattern = (fs::temp_directory_path() / "brackenholt-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        mRoot = pattern;
        // Needs mRoot, since Content() is built from it, and has to come before the sheets are
        // loaded through the links.
        MirrorContent(Content());
        // The sheets are read once: every engine of this process gets the same sprites.
        if (!mSprites.LoadDirectory((Content() / "sheets").string()).empty()) std::abort();
    }
    // Takes the error code form because a destructor must not throw. remove_all deletes symbolic
    // links without following them, so the built content they point to stays.
    ~Scratch() {
        std::error_code ignored;
        fs::remove_all(mRoot, ignored);
    }

    // The built content as links, so that a target can put one file of its own in place.
    // Directory order is the file system's: a file may come before any folder, so every
    // link makes its own parents.
    void MirrorContent(const fs::path& root) {
        const fs::path real = BRACKENHOLT_CONTENT_DIR;
        fs::create_directories(root);
        for (auto it = fs::recursive_directory_iterator(real); it != fs::recursive_directory_iterator(); ++it) {
            // The path below the content folder is kept: sheets/A.png there becomes
            // content/sheets/A.png under the scratch root.
            fs::path relative = fs::relative(it->path(), real);
            fs::path to = root / relative;
            if (it->is_directory()) {
                fs::create_directories(to);
            } else if (it->is_regular_file()) {
                fs::create_directories(to.parent_path());
                // canonical gives an absolute target. A relative one would be resolved from the
                // link's own folder and lead nowhere.
                fs::create_symlink(fs::canonical(it->path()), to);
            }
        }
    }

    fs::path mRoot;
    SpriteLibrary mSprites;
};

// The bytes stand in for one content file for the length of a call; the link (or nothing)
// that was there comes back afterwards, so the targets can share one mirror.
class ContentFileSwap {
public:
    // Remembers where the link pointed before replacing it. mLink stays empty when no link was
    // there, as with templates/Fuzz.json, and the destructor then only removes the file.
    ContentFileSwap(const fs::path& root, const std::string& relative, std::string_view bytes)
        : mPath(root / relative) {
        std::error_code ec;
        if (fs::is_symlink(mPath, ec)) mLink = fs::read_symlink(mPath);
        // The link has to go before the write: opening it for writing would follow it and
        // overwrite the built content file itself.
        fs::remove(mPath, ec);
        WriteFile(mPath, bytes);
    }
    ~ContentFileSwap() {
        std::error_code ec;
        fs::remove(mPath, ec);
        if (!mLink.empty()) fs::create_symlink(mLink, mPath, ec);
    }
    ContentFileSwap(const ContentFileSwap&) = delete;
    ContentFileSwap& operator=(const ContentFileSwap&) = delete;

private:
    fs::path mPath;
    fs::path mLink;
};

// Which scene a content file shows itself in, and how long it is watched there.
struct Stage {
    std::string Scene = "Game";
    // Frames are run at 1/60 s, so 300 are five seconds of game time.
    int Frames = 300;
    bool English = false;  // the translation table is used only in English
};

// Start-up loading as the executable does it, then a few hundred frames with the built-in
// player, so that loaded values reach physics, drawing and the tile map: every headless
// backend, an in-memory store, the sheets read once per process.
std::string LoadContentWith(const std::string& relative, std::string_view bytes, const Stage& stage = {}) {
    Scratch& scratch = Scratch::Instance();
    const fs::path root = scratch.Content();
    // Declared outside the engine's block, so the fuzzed file stays in place until the engine is
    // gone and the link returns on every way out.
    ContentFileSwap swap(root, relative, bytes);
    std::string error;
    Global::ResetForTests();
    {
        // The block destroys the engine before Global is reset below it.
        Engine engine(1);
        engine.SetContentDir(root.string());
        PlatformOptions options;
        options.Headless = true;
        options.MemoryStore = true;
        options.SharedSprites = &scratch.Sprites();
        PlatformServices services;
        bool badContent = false;
        if (!InstallPlatform(engine, options, services, error, badContent)) return "the headless platform failed: " + error;
        if (stage.English) services.Store->SetString(GameSettings::LanguageKey, GameSettings::English);
        error = InstallGame(engine);
        // An input that installs without an error but leaves no scene of this name runs no frames
        // and passes.
        if (error.empty() && engine.GetWorld().HasScene(stage.Scene)) {
            AutoPlayer::Settings play;
            play.Shop = true;
            play.Seed = 1;
            engine.AddService(std::make_unique<AutoPlayer>(engine, play));  // its slot puts it right after input
            engine.Boot(stage.Scene);
            for (int i = 0; i < stage.Frames; ++i) engine.RunFrame(1.0f / 60.0f);
        }
    }
    Global::ResetForTests();
    // Refusing the bytes is an allowed result, as is playing them; from here on only the form of
    // the refusal is checked.
    if (error.empty()) return {};
    // Content errors are one line that starts with the file at fault.
    if (error.rfind(root.string(), 0) != 0) return "a content error that names no file: " + error;
    if (error.find('\n') != std::string::npos) return "a content error of more than one line: " + error;
    return {};
}

// The template a mutated template stands in for: the one its root names, so that it is built
// into the run, or a new one beside them.
std::string TemplateFileFor(std::string_view bytes) {
    // With exceptions off, malformed JSON gives a discarded value, which is not an object and so
    // falls to templates/Fuzz.json.
    nlohmann::json doc = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
    if (!doc.is_object() || !doc.contains("name") || !doc["name"].is_string()) return "templates/Fuzz.json";
    const std::string name = doc["name"].get<std::string>();
    // The name comes from the fuzzed bytes and becomes part of a path, so separators and dots are
    // refused: "../layers" falls to Fuzz.json instead of leaving the templates folder. Existence
    // is looked up in the built content, which the swaps do not change.
    const bool known = !name.empty() && name.find_first_of("/\\.") == std::string::npos &&
                       fs::exists(fs::path(BRACKENHOLT_CONTENT_DIR) / "templates" / (name + ".json"));
    return known ? "templates/" + name + ".json" : "templates/Fuzz.json";
}

// Two NaNs count as equal whatever their bits. Otherwise the bits decide, so 0.0f and -0.0f differ
// here although == calls them equal.
bool SameFloat(float a, float b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    std::uint32_t x = 0, y = 0;
    std::memcpy(&x, &a, sizeof x);
    std::memcpy(&y, &b, sizeof y);
    return x == y;
}

// The fields are listed by hand: one added to InputEvent is not compared until it is added here
// too.
bool SameEvent(const InputEvent& a, const InputEvent& b) {
    return a.Kind == b.Kind && SameFloat(a.Position.x, b.Position.x) && SameFloat(a.Position.y, b.Position.y) &&
           a.KeyCode == b.KeyCode && SameFloat(a.Wheel, b.Wheel) && a.FromStick == b.FromStick;
}

// Field by field, floats by their bits, so that a lossy write or read shows.
std::string RecordingDifference(const RunRecording& a, const RunRecording& b) {
    // Returns the first part that differs, or an empty string when none does.
    if (a.Version != b.Version || a.Seed != b.Seed || a.StoreCommits != b.StoreCommits) return "the header";
    const CommandLineOptions &x = a.Options, &y = b.Options;
    // Screenshots, though also part of the options, are not compared.
    if (x.Headless != y.Headless || x.Frames != y.Frames || !SameFloat(x.FixedDeltaTime, y.FixedDeltaTime) ||
        x.Scene != y.Scene || x.DataDir != y.DataDir || x.ContentDir != y.ContentDir || x.Autoplay != y.Autoplay ||
        x.AutoplayShop != y.AutoplayShop || x.Runs != y.Runs || x.Difficulty != y.Difficulty)
        return "the options";
    // Sizes are compared before each loop, so the indices taken from a stay inside b as well.
    if (a.StoreAtStart.size() != b.StoreAtStart.size()) return "the store's size";
    for (std::size_t i = 0; i < a.StoreAtStart.size(); ++i)
        if (a.StoreAtStart[i].Key != b.StoreAtStart[i].Key || a.StoreAtStart[i].Type != b.StoreAtStart[i].Type ||
            a.StoreAtStart[i].Text != b.StoreAtStart[i].Text)
            return "a store entry";
    if (a.FrameTimes.size() != b.FrameTimes.size()) return "the frame count";
    for (std::size_t i = 0; i < a.FrameTimes.size(); ++i)
        if (!SameFloat(a.FrameTimes[i], b.FrameTimes[i])) return "a frame time";
    if (a.Events.size() != b.Events.size()) return "the event count";
    for (std::size_t i = 0; i < a.Events.size(); ++i)
        if (a.Events[i].Frame != b.Events[i].Frame || !SameEvent(a.Events[i].Input, b.Events[i].Input))
            return "an event";
    if (!(a.Writes == b.Writes)) return "the writes";
    if (a.Ended != b.Ended || a.WritesComplete != b.WritesComplete || a.Checks != b.Checks) return "the end";
    return {};
}

// The result points into the given vector, so the caller must keep that vector alive and
// unchanged. Null means no such key.
const KeyValueStore::Entry* FindEntry(const std::vector<KeyValueStore::Entry>& entries, const std::string& key) {
    for (const auto& e : entries)
        if (e.Key == key) return &e;
    return nullptr;
}

}  // namespace

// The names are what BRACKENHOLT_FUZZ_TARGET is matched against, so renaming one here means
// renaming it in the build. The table is static because Find() hands out pointers into it and the
// fuzzer's entry keeps one between inputs.
const std::vector<FuzzTarget>& FuzzTargets::All() {
    static const std::vector<FuzzTarget> targets = {
        {"content_template", &ContentTemplate},   {"content_ui_template", &ContentUiTemplate},
        {"content_scene", &ContentScene},         {"content_wave_script", &ContentWaveScript},
        {"rich_text", &RichText},                 {"store_file", &StoreFile},
        {"store_text", &StoreText},               {"command_line", &CommandLineArgs},
        {"recording", &Recording},               {"content_translation", &ContentTranslation},
        {"content_layers", &ContentLayers},       {"run_snapshot", &RunSnapshotBody},
    };
    return targets;
}

// Matches the whole name exactly and gives null for an unknown one, on which the fuzzer's entry
// aborts.
const FuzzTarget* FuzzTargets::Find(std::string_view name) {
    for (const FuzzTarget& t : All())
        if (name == t.Name) return &t;
    return nullptr;
}

// Uses the default stage, the Game scene for 300 frames, with the file chosen from the name inside
// the bytes.
std::string FuzzTargets::ContentTemplate(std::string_view bytes) {
    return LoadContentWith(TemplateFileFor(bytes), bytes);
}

// The file is fixed here, so the bytes replace this panel whatever name they carry. 120 frames are
// two seconds of the GameStart scene.
std::string FuzzTargets::ContentUiTemplate(std::string_view bytes) {
    Stage start;
    start.Scene = "GameStart";
    start.Frames = 120;
    return LoadContentWith("templates/UIGameStartPanel.json", bytes, start);
}

std::string FuzzTargets::ContentScene(std::string_view bytes) {
    return LoadContentWith("scenes/Game.json", bytes);
}

// The easy script: the one a fresh save plays.
std::string FuzzTargets::ContentWaveScript(std::string_view bytes) {
    return LoadContentWith("data/LevelConfig/LevelEasy.json", bytes);
}

std::string FuzzTargets::ContentTranslation(std::string_view bytes) {
    Stage english;
    english.English = true;
    english.Scene = "GameStart";
    english.Frames = 60;
    return LoadContentWith("data/Translation/English.json", bytes, english);
}

std::string FuzzTargets::ContentLayers(std::string_view bytes) {
    return LoadContentWith("layers.json", bytes);
}

std::string FuzzTargets::RichText(std::string_view bytes) {
    std::vector<TextRun> runs = ParseRichText(bytes);
    // The result is dropped: this call only has to return without crashing on any bytes.
    ParseColorName(bytes);
    std::string joined;
    for (const TextRun& run : runs) joined += run.Text;
    // Holds for every input: parsing may take tags away but must not add text.
    if (joined.size() > bytes.size()) return "the runs hold more text than was given";
    // The stricter rule applies only without a '<': "hit 12" must come back as the same six bytes,
    // while "a < b" is held to the length rule alone.
    if (bytes.find('<') == std::string_view::npos && joined != bytes) return "text without tags did not come back whole";
    return {};
}

std::string FuzzTargets::StoreFile(std::string_view bytes) {
    const fs::path dir = Scratch::Instance().Root() / "store";
    std::error_code ec;
    // SQLite can keep a journal beside the database, so the whole folder is cleared to stop one
    // input's leftovers from mixing with the next.
    fs::remove_all(dir, ec);
    fs::create_directories(dir);
    WriteFile(dir / "save.db", bytes);
    bool checkAgain = false;
    {
        // The block closes this store before the same file is opened again below.
        SqliteStore store(dir.string());
        for (const KeyValueStore::Entry& e : store.SnapshotAll())
            if (e.Type == KeyValueStore::ValueType::None) return "a stored value without a type: " + e.Key;
        store.SetInt("fuzz_probe", 7);
        // Only a persistent store with no failed write owes the probe to the file. For other
        // inputs the reopening rules cannot be asked, and the target passes.
        checkAgain = store.IsPersistent() && !store.HasWriteFailed();
    }
    if (!checkAgain) return {};
    SqliteStore again(dir.string());
    if (again.State() != SqliteStore::OpenState::Opened) return "a file the store wrote itself did not open again";
    // The fallback of -1 differs from the 7 written, so a missing key shows as well as a wrong
    // value.
    if (again.GetInt("fuzz_probe", -1) != 7) return "a committed value was not there after reopening";
    return {};
}

// The first byte modulo 4 picks the type, the bytes up to the first NUL are the key and the rest
// is the text. For example 5, 'h', 'p', NUL, '1', '2' gives type number 1, key "hp" and text "12".
// Without a NUL all the remaining bytes are the key and the text is empty.
std::string FuzzTargets::StoreText(std::string_view bytes) {
    using Type = KeyValueStore::ValueType;
    if (bytes.empty()) return {};
    const Type type = static_cast<Type>(static_cast<unsigned char>(bytes[0]) % 4);
    std::string_view rest = bytes.substr(1);
    std::size_t nul = rest.find('\0');
    const std::string key(rest.substr(0, nul));
    const std::string text(nul == std::string_view::npos ? std::string_view() : rest.substr(nul + 1));
    MemoryStore first;
    // A refusal is fine as long as it leaves no trace of the key in the store.
    if (!first.SetFromText(key, type, text))
        return first.HasKey(key) ? "a refused text wrote a value" : std::string();
    if (type == Type::None) return "a value without a type was accepted";
    // Kept in a local because entry points into it.
    const std::vector<KeyValueStore::Entry> snapshot = first.SnapshotAll();
    const KeyValueStore::Entry* entry = FindEntry(snapshot, key);
    if (!entry || entry->Type != type) return "an accepted value is not in the snapshot with its type";
    MemoryStore second;
    // Uses the text the first store wrote, not the input's, so what is tested is that the store
    // reads back its own form.
    if (!second.SetFromText(key, entry->Type, entry->Text)) return "the text form was refused: " + entry->Text;
    switch (type) {
        case Type::Int:
            if (first.GetInt(key) != second.GetInt(key)) return "an int changed through its text form";
            break;
        case Type::Float:
            if (!SameFloat(first.GetFloat(key), second.GetFloat(key)))
                return "a float changed through its text form: " + entry->Text;
            break;
        case Type::String:
            if (first.GetString(key) != second.GetString(key)) return "a string changed through its text form";
            break;
        case Type::None: break;
    }
    return {};
}

std::string FuzzTargets::CommandLineArgs(std::string_view bytes) {
    std::vector<std::string> args;
    // Splits at NUL bytes, with at most 64 arguments. The <= lets a final empty argument through:
    // "a" followed by NUL gives "a" and "", and empty input gives one empty argument.
    for (std::size_t start = 0; start <= bytes.size() && args.size() < 64;) {
        std::size_t nul = bytes.find('\0', start);
        if (nul == std::string_view::npos) nul = bytes.size();
        args.emplace_back(bytes.substr(start, nul - start));
        start = nul + 1;
    }
    CommandLineResult r = CommandLine::Parse(args);
    // A parse that does not lead to a run must explain itself: code 0 on standard output, code 2
    // on standard error.
    if (!r.Run) {
        if (r.ExitCode != 0 && r.ExitCode != 2) return "an exit code other than 0 or 2";
        if (r.ExitCode == 2 && r.Stderr.empty()) return "a refusal that says nothing";
        if (r.ExitCode == 0 && r.Stdout.empty()) return "help or version that prints nothing";
        return {};
    }
    const CommandLineOptions& o = r.Options;
    if (o.Frames && *o.Frames < 0) return "a negative frame count";
    // Written as a negated > so that NaN, for which every ordering comparison is false, is caught
    // too; isfinite catches infinity.
    if (!(o.FixedDeltaTime > 0) || !std::isfinite(o.FixedDeltaTime)) return "a frame time that is not above 0";
    if (o.Runs && *o.Runs < 1) return "fewer than one run";
    if (o.Difficulty && (*o.Difficulty < 0 || *o.Difficulty > 2)) return "a difficulty out of range";
    for (const ScreenshotRequest& shot : o.Screenshots)
        if (shot.Frame < 0 || shot.File.empty()) return "a screenshot without a frame or a file";
    return {};
}

// Plants the bytes as a saved run, boots the GameStart scene with the built-in player and runs two
// seconds of frames. The content is unchanged here, so unlike in LoadContentWith an install error
// is itself a finding.
std::string FuzzTargets::RunSnapshotBody(std::string_view bytes) {
    Scratch& scratch = Scratch::Instance();
    std::string broken;
    Global::ResetForTests();
    {
        Engine engine(1);
        engine.SetContentDir(scratch.Content().string());
        PlatformOptions options;
        options.Headless = true;
        options.MemoryStore = true;
        options.SharedSprites = &scratch.Sprites();
        PlatformServices services;
        std::string error;
        bool badContent = false;
        if (!InstallPlatform(engine, options, services, error, badContent)) return "the headless platform failed: " + error;
        if (error = InstallGame(engine); !error.empty()) return "the content failed: " + error;
        // The coins the header names (after difficulty and time), so that the body is read on.
        std::int32_t coin = 0;
        // Bytes 12 to 15 in the machine's own order, copied because the input need not be aligned
        // for an int. Input shorter than 16 bytes leaves 0 coins.
        if (bytes.size() >= 16) std::memcpy(&coin, bytes.data() + 12, sizeof coin);
        services.Store->SetInt("coin", coin);
        // Wrapped first, so that the fuzzed bytes are the body inside the stored form and not the
        // stored form itself.
        services.Store->SetString(RunSnapshot::StoreKey, RunSnapshot::Wrap(bytes));
        AutoPlayer::Settings play;
        engine.AddService(std::make_unique<AutoPlayer>(engine, play));
        engine.Boot("GameStart");
        for (int i = 0; i < 120; ++i) engine.RunFrame(1.0f / 60.0f);
        // Checked only if the game is still in GameStart and the key is still stored: then the
        // saved run must be one that Inspect calls usable. Having moved to another scene or
        // dropped the key passes.
        if (engine.GetWorld().ActiveSceneName() == "GameStart" && services.Store->HasKey(RunSnapshot::StoreKey) &&
            !RunSnapshot::Inspect(services.Store->GetString(RunSnapshot::StoreKey), services.Store).Usable)
            broken = "a refused run was kept";
    }
    Global::ResetForTests();
    return broken;
}

std::string FuzzTargets::Recording(std::string_view bytes) {
    RunRecording first;
    std::string error;
    // Most random input ends here, which is fine provided the parser gives a reason.
    if (!RunRecording::Parse(bytes, first, error)) return error.empty() ? "refused without a reason" : std::string();
    const std::string text = first.ToText();
    RunRecording second;
    if (!RunRecording::Parse(text, second, error)) return "a recording's own text was refused: " + error;
    // Compares the two parsed recordings and not the texts, since the input may spell the same
    // recording differently from ToText.
    if (std::string differs = RecordingDifference(first, second); !differs.empty())
        return "a recording changed through its own text: " + differs;
    return {};
}

}  // namespace Brackenholt
