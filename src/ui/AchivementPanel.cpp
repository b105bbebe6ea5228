/*
 * Builds a list of achievement entries by cloning a template object. OnSetup orders the items and
 * passes them one by one to AddEntry, which sets text and icon, lets MarkCompleted dress the
 * unlocked ones and then activates the clone. Nothing here listens for later unlocks, so an entry
 * keeps the state its achievement had when the list was built.
 */
#include "ui/AchivementPanel.h"

#include <algorithm>
#include <vector>

#include "audio/GameAudio.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/AchievementSystem.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(AchivementPanel);

void AchivementPanel::DeclareFields(FieldList<AchivementPanel>& f) {
    f.Add("AchivementItemTemplate", &AchivementPanel::AchivementItemTemplate)
        .Add("BtnClose", &AchivementPanel::BtnClose)
        .Add("AchivementItemRoot", &AchivementPanel::AchivementItemRoot)
        .Add("CompletedTextColor", &AchivementPanel::CompletedTextColor);
}

AchivementPanel::AchivementPanel() : mResLoader(std::make_unique<AssetLoader>()) {}

std::string AchivementPanel::EntryText(const AchievementItem& item) {
    return "<b>" + item.Name() + (item.Unlocked ? CompletedMark : "") + "</b>\n" + item.Description();
}

void AchivementPanel::OnSetup() {
    // The template sits in the panel only to be copied, so it is switched off and AddEntry
    // switches on the clones.
    AchivementItemTemplate->Object().SetActive(false);
    mAtlas = mResLoader->LoadSpriteAtlas("icon");
    if (auto* system = GetSystem<AchievementSystem>()) {
        std::vector<AchievementSystem::ItemPtr> items = system->Items();
        // Stable sorting keeps the system's order within both groups: locked A, unlocked B, locked
        // C, unlocked D becomes B, D, A, C. It works on a copy, so the system's own list keeps its
        // order.
        std::stable_sort(items.begin(), items.end(),
                         [](const AchievementSystem::ItemPtr& a, const AchievementSystem::ItemPtr& b) {
                             return a->Unlocked && !b->Unlocked;
                         });
        for (const auto& item : items) AddEntry(*item);
    }
    BtnClose->OnClick()
        .Subscribe([this] {
            PlaySfx("ButtonClick");
            Hide();
        })
        .BindTo(Object());
}

void AchivementPanel::AddEntry(const AchievementItem& item) {
    GameObject* entry = GetWorld().Instantiate(AchivementItemTemplate->Object(), &AchivementItemRoot->Object());
    if (Text* text = entry->GetComponentInChildren<Text>(true)) text->SetText(EntryText(item));
    if (GameObject* icon = entry->FindChild("Icon"))
        if (auto* image = icon->GetComponent<UiImage>())
            image->SetSprite(mAtlas ? mAtlas->GetSprite(item.IconName()) : nullptr);
    if (item.Unlocked) MarkCompleted(*entry);
    entry->SetActive(true);
}

void AchivementPanel::MarkCompleted(GameObject& entry) {
    // The parts are found by name, and a template that lacks one is still usable: that part is
    // skipped.
    for (const char* name : {CompletedFace, CompletedBadge})
        if (GameObject* part = entry.FindChild(name)) part->SetActive(true);
    if (Text* text = entry.GetComponentInChildren<Text>(true)) text->SetColor(CompletedTextColor);
}

void AchivementPanel::OnBeforeDestroy() {
    mAtlas.reset();
    mResLoader.reset();
}

}  // namespace Brackenholt
