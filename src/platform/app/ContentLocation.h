#pragma once
#include <string>

namespace Brackenholt {

/// Where the game's content is, seen from the executable's folder: `<dir>/content` when
/// that folder exists (a build tree), else `<dir>/../share/brackenholt/content` when that
/// one exists (an installed game), else `<dir>/content`, so that the error names it.
std::string DefaultContentDir(const std::string& executableDir);

}  // namespace Brackenholt
