// The engine layer stays below the game: only src/platform includes backend headers, and
// src/platform includes no game header.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;

// CheckLayering fills this by position, so the order of the fields is part of its contract.
struct Violation {
    std::string File;  // relative to the source root given to the check
    int Line = 0;
    std::string Include;
    std::string Why;
};

// The game folders below src/, as src/GameFolders.cmake lists them.
const std::vector<std::string>& GameFolders() {
    // Split once, on the first call; later calls return the same vector by reference, so a caller
    // that wants to sort it takes a copy.
    static const std::vector<std::string> folders = [] {
        std::vector<std::string> out;
        std::string list = BRACKENHOLT_GAME_FOLDERS;
        // Running up to and including the list's size ends the loop after the last name. With
        // "arena,ui" the first pass takes "arena" and sets start to 6; the second finds no comma,
        // takes "ui" up to 8 and sets start to 9.
        for (std::size_t start = 0; start <= list.size();) {
            std::size_t comma = std::min(list.find(',', start), list.size());
            // Two commas in a row, a trailing comma or an empty list give an empty piece, which is
            // dropped.
            if (comma > start) out.push_back(list.substr(start, comma - start));
            start = comma + 1;
        }
        return out;
    }();
    return folders;
}

bool IsBackendHeader(const std::string& include) {
    // All names but imgui must stand at the start of the include; imgui may also follow a slash,
    // so "imgui/imgui_internal.h" and a nested "x/imgui.h" both match. Case is ignored.
    static const std::regex backend(R"(^(SDL2?/|SDL[_.]|box2d/|sqlite3\.h$)|(^|/)imgui)", std::regex::icase);
    return std::regex_search(include, backend);
}

// The include as a path below src/: relative to the including file when such a file exists
// there, else relative to src/ (the include root).
fs::path BelowSrc(const fs::path& src, const fs::path& file, const std::string& include, bool quoted) {
    // A quoted include looks beside the including file first, as compilers do. From
    // platform/render/Draw.cpp, "../../arena/Hero.h" normalizes to arena/Hero.h below src, so
    // climbing out of the platform folder is seen for what it is.
    if (quoted) {
        fs::path local = (file.parent_path() / include).lexically_normal();
        if (fs::exists(local)) return local.lexically_relative(src);
    }
    return fs::path(include).lexically_normal();
}

// Decides by the first path component alone, so the header need not exist on disk.
bool IsGameHeader(const fs::path& belowSrc) {
    auto first = belowSrc.begin();
    if (first == belowSrc.end()) return false;
    std::string top = first->string();
    // These two sit directly in src/, so they have to be recognised before the rule for bare file
    // names turns them away.
    if (top == "main.cpp" || top == "GameVersion.cpp") return true;
    if (std::next(first) == belowSrc.end()) return false;  // a bare file name: a system header
    return std::find(GameFolders().begin(), GameFolders().end(), top) != GameFolders().end();
}

// Scans the text line by line without preprocessing, so an include in an inactive #if branch
// counts as well.
std::vector<Violation> CheckLayering(const fs::path& source) {
    // BelowSrc normalizes the paths it builds and then takes them relative to src; with a ".."
    // left in src the two would not line up.
    const fs::path src = source.lexically_normal();
    // Group 1 is the opening delimiter, which tells quoted from angled, and group 2 is the path.
    // Only blanks may precede the #, so an include behind // does not match.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    static const std::regex claimsInternal(R"(^\s*#\s*define\s+BRACKENHOLT_ENGINE_INTERNAL\b)");
    std::vector<Violation> out;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".hpp" && ext != ".cpp" && ext != ".inl") continue;
        fs::path rel = entry.path().lexically_relative(src);
        bool inPlatform = *rel.begin() == "platform";
        std::ifstream in(entry.path());
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (!inPlatform && std::regex_search(line, m, claimsInternal)) {
                out.push_back({rel.string(), number, "BRACKENHOLT_ENGINE_INTERNAL",
                               "the engine's private headers claimed outside src/platform"});
                continue;
            }
            // A cheap test that spares most lines the regex; it loses nothing, since the pattern
            // itself needs the word "include".
            if (line.find("include") == std::string::npos) continue;
            if (!std::regex_search(line, m, includeLine)) continue;
            std::string include = m[2];
            // Each side has its own rule: game files are tested for backend headers, platform
            // files for game headers. A platform file may include SDL, and a game file may include
            // the platform.
            if (!inPlatform && IsBackendHeader(include)) {
                out.push_back({rel.string(), number, include, "a backend header outside src/platform"});
            } else if (inPlatform && IsGameHeader(BelowSrc(src, entry.path(), include, m[1] == "\""))) {
                out.push_back({rel.string(), number, include, "a game header inside src/platform"});
            }
        }
    }
    // In the order the directory walk gave, which the standard leaves open; a caller that compares
    // results has to sort them.
    return out;
}

// Gives one line per violation, such as "src/ui/HudPanel.h:2: includes SDL_ttf.h, a backend header
// outside src/platform", and an empty string when there are none.
std::string Describe(const std::vector<Violation>& violations) {
    std::string text;
    for (const Violation& v : violations)
        text += "src/" + v.File + ":" + std::to_string(v.Line) + ": includes " + v.Include + ", " + v.Why + "\n";
    return text;
}

TEST(Layering, EngineAndGameIncludesGoOneWay) {
    std::vector<Violation> violations = CheckLayering(fs::path(BRACKENHOLT_SOURCE_DIR) / "src");
    EXPECT_TRUE(violations.empty()) << Describe(violations);
}

// Sources are taken by folder, so a folder missing from the list would drop out of the game
// without a word; a listed folder that is gone is a stale list.
TEST(Layering, TheGameFolderListNamesEverySourceFolder) {
    std::vector<std::string> onDisk;
    for (const auto& entry : fs::directory_iterator(fs::path(BRACKENHOLT_SOURCE_DIR) / "src")) {
        if (!entry.is_directory() || entry.path().filename() == "platform") continue;
        bool holdsSources = false;  // an emptied folder a checkout left behind holds none
        // Searches all levels, so a folder whose sources lie only in subfolders still has to be
        // listed under its top name.
        for (const auto& file : fs::recursive_directory_iterator(entry.path()))
            holdsSources = holdsSources || file.path().extension() == ".cpp" || file.path().extension() == ".h";
        if (holdsSources) onDisk.push_back(entry.path().filename().string());
    }
    std::vector<std::string> listed = GameFolders();
    // Both sides are sorted because neither the disk nor the list promises an order. Comparing
    // whole vectors also catches a name listed twice.
    std::sort(onDisk.begin(), onDisk.end());
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, onDisk);
}

// The check itself, on a small tree: it must see every kind of offence and nothing else.
TEST(Layering, CheckFindsEachKindOfOffence) {
    fs::path root = fs::path(testing::TempDir()) / "layering_check";
    // Clears what a run that stopped before its own cleanup may have left, since stray files would
    // add violations.
    fs::remove_all(root);
    // The temporary stream closes at the end of its statement, so the text is on disk before
    // CheckLayering reads it.
    auto write = [&root](const std::string& file, const std::string& text) {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    };
    write("platform/ui/Button.h", "#pragma once\n");
    // Nothing here is an offence: "Button.h" is found beside the file and so lies in platform, SDL
    // is allowed there, and <vector> is a bare name.
    write("platform/ui/Button.cpp",
          "#include \"platform/ui/Button.h\"\n#include \"Button.h\"\n#include <SDL.h>\n#include <vector>\n");
    write("platform/render/Draw.cpp",
          "#include <box2d/box2d.h>\n#include \"ui/HudPanel.h\"\n  #  include \"../../arena/Hero.h\"\n"
          "// #include \"state/Global.h\"\n");
    write("arena/Hero.h", "#pragma once\n#include \"platform/core/Engine.h\"\n");
    write(
        "arena/Hero.cpp",
        "#include \"arena/Hero.h\"\n#include <SDL2/SDL_mixer.h>\n#include <box2d/b2_body.h>\n"
        "#include <sqlite3.h>\n#include \"imgui.h\"\n#include <imgui/imgui_internal.h>\n#include \"state/Global.h\"\n");
    write("ui/HudPanel.h", "#pragma once\n#include <SDL_ttf.h>\n");
    // Only the second line is a claim; the first is commented out.
    write("ui/Sneak.cpp", "// #define BRACKENHOLT_ENGINE_INTERNAL\n#define BRACKENHOLT_ENGINE_INTERNAL 1\n");
    write("platform/core/World.cpp", "#define BRACKENHOLT_ENGINE_INTERNAL\n");

    std::vector<Violation> found = CheckLayering(root);
    std::vector<std::string> seen;
    // The messages are left out of the comparison, so rewording them does not break this test.
    for (const Violation& v : found) seen.push_back(v.File + ":" + std::to_string(v.Line));
    std::sort(seen.begin(), seen.end());
    const std::vector<std::string> expected = {
        "arena/Hero.cpp:2",           "arena/Hero.cpp:3", "arena/Hero.cpp:4",
        "arena/Hero.cpp:5",           "arena/Hero.cpp:6", "platform/render/Draw.cpp:2",
        "platform/render/Draw.cpp:3", "ui/HudPanel.h:2",  "ui/Sneak.cpp:2"};
    // EXPECT rather than ASSERT, so the tree is still removed after a mismatch.
    EXPECT_EQ(seen, expected) << Describe(found);
    fs::remove_all(root);
}

}  // namespace
}  // namespace Brackenholt
