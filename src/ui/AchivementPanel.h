#pragma once
#include <memory>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/AssetLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PanelElement.h"

namespace Brackenholt {

class AchievementItem;
class GameObject;
class SpriteAtlas;

/// The start screen's list of every achievement, unlocked ones first, each with its icon,
/// its name (marked when unlocked) and its description. Built once, on first showing.
/// An unlocked entry also shows its template's "Completed" children (a light face and a
/// badge) and its text in CompletedTextColor, so that it stands apart at a glance.
class AchivementPanel : public PanelElement {
public:
    static constexpr const char* CompletedMark = "<color=green>【已完成】</color>";

    Ref<Button> AchivementItemTemplate;
    Ref<Button> BtnClose;
    Ref<LayoutGroup> AchivementItemRoot;
    Color CompletedTextColor{0.16f, 0.11f, 0.07f, 1};

    /// The children of an entry shown only when its achievement is unlocked.
    static constexpr const char* CompletedFace = "CompletedFace";
    static constexpr const char* CompletedBadge = "CompletedBadge";

    static void DeclareFields(FieldList<AchivementPanel>& f);

    AchivementPanel();
    /// The text of one entry.
    static std::string EntryText(const AchievementItem& item);

protected:
    void OnSetup() override;
    void OnBeforeDestroy() override;

private:
    void AddEntry(const AchievementItem& item);
    void MarkCompleted(GameObject& entry);

    std::unique_ptr<AssetLoader> mResLoader;
    std::shared_ptr<const SpriteAtlas> mAtlas;
};

}  // namespace Brackenholt
