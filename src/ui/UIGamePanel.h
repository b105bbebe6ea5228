#pragma once
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/core/Fields.h"
#include "platform/core/Signal.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "ui/AchivementController.h"
#include "ui/ExpUpgradePanel.h"
#include "ui/ScreenPanel.h"
#include "ui/TreasureChestPanel.h"
#include "ui/UnlockedIconPanel.h"

namespace Brackenholt {

class EnemyGenerator;

class UIGamePanelData : public PanelData {};

/// The HUD of a run: level, clock, enemy count, coins and the experience bar. It turns
/// experience into levels, pauses on the level-up choice, flashes for bombs, shows the
/// chest's reward, advances the run clock and ends the run once the last wave is cleared.
/// The level-up choice and the chest are shown one at a time, in the order they came: each
/// level gained and each chest collected waits its turn behind the one on screen.
class UIGamePanel : public ScreenPanel<UIGamePanelData> {
public:
    static constexpr const char* Name = "UIGamePanel";
    /// The clock text is refreshed only on frames whose number is a multiple of this.
    static constexpr std::uint64_t TimeTextPeriod = 30;
    /// The run's clock as summed (CurrentSeconds is its float); a continued run goes on from it.
    double RunSeconds() const { return mRunSeconds; }
    void ResumeRunSeconds(double seconds) { mRunSeconds = seconds; }
    static constexpr float FlashAlpha = 0.5f;
    static constexpr float FlashInSeconds = 0.1f;
    static constexpr float FlashOutSeconds = 0.2f;

    /// Triggered by an exploding bomb.
    static Signal<> FlashScreen;
    /// Triggered by a collected treasure chest.
    static Signal<> OpenTreasurePanel;
    /// Triggered once the last wave is cleared, after the HUD closed: the run is won.
    static Signal<> Passed;

    // Qualified: each element field is named after its element's class.
    Ref<Brackenholt::UnlockedIconPanel> UnlockedIconPanel;
    Ref<Text> LevelText;
    Ref<Text> TimeText;
    Ref<Text> EnemyCountText;
    Ref<Text> CoinText;
    Ref<Brackenholt::ExpUpgradePanel> ExpUpgradePanel;
    Ref<UiImage> ExpValue;
    Ref<UiImage> ScreenColor;
    Ref<Brackenholt::TreasureChestPanel> TreasureChestPanel;
    Ref<Brackenholt::AchivementController> AchivementController;

    static void DeclareFields(FieldList<UIGamePanel>& f);

    /// "时间:" and the whole seconds as minutes and seconds, each at least two digits.
    static std::string FormatRunTime(float seconds);

    void OnInit(std::shared_ptr<PanelData> data) override;
    void OnDestroy() override;

private:
    enum class Modal { Choice, Chest };
    struct PendingModal {
        Modal Kind;
        // A choice that waited behind another panel rolls its offer when it comes up: the
        // roll made at its level-up was replaced or overtaken by the ones before it.
        bool Deferred;
    };

    void RequestModal(Modal kind);
    bool ModalShown() const;
    void ShowNextModal();
    void ShowRunTime(float seconds);
    void ShowExp();
    void LevelUpTest(int exp);
    void OnLevelChanged();
    void OnFrame();
    bool RunPassed() const;
    void Flash();
    void SetFlashAlpha(float alpha);
    void ClearUIComponents();

    Ref<EnemyGenerator> mGenerator;
    std::deque<PendingModal> mPendingModals;
    bool mClosing = false;
    bool mLevelingUp = false;
    double mRunSeconds = 0;
};

}  // namespace Brackenholt
