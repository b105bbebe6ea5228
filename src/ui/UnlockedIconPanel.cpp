/*
 * Keeps the strip of taken upgrades in step with the progression system. Setup hides the template,
 * then listens to each item's level and to the five paired-form flags. The first level above 0
 * adds an icon and files it under the item's key; a flag that turns on finds the icon through that
 * key and swaps its sprite.
 */
#include "ui/UnlockedIconPanel.h"

#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/SpriteAtlas.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/Global.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(UnlockedIconPanel);

void UnlockedIconPanel::DeclareFields(FieldList<UnlockedIconPanel>& f) {
    f.Add("UnlockedIconTemplate", &UnlockedIconPanel::UnlockedIconTemplate)
        .Add("UnlockedIconRoot", &UnlockedIconPanel::UnlockedIconRoot);
}

UnlockedIconPanel::UnlockedIconPanel() : mResLoader(std::make_unique<AssetLoader>()) {}

void UnlockedIconPanel::OnSetup() {
    UnlockedIconTemplate->Object().SetActive(false);
    mAtlas = mResLoader->LoadSpriteAtlas("Icon");
    if (auto* system = GetSystem<ExpUpgradeSystem>())
        for (const auto& item : system->Items()) {
            // Weak: the item's own listener list holds this closure.
            std::weak_ptr<ExpUpgradeItem> weak = item;
            item->CurrentLevel
                .RegisterWithInitValue([this, weak](int level) {
                    auto owned = weak.lock();
                    // mUnlockedKeys holds an item back after its first icon, so going from level 1
                    // to 2 adds none.
                    if (owned && level > 0 && !mUnlockedKeys.count(owned->Key())) AddIcon(owned);
                })
                .BindTo(Object());
        }
    // The strings must equal the items' keys, since ShowPaired looks them up in mUnlockedKeys.
    const std::pair<ObservableValue<bool>*, const char*> flags[] = {
        {&Global::SuperKnife, "simple_knife"},     {&Global::SuperRotateSword, "rotate_sword"},
        {&Global::SuperBasketBall, "basket_ball"}, {&Global::SuperBomb, "simple_bomb"},
        {&Global::SuperSword, "simple_sword"},
    };
    // k is a copy of the key, because the listener outlives the loop's references into this array.
    for (const auto& [flag, key] : flags)
        flag->Register([this, k = std::string(key)](bool on) {
                if (on) ShowPaired(k);
            })
            .BindTo(Object());
}

void UnlockedIconPanel::OnBeforeDestroy() {
    mAtlas.reset();
    mResLoader.reset();
}

void UnlockedIconPanel::AddIcon(const std::shared_ptr<ExpUpgradeItem>& item) {
    GameObject* copy = GetWorld().Instantiate(UnlockedIconTemplate->Object(), &UnlockedIconRoot->Object());
    auto* image = copy->GetComponent<UiImage>();
    image->SetSprite(mAtlas ? mAtlas->GetSprite(item->IconName()) : nullptr);
    mUnlockedKeys[item->Key()] = {item, Ref<UiImage>(image)};
    copy->SetActive(true);
}

void UnlockedIconPanel::ShowPaired(const std::string& key) {
    auto it = mUnlockedKeys.find(key);
    // A paired form whose weapon has no icon yet changes nothing.
    if (it == mUnlockedKeys.end()) return;
    if (UiImage* image = it->second.second.Get())
        image->SetSprite(mAtlas ? mAtlas->GetSprite(it->second.first->PairedIconName()) : nullptr);
}

}  // namespace Brackenholt
