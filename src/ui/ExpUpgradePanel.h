#pragma once
#include <memory>

#include "platform/core/Fields.h"
#include "platform/ui/AssetLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PanelElement.h"

namespace Brackenholt {

class ExpUpgradeItem;
class GameObject;
class SpriteAtlas;

/// The level-up choice: one copy of the button template per upgrade, in catalogue order,
/// each on screen while its upgrade is offered. A click takes the upgrade, resumes the run
/// and hides the panel. A button hints with its partner's icon when the partner is owned
/// and the upgrade itself is not.
class ExpUpgradePanel : public PanelElement {
public:
    Ref<Button> BtnExpUpgradeItemTemplate;
    Ref<LayoutGroup> UpgradeRoot;

    static void DeclareFields(FieldList<ExpUpgradePanel>& f);

protected:
    void OnSetup() override;
    void OnBeforeDestroy() override;

private:
    void AddItemButton(const std::shared_ptr<ExpUpgradeItem>& item);
    void ShowOffer(ExpUpgradeItem& item, GameObject& copy);
    void Choose(ExpUpgradeItem& item);

    std::unique_ptr<AssetLoader> mResLoader;
    std::shared_ptr<const SpriteAtlas> mAtlas;
};

}  // namespace Brackenholt
