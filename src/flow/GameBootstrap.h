#pragma once
#include <optional>
#include <string>

namespace Brackenholt {

class Engine;

/// Registers the game with an engine whose backends are installed: loads and checks the
/// content (panel templates bind their elements), gives the panel manager its templates
/// adds the run tracker and makes Global.AutoInit the start-up hook. Returns the one line that says what is
/// wrong with the content, or an empty string.
/// A difficulty given at start-up is set after the stored values were loaded and their
/// write-back subscribed, so it is stored like a choice on the difficulty panel.
std::string InstallGame(Engine& engine, std::optional<int> difficulty = std::nullopt);

}  // namespace Brackenholt
