#pragma once
#include <memory>
#include <string>

#include "platform/core/Fields.h"
#include "platform/ui/AssetLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PanelElement.h"

namespace Brackenholt {

class AchievementItem;
class SpriteAtlas;

/// The start screen's list of every achievement, unlocked ones first, each with its icon,
/// its name (marked when unlocked) and its description. Built once, on first showing.
class AchivementPanel : public PanelElement {
public:
    static constexpr const char* CompletedMark = "<color=green>【已完成】</color>";

    Ref<Button> AchivementItemTemplate;
    Ref<Button> BtnClose;
    Ref<LayoutGroup> AchivementItemRoot;

    static void DeclareFields(FieldList<AchivementPanel>& f);

    AchivementPanel();
    /// The text of one entry.
    static std::string EntryText(const AchievementItem& item);

protected:
    void OnSetup() override;
    void OnBeforeDestroy() override;

private:
    void AddEntry(const AchievementItem& item);

    std::unique_ptr<AssetLoader> mResLoader;
    std::shared_ptr<const SpriteAtlas> mAtlas;
};

}  // namespace Brackenholt
