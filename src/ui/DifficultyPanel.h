#pragma once
#include <string>
#include <vector>

#include "arena/LevelConfig.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PanelElement.h"

namespace Brackenholt {

class GameObject;

/// The start screen's difficulty choice: one button per difficulty under
/// AchivementItemRoot, the n-th child choosing difficulty n; the chosen one is highlighted.
/// Each button's "Description" child tells the length and toughness of its wave script.
class DifficultyPanel : public PanelElement {
public:
    static constexpr Color SelectedOutline{0.5f, 0.5f, 0.5f, 1};
    static constexpr Color NormalOutline{1, 1, 1, 1};
    static constexpr Color NormalImage{0, 0, 0, 1};

    Color selectedColor{0.5f, 0.5f, 0.5f, 1};
    Ref<Button> BtnClose;
    Ref<LayoutGroup> AchivementItemRoot;
    /// The wave scripts in the buttons' order (the run scene's spawner plays the same list).
    std::vector<AssetRef<LevelConfig>> Configs;
    /// Tint of a button's "Face" child while another difficulty is chosen.
    Color unselectedFace{0.72f, 0.68f, 0.66f, 1};

    static void DeclareFields(FieldList<DifficultyPanel>& f);

    /// Redraws the highlight of every button from Global.Difficulty.
    void refesh();

    /// What a run of the script is like: its length in whole minutes, its waves and the
    /// toughest enemies' hit-point factor.
    static std::string DescriptionText(const LevelConfig& config);

protected:
    void OnSetup() override;
    void OnShown() override { refesh(); }

private:
    void Highlight(GameObject& object);
    void Describe();
};

}  // namespace Brackenholt
