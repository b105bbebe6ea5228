#include "platform/store/DataDirectory.h"

#include <cstdlib>
#include <filesystem>

namespace Brackenholt {

std::string DataDirectory() { return DataDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME")); }

std::string DataDirectory(const char* xdgDataHome, const char* home) {
    namespace fs = std::filesystem;
    // The base directory rules say a relative XDG_DATA_HOME is invalid and must be ignored.
    if (xdgDataHome && fs::path(xdgDataHome).is_absolute()) return (fs::path(xdgDataHome) / "brackenholt").string();
    if (home && *home) return (fs::path(home) / ".local" / "share" / "brackenholt").string();
    return {};
}

}  // namespace Brackenholt
