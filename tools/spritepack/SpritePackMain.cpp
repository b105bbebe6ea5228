// spritepack: turns sprite sources into <sheet>.png + <sheet>.json pairs.
// Exit codes: 0 done, 1 an output could not be written, 2 usage error, 3 bad content.
#include <fmt/core.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "SheetPacker.h"
#include "SheetWriter.h"
#include "SpriteSourceParser.h"

using namespace Brackenholt::SpritePack;

namespace {

constexpr const char* Usage =
    "usage: spritepack --out DIR [--sheets NAME,NAME,...] SOURCE...\n"
    "  --out DIR     where <sheet>.png and <sheet>.json are written\n"
    "  --sheets LIST the sheets the sources must produce, no more and no fewer\n";

// An empty Sheets list means that --sheets was not given or named nothing, and CheckSheets then
// accepts any result.
struct Options {
    std::filesystem::path Out;
    std::vector<std::string> Sheets;
    std::vector<std::filesystem::path> Sources;
};

// Empty items are dropped, so 'a,,b' gives a and b; blanks around a name are kept.
std::vector<std::string> SplitList(const std::string& list) {
    std::vector<std::string> names;
    std::istringstream in(list);
    for (std::string name; std::getline(in, name, ',');)
        if (!name.empty()) names.push_back(name);
    return names;
}

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option in last place has no value; it then falls through to the '--' test below and
        // counts as a usage error.
        const bool hasValue = i + 1 < argc;
        if (arg == "--out" && hasValue) {
            o.Out = argv[++i];
        } else if (arg == "--sheets" && hasValue) {
            o.Sheets = SplitList(argv[++i]);
        } else if (arg.rfind("--", 0) == 0) {
            return false;
        } else {
            o.Sources.emplace_back(arg);
        }
    }
    return !o.Out.empty() && !o.Sources.empty();
}

// A sheet the build rule expects but the sources lack would leave a stale output behind.
bool CheckSheets(const Options& o, const SpriteProject& project) {
    if (o.Sheets.empty()) return true;
    // Sets make the comparison independent of order and repeats. Both directions are checked and
    // each mismatch is printed before returning, so one run shows them all.
    const std::set<std::string> expected(o.Sheets.begin(), o.Sheets.end());
    const std::set<std::string> actual(project.Sheets.begin(), project.Sheets.end());
    bool ok = true;
    for (const auto& s : expected)
        if (!actual.count(s)) { std::fprintf(stderr, "spritepack: no source defines sprites for the sheet '%s'\n", s.c_str()); ok = false; }
    for (const auto& s : actual)
        if (!expected.count(s)) { std::fprintf(stderr, "spritepack: the sheet '%s' is not in --sheets\n", s.c_str()); ok = false; }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseOptions(argc, argv, options)) {
        std::fputs(Usage, stderr);
        return 2;
    }
    SpriteProject project;
    // ReadFiles has already printed the content error when it returns false.
    if (!SpriteSourceParser::ReadFiles(options.Sources, project)) return 3;
    // Content and sheet list are checked before anything is written, so exit code 3 leaves the
    // outputs untouched.
    if (!CheckSheets(options, project)) return 3;
    // A sheet too large for the packer also ends here with code 1, and sheets written before the
    // failure stay on disk.
    try {
        std::filesystem::create_directories(options.Out);
        for (const std::string& sheet : project.Sheets) {
            // The pointers refer into project.Sprites, which is not changed while sheets are
            // packed and written.
            std::vector<const SpriteDef*> sprites;
            for (const SpriteDef& s : project.Sprites)
                if (s.Sheet == sheet) sprites.push_back(&s);
            SheetWriter::Write(SheetPacker::Pack(sheet, sprites), project, options.Out);
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "spritepack: %s\n", e.what());
        return 1;
    }
    return 0;
}
