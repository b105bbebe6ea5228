/*
 * Pays one chest reward per activation and shows what it was. OnActivated claims the pause, then
 * tries the grants in order; each of the first two returns false, with nothing changed, when it
 * has no candidate, and GrantFallback then pays in any case. Each grant also fills Content and
 * sets or hides Icon, since the panel can be activated again for a later chest. The pause lasts
 * until deactivation.
 */
#include "ui/TreasureChestPanel.h"

#include <vector>

#include "audio/GameAudio.h"
#include "effects/GameFeel.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/SpriteAtlas.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"
#include "state/RunCoins.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(TreasureChestPanel);

void TreasureChestPanel::DeclareFields(FieldList<TreasureChestPanel>& f) {
    f.Add("Icon", &TreasureChestPanel::Icon)
        .Add("BtnSure", &TreasureChestPanel::BtnSure)
        .Add("Content", &TreasureChestPanel::Content);
}

TreasureChestPanel::TreasureChestPanel() : mResLoader(std::make_unique<AssetLoader>()) {}

void TreasureChestPanel::OnSetup() {
    mAtlas = mResLoader->LoadSpriteAtlas("icon");
    BtnSure->OnClick().Subscribe([this] { Hide(); }).BindTo(Object());
}

void TreasureChestPanel::OnActivated() {
    mPause = GetEngine().GetTime().ClaimPause("TreasureChestPanel");
    Feel(HitFeel::ChestOpen);
    if (GrantPairing() || GrantUpgrade()) return;
    GrantFallback();
}

void TreasureChestPanel::OnDeactivated() { mPause.Release(); }

void TreasureChestPanel::OnBeforeDestroy() {
    mAtlas.reset();
    mResLoader.reset();
}

bool TreasureChestPanel::GrantPairing() {
    auto* system = GetSystem<ExpUpgradeSystem>();
    if (!system) return false;
    std::vector<ExpUpgradeItem*> candidates;
    for (const auto& item : system->Items())
        if (system->CanPair(*item)) candidates.push_back(item.get());
    if (candidates.empty()) return false;

    // The empty case has returned above, so there is an element to pick. The upgrade is raised to
    // its last level before its paired flag is set.
    ExpUpgradeItem& item = *GetEngine().Rng().Element(candidates);
    Content->SetText("<b>" + item.PairedName() + "</b>\n" + item.PairedDescription());
    while (!item.UpgradeFinish()) item.Upgrade();
    ShowIcon(item.PairedIconName());
    *system->PairedProperties.at(item.Key()) = true;
    return true;
}

bool TreasureChestPanel::GrantUpgrade() {
    auto* system = GetSystem<ExpUpgradeSystem>();
    if (!system) return false;
    // Level 0 is left out, so a chest deepens upgrades already taken and does not hand out a new
    // one here.
    std::vector<ExpUpgradeItem*> candidates;
    for (const auto& item : system->Items())
        if (item->CurrentLevel.Value() > 0 && !item->UpgradeFinish()) candidates.push_back(item.get());
    if (candidates.empty()) return false;

    ExpUpgradeItem& item = *GetEngine().Rng().Element(candidates);
    Content->SetText(item.Description());  // read first: it describes the level granted now
    ShowIcon(item.IconName());
    item.Upgrade();
    return true;
}

void TreasureChestPanel::GrantFallback() {
    // The draw is made only while hurt: at 2 of 3 HP a roll below 0.2 heals to 3 and any other
    // pays coins, as does full health.
    if (Global::HP.Value() < Global::MaxHP.Value() && GetEngine().Rng().Value() < HealChance) {
        Content->SetText("恢复 1 血量");
        PlaySfx("HP");
        Global::HP = Global::HP.Value() + 1;
    } else {
        Content->SetText("增加 50 金币");
        RunCoins::Earn(CoinReward);
    }
    // Neither fallback has a sprite; ShowIcon turns the image back on for a later upgrade.
    Icon->Object().SetActive(false);
}

void TreasureChestPanel::ShowIcon(const std::string& spriteName) {
    Icon->SetSprite(mAtlas ? mAtlas->GetSprite(spriteName) : nullptr);
    Icon->Object().SetActive(true);
}

}  // namespace Brackenholt
