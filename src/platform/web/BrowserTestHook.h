#pragma once
#include <string>

namespace Brackenholt {

/// Shows a value to browser tests as window.brackenholt.state[key] (a string); does nothing
/// outside the browser. For test checks only: the game never reads it back.
void PublishTestValue(const std::string& key, const std::string& value);

}  // namespace Brackenholt
