/*
 * Checks how the data folder's path is chosen, first from base and home values passed in directly,
 * then from the process environment. The table does not depend on the machine it runs on; the
 * second test changes a real variable and puts it back.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "platform/store/DataDirectory.h"

namespace Brackenholt {
namespace {

TEST(DataDirectory, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* Xdg;
        const char* Home;
        const char* Expected;
    };
    // A base counts only if it is absolute: "relative/data" and "" both fall back to the home
    // folder, and without a home the result is empty.
    const Case cases[] = {
        {"/x/data", "/home/ann", "/x/data/brackenholt"},
        {"/x/data/", "/home/ann", "/x/data/brackenholt"},
        {nullptr, "/home/ann", "/home/ann/.local/share/brackenholt"},
        {"", "/home/ann", "/home/ann/.local/share/brackenholt"},
        {"relative/data", "/home/ann", "/home/ann/.local/share/brackenholt"},
        {nullptr, nullptr, ""},
        {nullptr, "", ""},
    };
    for (auto& c : cases)
        EXPECT_EQ(DataDirectory(c.Xdg, c.Home), c.Expected) << (c.Xdg ? c.Xdg : "(unset)") << " "
                                                             << (c.Home ? c.Home : "(unset)");
}

TEST(DataDirectory, ReadsTheEnvironment) {
    const char* old = std::getenv("XDG_DATA_HOME");
    // Copied before setenv, since the pointer from getenv may not outlive a change to the
    // variable.
    std::optional<std::string> saved = old ? std::optional<std::string>(old) : std::nullopt;
    setenv("XDG_DATA_HOME", "/tmp/bh-data", 1);
    EXPECT_EQ(DataDirectory(), "/tmp/bh-data/brackenholt");
    if (saved)
        setenv("XDG_DATA_HOME", saved->c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace Brackenholt
