/*
 * Drives a run from the HUD: values in Global and the enemy count push changes into the texts, and
 * OnFrame advances the clock and checks for the win. Experience flows through LevelUpTest into
 * Level, whose change queues a choice; chests join the same queue, and ShowNextModal takes from it
 * when a request arrives or a panel reports Hidden. The order of subscriptions in OnInit matters,
 * because those made with RegisterWithInitValue run their callback at once. OnDestroy stops the
 * queue before the element references are cleared.
 */
#include "ui/UIGamePanel.h"

#include <cmath>
#include <vector>

#include <fmt/format.h>

#include "arena/EnemyGenerator.h"
#include "arena/Player.h"
#include "audio/GameAudio.h"
#include "platform/core/ActionScheduler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/ui/PanelManager.h"
#include "progression/ExpUpgradeSystem.h"
#include "settings/Accessibility.h"
#include "state/Global.h"
#include "ui/RunSummary.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(UIGamePanel);

Signal<> UIGamePanel::FlashScreen;
Signal<> UIGamePanel::OpenTreasurePanel;
Signal<> UIGamePanel::Passed;

void UIGamePanel::DeclareFields(FieldList<UIGamePanel>& f) {
    f.Add("UnlockedIconPanel", &UIGamePanel::UnlockedIconPanel)
        .Add("LevelText", &UIGamePanel::LevelText)
        .Add("TimeText", &UIGamePanel::TimeText)
        .Add("EnemyCountText", &UIGamePanel::EnemyCountText)
        .Add("CoinText", &UIGamePanel::CoinText)
        .Add("ExpUpgradePanel", &UIGamePanel::ExpUpgradePanel)
        .Add("ExpValue", &UIGamePanel::ExpValue)
        .Add("ScreenColor", &UIGamePanel::ScreenColor)
        .Add("TreasureChestPanel", &UIGamePanel::TreasureChestPanel)
        .Add("AchivementController", &UIGamePanel::AchivementController);
}

std::string UIGamePanel::FormatRunTime(float seconds) {
    int whole = static_cast<int>(std::floor(seconds));
    return fmt::format("时间:{:02}:{:02}", whole / 60, whole % 60);
}

void UIGamePanel::OnInit(std::shared_ptr<PanelData> data) {
    TakeData(data);
    GameObject& self = Object();

    // Must precede the enemy subscription, which reports the current count at once: with 12 left
    // over from an earlier run and 0 now, that first report would add 12 kills.
    RunSummary::Begin();
    EnemyGenerator::EnemyCount
        .RegisterWithInitValue([this](int count) {
            if (Text* text = EnemyCountText.Get()) text->SetText(fmt::format("敌人:{}", count));
            RunSummary::SeeEnemyCount(count);
        })
        .BindTo(self);
    Global::CurrentSeconds.RegisterWithInitValue([this](float seconds) { ShowRunTime(seconds); }).BindTo(self);
    Global::Exp
        .RegisterWithInitValue([this](int exp) {
            // The casts keep the fraction: 3 of 5 fills 0.6 of the bar, where integer division
            // would give 0.
            if (UiImage* bar = ExpValue.Get())
                bar->SetFillAmount(static_cast<float>(exp) / static_cast<float>(Global::ExpToNextLevel()));
        })
        .BindTo(self);
    Global::Level
        .RegisterWithInitValue([this](int level) {
            if (Text* text = LevelText.Get()) text->SetText(fmt::format("等级:{}", level));
        })
        .BindTo(self);

    // Every run begins paused on the weapon choice; the choice holds the pause itself.
    if (Brackenholt::ExpUpgradePanel* choice = ExpUpgradePanel.Get()) {
        // Subscribed before Show, and needed although this first choice bypasses the queue:
        // anything requested while it is up waits for its Hidden.
        choice->Hidden.Subscribe([this] { ShowNextModal(); }).BindTo(self);
        choice->Show();
    }
    if (Brackenholt::TreasureChestPanel* chest = TreasureChestPanel.Get())
        chest->Hidden.Subscribe([this] { ShowNextModal(); }).BindTo(self);

    // Registered without an initial call, as the starting level was not gained and must bring
    // neither a choice nor the sound. It comes before the Exp test below, which may raise Level
    // while it is being registered.
    Global::Level.Register([this](int) { OnLevelChanged(); }).BindTo(self);
    Global::Exp.RegisterWithInitValue([this](int exp) { LevelUpTest(exp); }).BindTo(self);
    mGenerator = GetWorld().FindFirst<EnemyGenerator>();
    GetEngine().Scheduler().OnUpdate().Subscribe([this] { OnFrame(); }).BindTo(self);
    Global::Coin
        .RegisterWithInitValue([this](int coin) {
            if (Text* text = CoinText.Get()) text->SetText(fmt::format("金币:{}", coin));
        })
        .BindTo(self);
    FlashScreen.Subscribe([this] { Flash(); }).BindTo(self);
    OpenTreasurePanel.Subscribe([this] { RequestModal(Modal::Chest); }).BindTo(self);
}

void UIGamePanel::OnDestroy() {
    mClosing = true;  // its elements are torn down after it and must not show the next panel
    mPendingModals.clear();
    ClearUIComponents();
}

void UIGamePanel::RequestModal(Modal kind) {
    // Deferred is fixed at the moment of the request, before ShowNextModal can put this very entry
    // on screen and make ModalShown true.
    mPendingModals.push_back(PendingModal{kind, ModalShown()});
    ShowNextModal();
}

bool UIGamePanel::ModalShown() const {
    const Brackenholt::ExpUpgradePanel* choice = ExpUpgradePanel.Get();
    const Brackenholt::TreasureChestPanel* chest = TreasureChestPanel.Get();
    return (choice && choice->IsShown()) || (chest && chest->IsShown());
}

void UIGamePanel::ShowNextModal() {
    // Loops past entries that put nothing up, such as a choice with no upgrades left, and stops
    // once a panel is shown. With a chest and then a choice queued, the chest opens first and its
    // Hidden brings the choice.
    while (!mClosing && !mPendingModals.empty() && !ModalShown()) {
        PendingModal next = mPendingModals.front();
        mPendingModals.pop_front();
        if (next.Kind == Modal::Chest) {
            if (Brackenholt::TreasureChestPanel* chest = TreasureChestPanel.Get()) chest->Show();
            continue;
        }
        // An earlier pick may have finished every upgrade while this level waited.
        if (ExpUpgradeSystem::AllUnlockedFinish) continue;
        if (next.Deferred)
            if (auto* system = GetSystem<ExpUpgradeSystem>()) system->Roll();
        if (Brackenholt::ExpUpgradePanel* choice = ExpUpgradePanel.Get()) choice->Show();
    }
}

void UIGamePanel::ShowRunTime(float seconds) {
    // The clock changes from frame to frame but the text does not: frame 60 refreshes it, frame 61
    // leaves it.
    if (GetEngine().GetTime().FrameCount() % TimeTextPeriod != 0) return;
    if (Text* text = TimeText.Get()) text->SetText(FormatRunTime(seconds));
}

void UIGamePanel::LevelUpTest(int exp) {
    if (exp < Global::ExpToNextLevel()) return;
    // Setting Exp re-enters this test at once: a large gain levels up several times, each
    // step measured against the level that was current when the gain arrived.
    Global::Exp = Global::Exp.Value() - Global::ExpToNextLevel();
    Global::Level = Global::Level.Value() + 1;
}

void UIGamePanel::OnLevelChanged() {
    if (!ExpUpgradeSystem::AllUnlockedFinish) RequestModal(Modal::Choice);
    PlaySfx("LevelUp");
}

void UIGamePanel::OnFrame() {
    Engine& engine = GetEngine();
    Global::CurrentSeconds = Global::CurrentSeconds.Value() + engine.GetTime().DeltaTime();
    if (!RunPassed()) return;
    // What follows uses static members alone, so it does not depend on the panel outliving
    // CloseSelf.
    CloseSelf();
    if (Player::Default) Player::Default->InitInput();
    Passed.Trigger();
}

bool UIGamePanel::RunPassed() const {
    const EnemyGenerator* generator = mGenerator.Get();
    // The absence of a current wave is not enough, as enemies may still be alive. Without a
    // generator the run cannot be passed.
    return generator && generator->LastWave() && !generator->CurrentWave() && EnemyGenerator::EnemyCount == 0;
}

void UIGamePanel::Flash() {
    auto step = [this](float alpha) { SetFlashAlpha(alpha); };
    // A strength of 0.5 halves the peak to 0.25; the flash still takes 0.3 seconds, 0.1 up and 0.2
    // down.
    float peak = FlashAlpha * Accessibility::FlashStrength();
    std::vector<ActionPtr> steps;
    steps.push_back(Actions::Lerp(0, peak, FlashInSeconds, step));
    steps.push_back(Actions::Lerp(peak, 0, FlashOutSeconds, step, [this] { SetFlashAlpha(0); }));
    GetEngine().Scheduler().Start(Actions::Sequence(std::move(steps)), Object());
}

void UIGamePanel::SetFlashAlpha(float alpha) {
    UiImage* overlay = ScreenColor.Get();
    if (!overlay) return;
    Color color = overlay->GetColor();
    color.a = alpha;
    overlay->SetColor(color);
}

// The callbacks above test their elements for null, so they can do without an element once its
// reference is reset.
void UIGamePanel::ClearUIComponents() {
    UnlockedIconPanel.Reset();
    LevelText.Reset();
    TimeText.Reset();
    EnemyCountText.Reset();
    CoinText.Reset();
    ExpUpgradePanel.Reset();
    ExpValue.Reset();
    ScreenColor.Reset();
    TreasureChestPanel.Reset();
    AchivementController.Reset();
    ClearData();
}

}  // namespace Brackenholt
