#pragma once
#include <string>

namespace Brackenholt {

/// Plays a sound of the "sfx" bundle once through the running engine's sound player;
/// nothing happens when there is none.
bool PlaySfx(const std::string& name);

}  // namespace Brackenholt
