// Runs the built command-line tool, as the build rule does.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Gives each test an empty folder for its sources, output and captured stderr, and runs the tool
// there through the shell.
class SpritePackTool : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test processes running at the same time out of each
        // other's folders.
        mDir = fs::temp_directory_path() /
               ("bh_spritepack_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an earlier process with the same id may have left.
        fs::remove_all(mDir);
        fs::create_directories(mDir);
    }
    void TearDown() override { fs::remove_all(mDir); }

    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(mDir / name) << text;
        return mDir / name;
    }
    int Run(const std::string& args) {
        // Paths are quoted so that spaces survive the shell. Each run overwrites stderr.txt, so
        // Stderr() tells only of the latest one.
        const std::string cmd = std::string("\"") + BRACKENHOLT_SPRITEPACK_EXE + "\" " + args + " 2> \"" + (mDir / "stderr.txt").string() + "\"";
        const int status = std::system(cmd.c_str());
        // std::system returns a wait status, not the exit code. A tool killed by a signal gives
        // -1, which matches no expected code.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Stderr() {
        std::ifstream in(mDir / "stderr.txt");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path mDir;
};

TEST_F(SpritePackTool, WritesEachSheetAndStopsWithExitCodesOnBadInput) {
    const auto good = Write("good.sprite", "sheet one\npalette\nr #ff0000\nend\nsprite a\nr\nend\n");
    const auto bad = Write("bad.sprite", "sheet two\nsprite b\n.q\nend\n");
    const std::string out = (mDir / "out").string();

    EXPECT_EQ(Run("--out \"" + out + "\" --sheets one \"" + good.string() + "\""), 0) << Stderr();
    EXPECT_TRUE(fs::exists(mDir / "out" / "one.png"));
    EXPECT_TRUE(fs::exists(mDir / "out" / "one.json"));

    EXPECT_EQ(Run("--out \"" + out + "\" \"" + good.string() + "\" \"" + bad.string() + "\""), 3);
    // Comparing the whole text also proves that nothing else was printed.
    EXPECT_EQ(Stderr(), bad.string() + ":3: unknown palette character 'q'\n");

    // The source defines sheet "one" but not "extra", which counts as bad content (3), not bad
    // usage (2).
    EXPECT_EQ(Run("--out \"" + out + "\" --sheets one,extra \"" + good.string() + "\""), 3);
    EXPECT_NE(Stderr().find("'extra'"), std::string::npos) << Stderr();

    EXPECT_EQ(Run("--out \"" + out + "\""), 2) << "no sources is a usage error";
    EXPECT_EQ(Run("--bogus \"" + good.string() + "\""), 2);
}

}  // namespace
