#pragma once
#include <string>

namespace Brackenholt {

/// The default folder of the save store: $XDG_DATA_HOME/brackenholt, else
/// $HOME/.local/share/brackenholt; empty when neither variable gives a usable folder.
std::string DataDirectory();

/// The same rule over given values of XDG_DATA_HOME and HOME (null when unset).
std::string DataDirectory(const char* xdgDataHome, const char* home);

}  // namespace Brackenholt
