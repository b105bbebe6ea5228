#pragma once
#include "platform/core/Fields.h"
#include "platform/ui/Button.h"
#include "ui/AchivementPanel.h"
#include "ui/CoinUpgradePanel.h"
#include "ui/DifficultyPanel.h"
#include "ui/ScreenPanel.h"

namespace Brackenholt {

class UIGameStartPanelData : public PanelData {};

/// The start screen: starts a run and opens the shop, the achievement list and the
/// difficulty choice.
class UIGameStartPanel : public ScreenPanel<UIGameStartPanelData> {
public:
    static constexpr const char* Name = "UIGameStartPanel";

    Ref<Button> BtnStartGame;
    Ref<Button> BtnCoinUpgrade;
    Ref<Button> BtnAchivement;
    Ref<Button> BtnDifficulty;
    // Qualified: each field is named after its element's class.
    Ref<Brackenholt::CoinUpgradePanel> CoinUpgradePanel;
    Ref<Brackenholt::AchivementPanel> AchivementPanel;
    Ref<Brackenholt::DifficultyPanel> DifficultyPanel;

    static void DeclareFields(FieldList<UIGameStartPanel>& f);
    void OnInit(std::shared_ptr<PanelData> data) override;
    /// The button that continues an interrupted run, or says why it cannot be; null when
    /// there is no interrupted run.
    Button* ContinueButton() const;
    /// "继续游戏 03:12 等级5" for a run at that time and level.
    static std::string ContinueLabel(float seconds, int level);

private:
    void OfferContinue();
    Button* AddContinueButton(const std::string& label);
    ObjectHandle mContinue;
};

}  // namespace Brackenholt
