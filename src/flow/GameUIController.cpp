#include "flow/GameUIController.h"

#include "platform/core/Engine.h"
#include "platform/core/RegisterComponent.h"
#include "platform/ui/PanelManager.h"
#include "audio/GameAudio.h"
#include "ui/UIGamePanel.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(GameUIController);

void GameUIController::Start() {
    PlayMusic(MusicTrack::Run);
    Panels().Open<UIGamePanel>();
}

void GameUIController::OnDestroy() {
    // Also reached while the engine shuts down, when no manager may be left.
    if (auto* panels = GetEngine().Service<PanelManager>()) panels->Close<UIGamePanel>();
}

}  // namespace Brackenholt
