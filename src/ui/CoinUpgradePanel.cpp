#include "ui/CoinUpgradePanel.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "progression/CoinUpgradeSystem.h"
#include "state/Global.h"
#include "ui/GameAudio.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(CoinUpgradePanel);

void CoinUpgradePanel::DeclareFields(FieldList<CoinUpgradePanel>& f) {
    f.Add("BtnClose", &CoinUpgradePanel::BtnClose)
        .Add("CoinText", &CoinUpgradePanel::CoinText)
        .Add("CoinUpgradeItemRoot", &CoinUpgradePanel::CoinUpgradeItemRoot)
        .Add("CoinUpgradeItemTemplate", &CoinUpgradePanel::CoinUpgradeItemTemplate);
}

std::string CoinUpgradePanel::ItemText(const CoinUpgradeItem& item) {
    return item.Description() + fmt::format(" {} 金币", item.Price());
}

void CoinUpgradePanel::OnSetup() {
    CoinUpgradeItemTemplate->Object().SetActive(false);
    Global::Coin
        .RegisterWithInitValue([this](int coin) {
            if (Text* text = CoinText.Get()) text->SetText(fmt::format("金币:{}", coin));
        })
        .BindTo(Object());
    if (auto* system = GetSystem<CoinUpgradeSystem>())
        for (const auto& item : system->Items())
            if (!item->UpgradeFinish) AddItemButton(item);
    BtnClose->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            Hide();
        })
        .BindTo(Object());
}

void CoinUpgradePanel::AddItemButton(const std::shared_ptr<CoinUpgradeItem>& item) {
    GameObject* copy = GetWorld().Instantiate(CoinUpgradeItemTemplate->Object(), &CoinUpgradeItemRoot->Object());
    ObjectHandle handle = copy->Handle();
    if (Text* label = copy->GetComponentInChildren<Text>(true)) label->SetText(ItemText(*item));
    copy->GetComponent<Button>()
        ->OnClick()
        .Subscribe([item] {
            item->Upgrade();
            PlaySfx("AbilityLevelUp");
        })
        .BindTo(*copy);
    // The item owns the signal, so the raw pointer cannot outlive it (and makes no cycle).
    auto showWhenOffered = [raw = item.get(), handle] {
        if (GameObject* c = handle.Get()) c->SetActive(raw->ConditionCheck());
    };
    item->OnChanged.Subscribe(showWhenOffered).BindTo(*copy);
    showWhenOffered();
    Global::Coin
        .RegisterWithInitValue([item, handle](int coin) {
            if (GameObject* c = handle.Get()) c->GetComponent<Button>()->SetInteractable(coin >= item->Price());
        })
        .BindTo(*copy);
}

}  // namespace Brackenholt
