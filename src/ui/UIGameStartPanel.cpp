/*
 * Wires the menu's buttons and decides whether a saved run can be taken up again. OnInit binds
 * each button and calls OfferContinue, which reads the store and may add one more button through
 * AddContinueButton: a live one for a usable run, a disabled one that gives the reason for a
 * refused run. A new run resets Global's data and loads the "Game" scene, while a continued one is
 * handed to RunSnapshot::Continue with the saved text.
 */
#include "ui/UIGameStartPanel.h"

#include <cmath>
#include <cstdio>

#include <fmt/core.h>

#include "audio/GameAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "state/Global.h"
#include "state/RunKeeper.h"
#include "state/RunSnapshot.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(UIGameStartPanel);

void UIGameStartPanel::DeclareFields(FieldList<UIGameStartPanel>& f) {
    f.Add("BtnStartGame", &UIGameStartPanel::BtnStartGame)
        .Add("BtnCoinUpgrade", &UIGameStartPanel::BtnCoinUpgrade)
        .Add("BtnAchivement", &UIGameStartPanel::BtnAchivement)
        .Add("BtnDifficulty", &UIGameStartPanel::BtnDifficulty)
        .Add("CoinUpgradePanel", &UIGameStartPanel::CoinUpgradePanel)
        .Add("AchivementPanel", &UIGameStartPanel::AchivementPanel)
        .Add("DifficultyPanel", &UIGameStartPanel::DifficultyPanel);
}

void UIGameStartPanel::OnInit(std::shared_ptr<PanelData> data) {
    TakeData(data);
    // The menu runs at normal speed whatever scale was set before it opened.
    GetEngine().GetTime().SetTimeScale(1);
    GameObject& self = Object();
    BtnStartGame->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            // Reset before the scene loads, so that the new run starts from fresh values.
            Global::ResetData();
            CloseSelf();
            GetEngine().GetWorld().LoadScene("Game");
        })
        .BindTo(self);
    OfferContinue();
    BtnCoinUpgrade->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            CoinUpgradePanel->Show();
        })
        .BindTo(self);
    BtnAchivement->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            AchivementPanel->Show();
        })
        .BindTo(self);
    BtnDifficulty->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            DifficultyPanel->Show();
        })
        .BindTo(self);
}

namespace {

// Damaged has no case of its own: it and any further refusal take the default line.
const char* RefusalLine(RunSnapshot::Refusal refused) {
    switch (refused) {
        case RunSnapshot::Refusal::OtherVersion: return "上一局来自另一个版本的游戏，无法继续";
        case RunSnapshot::Refusal::StoreDisagrees: return "上一局与存档的金币不一致，无法继续";
        default: return "上一局的存档已损坏，无法继续";
    }
}

}  // namespace

std::string UIGameStartPanel::ContinueLabel(float seconds, int level) {
    // 754.6 seconds reads 12:34, and a negative clock reads 00:00.
    int whole = static_cast<int>(std::floor(std::max(0.0f, seconds)));
    return fmt::format("继续游戏 {:02}:{:02} 等级{}", whole / 60, whole % 60, level);
}

// A refused run's notice is kept in mContinue too, so a button returned here does not mean that a
// run can be continued.
Button* UIGameStartPanel::ContinueButton() const {
    GameObject* o = mContinue.Get();
    return o ? o->GetComponent<Button>() : nullptr;
}

// Each refusal is said once: the saved run it is about is dropped as it is said.
void UIGameStartPanel::OfferContinue() {
    KeyValueStore* store = Global::Store();
    std::string saved = store ? store->GetString(RunSnapshot::StoreKey) : std::string();
    std::string line;
    // An earlier refusal gets the damaged line whatever its text says. The saved run checked below
    // takes precedence: a usable one returns before the line is shown, a refused one replaces it.
    if (!RunSnapshot::LastRefusal().empty()) line = RefusalLine(RunSnapshot::Refusal::Damaged);
    RunSnapshot::ClearLastRefusal();
    if (!saved.empty()) {
        RunSnapshot::Offer offer = RunSnapshot::Inspect(saved, store);
        if (offer.Usable) {
            Button* button = AddContinueButton(ContinueLabel(offer.Seconds, offer.Level));
            if (!button) return;
            // The saved text is captured by copy, as the click comes after this function has
            // returned.
            button->OnClick()
                .Subscribe([this, saved] {
                    PlaySfx("ButtonClick");
                    Engine& engine = GetEngine();
                    std::string error;
                    CloseSelf();
                    if (!RunSnapshot::Continue(engine, saved, error)) {
                        std::fprintf(stderr, "brackenholt: cannot continue the saved run: %s\n", error.c_str());
                        // This menu has closed already, so its scene is loaded again; discarding
                        // first keeps the same run from being offered there once more.
                        RunKeeper::Discard();
                        engine.GetWorld().LoadScene("GameStart");
                    }
                })
                .BindTo(Object());
            return;
        }
        std::fprintf(stderr, "brackenholt: %s\n", offer.Why.c_str());
        RunKeeper::Discard();
        line = RefusalLine(offer.Refused);
    }
    if (line.empty()) return;
    // The button serves as a notice here: it shows the reason and cannot be pressed.
    if (Button* button = AddContinueButton(line)) button->SetInteractable(false);
}

// A copy of the start button above the menu, so that it looks like the buttons under it.
Button* UIGameStartPanel::AddContinueButton(const std::string& label) {
    if (!BtnStartGame) return nullptr;
    GameObject* copy = GetWorld().Instantiate(BtnStartGame->Object(), &Object());
    copy->SetName("BtnContinue");
    copy->SetActive(true);
    if (auto* rect = copy->GetComponent<RectTransform>()) {
        // Both anchors meet in one point, so SizeDelta is the full size, and the bottom pivot
        // makes 282 the height of the lower edge: in a parent 1000 high the button spans 702 to
        // 802.
        rect->AnchorMin = rect->AnchorMax = Vec2{0.5f, 0.42f};
        rect->Pivot = Vec2{0.5f, 0.0f};
        rect->AnchoredPosition = Vec2{0, 282};
        rect->SizeDelta = Vec2{640, 100};
    }
    if (auto* text = copy->GetComponentInChildren<Text>()) text->SetText(label);
    mContinue = copy->Handle();
    return copy->GetComponent<Button>();
}

}  // namespace Brackenholt
