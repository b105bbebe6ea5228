#include "platform/app/ContentLocation.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/store/TempFolder.h"

namespace Brackenholt {
namespace {

namespace fs = std::filesystem;

struct LayoutCase {
    const char* What;
    std::vector<const char*> Folders;  // made under the root before asking
    const char* File;                  // a plain file made there too, or null
    const char* Expected;              // relative to the root
};

// The executable lives in <root>/bin: a build tree keeps content beside it, an install
// under <root>/share/brackenholt.
TEST(ContentLocation, BesideTheExecutableFirstThenTheInstalledShare) {
    const std::vector<LayoutCase> cases = {
        {"build tree", {"bin/content"}, nullptr, "bin/content"},
        {"installed", {"share/brackenholt/content"}, nullptr, "bin/../share/brackenholt/content"},
        {"both: the build tree wins", {"bin/content", "share/brackenholt/content"}, nullptr, "bin/content"},
        {"neither: named beside, for the error", {}, nullptr, "bin/content"},
        {"a file is no folder", {"share/brackenholt"}, "share/brackenholt/content", "bin/content"},
    };
    for (const LayoutCase& c : cases) {
        SCOPED_TRACE(c.What);
        TempFolder root;
        fs::create_directories(root.Path() / "bin");
        for (const char* folder : c.Folders) fs::create_directories(root.Path() / folder);
        if (c.File) {
            std::FILE* f = std::fopen((root.Path() / c.File).c_str(), "w");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        }
        const std::string bin = (root.Path() / "bin").string();
        EXPECT_EQ(DefaultContentDir(bin), (root.Path() / c.Expected).string());
    }
}

}  // namespace
}  // namespace Brackenholt
