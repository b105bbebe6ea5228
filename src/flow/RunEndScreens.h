#pragma once

namespace Brackenholt {

class PanelManager;

/// Opens the screen that follows a run's end: game over when the hero falls, the pass screen
/// when the HUD sees the last wave cleared. The run's rules only say what happened; this is the
/// one place that knows which screen comes next. Lasts as long as the manager's root.
void InstallRunEndScreens(PanelManager& panels);

}  // namespace Brackenholt
