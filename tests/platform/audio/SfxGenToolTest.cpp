// The sound synthesizer as the build runs it: the same parameters give the same files, and a
// broken parameter file stops the build with a line naming the file and the field.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;

// Runs the sfxgen executable through the shell and judges it by its exit code, its stderr and the
// files it leaves in a temporary directory made anew for each test. One test renders real
// parameter files again and compares the bytes with the built sounds; the other feeds in malformed
// parameters and expects a one-line refusal. Both go through Run, which keeps its log in mDir and
// so needs SetUp to have succeeded.
const fs::path kTool = fs::path(BRACKENHOLT_CONTENT_DIR).parent_path() / "tools" / "sfxgen" / "sfxgen";
const fs::path kParams = fs::path(BRACKENHOLT_SOURCE_DIR) / "content" / "sounds";
const fs::path kTargets = kParams / "mix" / "targets.json";

// A file that cannot be opened reads as an empty string, so callers must tell missing from empty
// themselves.
std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SfxGenToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kTool)) GTEST_FAIL() << "the sfxgen tool was not built at " << kTool;
        // mkdtemp overwrites the X's in place, so the pattern must be a writable string;
        // afterwards it holds the real directory name.
        std::string pattern = (fs::temp_directory_path() / "brackenholt-sfxgen-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        mDir = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The error_code overload keeps a failed cleanup from throwing.
        fs::remove_all(mDir, ignored);
    }
    // Runs the tool; its exit code, with what it said on stderr in `errors`.
    int Run(const fs::path& params, const fs::path& out, std::string& errors) {
        const fs::path log = mDir / "stderr.txt";
        // The quotes let paths contain spaces, and "2>" truncates the log, so each run reports
        // only its own errors.
        const std::string command = "'" + kTool.string() + "' '" + params.string() + "' '" + out.string() +
                                    "' --targets '" + kTargets.string() + "' 2> '" + log.string() + "'";
        const int status = std::system(command.c_str());
        errors = ReadAll(log);
        // std::system returns a wait status, not the exit code; -1 matches no code the tests
        // expect.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    fs::path mDir;
};

TEST_F(SfxGenToolTest, SameParametersGiveTheSameFile) {
    for (const char* name : {"Walk", "Bomb", "GamePass", "Hit.4"}) {
        // "Hit.4" is cut to "Hit": the tool gets Hit.json and Hit.ogg, and must write Hit.4.ogg
        // beside it.
        const std::string stem = std::string(name).substr(0, std::string(name).find('.'));
        std::string errors;
        ASSERT_EQ(Run(kParams / (stem + ".json"), mDir / (stem + ".ogg"), errors), 0) << errors;
        const std::string built = ReadAll(fs::path(BRACKENHOLT_CONTENT_DIR) / "sounds" / (std::string(name) + ".ogg"));
        // Without this, two missing files would both read as empty and compare equal.
        EXPECT_FALSE(built.empty());
        EXPECT_EQ(ReadAll(mDir / (std::string(name) + ".ogg")), built) << name;
    }
}

struct BrokenParams {
    const char* Json;
    const char* Message;  // what the error line must contain after the file name
};

TEST_F(SfxGenToolTest, BrokenParametersAreRejectedByName) {
    // In the period case the note lasts 0.01 + 0.2 + 0.1 = 0.31 s, longer than its 0.25 s period.
    const std::vector<BrokenParams> cases = {
        {R"({"wave": "square", "volum": 0.5})", "volum: unknown field"},
        {R"({"wave": "organ"})", "wave: must be one of"},
        {R"({"frequency": "high"})", "frequency: must be a number"},
        {R"({"duty": 1.5})", "duty: must lie in"},
        {R"({"attack": 0, "sustain": 0, "decay": 0})", "must last longer than 0 s"},
        {R"({"arpeggio": [{"at": 0.2, "semitones": 4}, {"at": 0.1, "semitones": 7}]})",
         "arpeggio[1]: must come after"},
        {R"({"attack": 0.01, "sustain": 0.2, "decay": 0.1, "repeat": {"count": 2, "period": 0.25}})",
         "repeat.period: must hold the whole note"},
        {R"({"attack": 0, "repeat": {"count": 2, "period": 0.25}})", "attack: a repeated note must fade in"},
        {R"({"repeat": {"count": 2, "period": 0.25, "step": 1}})", "repeat.step: unknown field"},
        {R"({"wave": "sine",)", "is not valid JSON"},
        {R"({"kind": "thunder"})", "kind: names no kind of"},
        {R"({"variants": {"pitchSteps": [0]}})", "variants.pitchSteps: must list 2 to 8"},
        {R"({"attack": 0.01, "sustain": 0.05, "decay": 0.1, "repeat": {"count": 2, "period": 0.25},
             "variants": {"pitchSteps": [0, 1]}})", "variants: a loop has no takes"},
    };
    const fs::path params = mDir / "Broken.json";
    const fs::path out = mDir / "Broken.wav";
    for (const BrokenParams& c : cases) {
        SCOPED_TRACE(c.Json);
        // The temporary stream closes at the end of this statement, so the JSON is on disk before
        // the tool starts.
        std::ofstream(params, std::ios::trunc) << c.Json;
        std::string errors;
        EXPECT_EQ(Run(params, out, errors), 3);
        EXPECT_NE(errors.find("sfxgen: " + params.string() + ": "), std::string::npos) << errors;
        EXPECT_NE(errors.find(c.Message), std::string::npos) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        // All cases share this output path, so a file written by one would fail the later ones
        // too.
        EXPECT_FALSE(fs::exists(out));
    }
}

}  // namespace
}  // namespace Brackenholt
