/*
 * Starts the title track, then opens the start panel, whose template InstallGame has already
 * checked by name.
 */
#include "flow/GameStartController.h"

#include "audio/GameAudio.h"
#include "platform/core/RegisterComponent.h"
#include "platform/ui/PanelManager.h"
#include "ui/UIGameStartPanel.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(GameStartController);

void GameStartController::Start() {
    PlayMusic(MusicTrack::Title);
    Panels().Open<UIGameStartPanel>();
}

}  // namespace Brackenholt
