#pragma once
#include <string>

namespace Brackenholt {

/// The folder that holds the running executable ("." when the system cannot say).
std::string ExecutableDir();

}  // namespace Brackenholt
