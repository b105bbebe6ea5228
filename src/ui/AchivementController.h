#pragma once
#include <memory>

#include "platform/core/Fields.h"
#include "platform/ui/AssetLoader.h"
#include "platform/ui/PanelElement.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"

namespace Brackenholt {

class AchievementItem;
class SpriteAtlas;

/// The HUD's achievement toast: a card with the achievement's icon, title and description
/// that slides up from below when an achievement unlocks, rests two seconds and slides out.
class AchivementController : public PanelElement {
public:
    /// Where the card waits, out of view, and where it slides in from.
    static constexpr float HiddenPosition = -200;
    static constexpr float SlideSeconds = 0.3f;
    static constexpr float RestSeconds = 2;

    Ref<UiImage> AchivementItem;
    Ref<Text> Description;
    Ref<Text> Title;
    Ref<UiImage> Icon;

    static void DeclareFields(FieldList<AchivementController>& f);

    AchivementController();
    /// The card's vertical position as laid out in the template, kept from the first activation.
    float RestPosition() const { return mRestPosition; }

protected:
    void OnSetup() override;
    void OnBeforeDestroy() override;

private:
    void Announce(const AchievementItem& item);
    void SetCardPosition(float y);
    void HideCard();

    std::unique_ptr<AssetLoader> mResLoader;
    std::shared_ptr<const SpriteAtlas> mAtlas;
    float mRestPosition = 0;
};

}  // namespace Brackenholt
