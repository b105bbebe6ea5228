#pragma once
#include <memory>

#include "platform/core/Fields.h"
#include "platform/core/PauseClaim.h"
#include "platform/core/Math.h"
#include "platform/core/Signal.h"
#include "platform/core/Subscription.h"
#include "platform/ui/AssetLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PanelElement.h"

namespace Brackenholt {

class ExpUpgradeItem;
class GameObject;
class SpriteAtlas;

/// The level-up choice: one copy of the button template per upgrade, in catalogue order,
/// each on screen while its upgrade is offered. It holds the run paused while it is shown;
/// a click takes the upgrade and hides the panel. A button hints with its partner's icon when the partner is owned
/// and the upgrade itself is not; the first time such a hint is on screen, its "PairHint"
/// caption says what the mark means, and once seen that is remembered in the save.
class ExpUpgradePanel : public PanelElement {
public:
    static constexpr const char* PairHintSeenKey = "hint_pairing_seen";
    /// The cards rise into place from below the screen when the panel opens, in unscaled
    /// seconds (the run is paused), easing out; a card can be taken while it rises.
    static constexpr float SlideSeconds = 0.3f;
    static constexpr float SlideDistance = 700;

    Ref<Button> BtnExpUpgradeItemTemplate;
    Ref<LayoutGroup> UpgradeRoot;

    /// Triggered after Hide has taken the panel off the screen.
    Signal<> Hidden;

    static void DeclareFields(FieldList<ExpUpgradePanel>& f);

protected:
    void OnSetup() override;
    void OnActivated() override;
    void OnDeactivated() override;
    void OnHidden() override;
    void OnBeforeDestroy() override;

private:
    void AddItemButton(const std::shared_ptr<ExpUpgradeItem>& item);
    void ShowOffer(ExpUpgradeItem& item, GameObject& copy);
    void Choose(ExpUpgradeItem& item);
    void ShowPairHint(GameObject& copy, bool pairMarked);
    void StartSlide();
    void StepSlide();

    std::unique_ptr<AssetLoader> mResLoader;
    std::shared_ptr<const SpriteAtlas> mAtlas;
    PauseClaim mPause;
    bool mPairHintSeen = false;
    bool mPairHintOnScreen = false;
    ScopedSubscription mSlide;
    Vec2 mRestPosition{};
    bool mRestKnown = false;
    double mSlideStart = -1;
};

}  // namespace Brackenholt
