#pragma once
#include <memory>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/PauseClaim.h"
#include "platform/core/Signal.h"
#include "platform/ui/AssetLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanelElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace Brackenholt {

class SpriteAtlas;

/// The treasure chest's reward, granted each time the element becomes active: a weapon's
/// paired form if one qualifies, else one more level of an owned upgrade, else one hit
/// point (one chest in five while hurt) or 50 coins. It holds the run paused while it is
/// shown; its confirm button hides it.
class TreasureChestPanel : public PanelElement {
public:
    static constexpr float HealChance = 0.2f;
    static constexpr int CoinReward = 50;

    Ref<UiImage> Icon;
    Ref<Button> BtnSure;
    Ref<Text> Content;

    /// Triggered after Hide has taken the panel off the screen.
    Signal<> Hidden;

    static void DeclareFields(FieldList<TreasureChestPanel>& f);

    TreasureChestPanel();

protected:
    void OnSetup() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnHidden() override { Hidden.Trigger(); }
    void OnBeforeDestroy() override;

private:
    bool GrantPairing();
    bool GrantUpgrade();
    void GrantFallback();
    void ShowIcon(const std::string& spriteName);

    std::unique_ptr<AssetLoader> mResLoader;
    std::shared_ptr<const SpriteAtlas> mAtlas;
    PauseClaim mPause;
};

}  // namespace Brackenholt
