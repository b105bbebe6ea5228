#pragma once
#include <memory>

#include "platform/core/Fields.h"
#include "platform/core/PauseClaim.h"
#include "platform/ui/Button.h"
#include "platform/ui/Panel.h"

namespace Brackenholt {

/// The pause overlay over a run. While it is open the run stands still: time scale 0, and
/// the scene frozen (World::SetSceneFrozen), so that the hero, the enemies, the weapons, the
/// camera's shake and the pickups make no per-frame move either. Its pause is a claim of
/// its own, so closing it leaves a level-up choice or a chest under it paused.
/// Back to the start screen leaves the run as the game-over screen's button does.
class UIPausePanel : public Panel {
public:
    static constexpr const char* Name = "UIPausePanel";

    Ref<Button> BtnResume;
    Ref<Button> BtnSettings;
    Ref<Button> BtnBackToStart;

    static void DeclareFields(FieldList<UIPausePanel>& f);

    void OnInit(std::shared_ptr<PanelData> data) override;
    void OnClose() override { Thaw(); }
    void OnDestroy() override { Thaw(); }

private:
    void BackToStart();
    void Thaw();

    PauseClaim mPause;
    bool mFrozen = false;
};

}  // namespace Brackenholt
