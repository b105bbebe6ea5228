/*
 * Turns coin upgrade items into shop buttons and keeps them in step with two sources of change.
 * OnSetup clones a button for each unfinished item. AddItemButton then ties the clone to the
 * item's OnChanged signal, which decides whether it is active, and to Global::Coin, which decides
 * whether it can be pressed and how its price is coloured. The static text functions derive the
 * label and columns from the item alone, except the level, which needs the whole catalogue.
 */
#include "ui/CoinUpgradePanel.h"

#include <cmath>

#include <fmt/format.h>

#include "audio/GameAudio.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "progression/CoinUpgradeSystem.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(CoinUpgradePanel);

void CoinUpgradePanel::DeclareFields(FieldList<CoinUpgradePanel>& f) {
    f.Add("BtnClose", &CoinUpgradePanel::BtnClose)
        .Add("CoinText", &CoinUpgradePanel::CoinText)
        .Add("CoinUpgradeItemRoot", &CoinUpgradePanel::CoinUpgradeItemRoot)
        .Add("CoinUpgradeItemTemplate", &CoinUpgradePanel::CoinUpgradeItemTemplate)
        .Add("AffordableColor", &CoinUpgradePanel::AffordableColor)
        .Add("UnaffordableColor", &CoinUpgradePanel::UnaffordableColor);
}

namespace {

// Gives null when the child or its Text is missing, so callers can skip a column that the template
// does not have.
Text* ColumnOf(GameObject& button, const char* name) {
    GameObject* column = button.FindChild(name);
    return column ? column->GetComponent<Text>() : nullptr;
}

}  // namespace

std::string CoinUpgradePanel::ItemText(const CoinUpgradeItem& item) {
    return item.Description() + fmt::format(" {} 金币", item.Price());
}

std::string CoinUpgradePanel::NameText(const CoinUpgradeItem& item) {
    const std::string& d = item.Description();
    // Only a suffix made of " Lv" and digits up to the very end is cut: "Attack Lv12" gives
    // "Attack", while "Attack Lv" and "Attack Lv2 x" stay whole.
    std::size_t at = d.rfind(" Lv");
    if (at == std::string::npos || at + 3 == d.size()) return d;
    for (std::size_t i = at + 3; i < d.size(); ++i)
        if (d[i] < '0' || d[i] > '9') return d;
    return d.substr(0, at);
}

std::string CoinUpgradePanel::EffectText(const CoinUpgradeItem& item) {
    const CoinUpgradeItem::Effect& effect = item.GetEffect();
    if (effect.Stat.empty()) return {};
    // An amount of 0.1 becomes "+10%". Rounding, rather than truncating, keeps a product that
    // lands just under a whole number from losing a percent.
    if (effect.Percent) return fmt::format("+{}% {}", std::lround(effect.Amount * 100), effect.Stat);
    // Whole amounts without a decimal point; "{:g}" would print 1e+06 for a million.
    if (effect.Amount == std::round(effect.Amount)) return fmt::format("+{} {}", std::lround(effect.Amount), effect.Stat);
    return fmt::format("+{:.2f} {}", effect.Amount, effect.Stat);
}

std::string CoinUpgradePanel::LevelText(const CoinUpgradeItem& item,
                                        const std::vector<std::shared_ptr<CoinUpgradeItem>>& all) {
    // The steps of a ladder share their name and stand in the catalogue in order.
    const std::string name = NameText(item);
    // The item is recognised by its address, since all steps of a ladder share a name. Counting
    // goes on past it to learn whether there is a ladder at all: for "A Lv1", "B", "A Lv2" the
    // third item gives "Lv2", and "B" gives an empty text because its count ends at 1. The number
    // shown is the position, not the digits in the description.
    int step = 0, steps = 0;
    for (const auto& other : all) {
        if (NameText(*other) != name) continue;
        ++steps;
        if (other.get() == &item) step = steps;
    }
    return steps > 1 ? fmt::format("Lv{}", step) : std::string();
}

void CoinUpgradePanel::OnSetup() {
    CoinUpgradeItemTemplate->Object().SetActive(false);
    Global::Coin
        .RegisterWithInitValue([this](int coin) {
            if (Text* text = CoinText.Get()) text->SetText(fmt::format("金币:{}", coin));
        })
        .BindTo(Object());
    // LevelText receives the full list, bought items included, so a ladder's second step is still
    // "Lv2" when its first has no button any more.
    if (auto* system = GetSystem<CoinUpgradeSystem>())
        for (const auto& item : system->Items())
            if (!item->UpgradeFinish) AddItemButton(item, LevelText(*item, system->Items()));
    BtnClose->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            Hide();
        })
        .BindTo(Object());
}

void CoinUpgradePanel::AddItemButton(const std::shared_ptr<CoinUpgradeItem>& item, const std::string& level) {
    GameObject* copy = GetWorld().Instantiate(CoinUpgradeItemTemplate->Object(), &CoinUpgradeItemRoot->Object());
    ObjectHandle handle = copy->Handle();
    if (Text* label = copy->GetComponentInChildren<Text>(true)) label->SetText(ItemText(*item));
    if (Text* name = ColumnOf(*copy, NameColumn)) name->SetText(NameText(*item));
    if (Text* levelColumn = ColumnOf(*copy, LevelColumn)) levelColumn->SetText(level);
    if (Text* effect = ColumnOf(*copy, EffectColumn)) effect->SetText(EffectText(*item));
    if (Text* price = ColumnOf(*copy, PriceColumn)) price->SetText(fmt::format("{}", item->Price()));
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
    // The subscription answers later changes; this call settles whether the clone is on screen to
    // begin with.
    showWhenOffered();
    Global::Coin
        .RegisterWithInitValue([this, item, handle](int coin) {
            GameObject* c = handle.Get();
            if (!c) return;
            // A balance equal to the price is enough.
            bool affordable = coin >= item->Price();
            c->GetComponent<Button>()->SetInteractable(affordable);
            if (Text* price = ColumnOf(*c, PriceColumn)) price->SetColor(affordable ? AffordableColor : UnaffordableColor);
        })
        .BindTo(*copy);
}

}  // namespace Brackenholt
