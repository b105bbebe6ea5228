// Every input a fuzzer once failed on, replayed through the same entry function, without
// libFuzzer: what was fixed stays fixed (and the sanitizer build sees memory faults again).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "FuzzTargets.h"
#include "state/Global.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(FuzzRegressions, EveryKeptInputPassesItsTarget) {
    const fs::path root = BRACKENHOLT_FUZZ_REGRESSIONS;
    int replayed = 0;
    for (const auto& folder : fs::directory_iterator(root)) {
        if (!folder.is_directory()) continue;
        const std::string name = folder.path().filename().string();
        const FuzzTarget* target = FuzzTargets::Find(name);
        ASSERT_NE(target, nullptr) << "no fuzz target is named " << name;
        for (const auto& file : fs::directory_iterator(folder.path())) {
            if (!file.is_regular_file() || file.path().filename().string().front() == '.') continue;
            Global::ResetForTests();
            EXPECT_EQ(target->Run(ReadAll(file.path())), "") << file.path();
            ++replayed;
        }
    }
    Global::ResetForTests();
    if (replayed == 0) GTEST_SKIP() << "no regression inputs are kept under " << root;
}

}  // namespace
}  // namespace Brackenholt
