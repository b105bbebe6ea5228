#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Fields.h"
#include "platform/ui/AssetLoader.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PanelElement.h"
#include "platform/ui/UiImage.h"

namespace Brackenholt {

class ExpUpgradeItem;
class SpriteAtlas;

/// A strip with one icon per upgrade taken in this run, in the order first taken; a weapon's
/// icon turns into its paired icon when the paired form is unlocked.
class UnlockedIconPanel : public PanelElement {
public:
    Ref<UiImage> UnlockedIconTemplate;
    Ref<LayoutGroup> UnlockedIconRoot;

    static void DeclareFields(FieldList<UnlockedIconPanel>& f);

    UnlockedIconPanel();

protected:
    void OnSetup() override;
    void OnBeforeDestroy() override;

private:
    void AddIcon(const std::shared_ptr<ExpUpgradeItem>& item);
    void ShowPaired(const std::string& key);

    std::map<std::string, std::pair<std::shared_ptr<ExpUpgradeItem>, Ref<UiImage>>> mUnlockedKeys;
    std::unique_ptr<AssetLoader> mResLoader;
    std::shared_ptr<const SpriteAtlas> mAtlas;
};

}  // namespace Brackenholt
