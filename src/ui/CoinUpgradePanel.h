#pragma once
#include <memory>
#include <string>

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

    static void DeclareFields(FieldList<CoinUpgradePanel>& f);

    /// The label of an item's button.
    static std::string ItemText(const CoinUpgradeItem& item);

protected:
    void OnSetup() override;

private:
    void AddItemButton(const std::shared_ptr<CoinUpgradeItem>& item);
};

}  // namespace Brackenholt
