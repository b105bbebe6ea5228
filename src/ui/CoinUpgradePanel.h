#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Fields.h"
#include "platform/ui/Button.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/PanelElement.h"
#include "platform/ui/Text.h"

namespace Brackenholt {

class CoinUpgradeItem;

/// The start screen's coin shop: the balance and one button per upgrade not bought yet,
/// on screen while the upgrade may be offered and pressable while the balance covers it.
/// Built once, on first showing.
class CoinUpgradePanel : public PanelElement {
public:
    Ref<Button> BtnClose;
    Ref<Text> CoinText;
    Ref<LayoutGroup> CoinUpgradeItemRoot;
    Ref<Button> CoinUpgradeItemTemplate;
    /// The price column's colour while the balance covers the price, and while it does not.
    Color AffordableColor{0.11f, 0.37f, 0.16f, 1};
    Color UnaffordableColor{0.64f, 0.16f, 0.12f, 1};

    /// The children of an item button that show its columns; its label stays its name.
    static constexpr const char* NameColumn = "Name";
    static constexpr const char* LevelColumn = "Level";
    static constexpr const char* PriceColumn = "Price";
    static constexpr const char* EffectColumn = "Effect";

    static void DeclareFields(FieldList<CoinUpgradePanel>& f);

    /// The label of an item's button.
    static std::string ItemText(const CoinUpgradeItem& item);
    /// The name column: the description without a trailing " Lv<n>", which the level
    /// column shows instead.
    static std::string NameText(const CoinUpgradeItem& item);
    /// The effect column, from the item's effect: "+10% 金币掉落率", "+1 最大血量".
    static std::string EffectText(const CoinUpgradeItem& item);
    /// The level column: "Lv" and the step of the item's ladder, the items of one name in
    /// catalogue order; empty for an item that has no ladder.
    static std::string LevelText(const CoinUpgradeItem& item, const std::vector<std::shared_ptr<CoinUpgradeItem>>& all);

protected:
    void OnSetup() override;

private:
    void AddItemButton(const std::shared_ptr<CoinUpgradeItem>& item, const std::string& level);
};

}  // namespace Brackenholt
