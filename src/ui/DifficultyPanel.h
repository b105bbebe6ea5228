#pragma once
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PanelElement.h"

namespace Brackenholt {

class GameObject;

/// The start screen's difficulty choice: one button per difficulty under
/// AchivementItemRoot, the n-th child choosing difficulty n; the chosen one is highlighted.
class DifficultyPanel : public PanelElement {
public:
    static constexpr Color SelectedOutline{0.5f, 0.5f, 0.5f, 1};
    static constexpr Color NormalOutline{1, 1, 1, 1};
    static constexpr Color NormalImage{0, 0, 0, 1};

    Color selectedColor{0.5f, 0.5f, 0.5f, 1};
    Ref<Button> BtnClose;
    Ref<LayoutGroup> AchivementItemRoot;

    static void DeclareFields(FieldList<DifficultyPanel>& f);

    /// Redraws the highlight of every button from Global.Difficulty.
    void refesh();

protected:
    void OnSetup() override;
    void OnShown() override { refesh(); }

private:
    void Highlight(GameObject& object);
};

}  // namespace Brackenholt
