/*
 * Plays the card animation that answers an achievement unlock. OnSetup notes where the card rests,
 * loads the icon atlas and subscribes to the static unlock signal. From then on an unlock runs
 * Announce, which fills the card, puts it at its hidden height and hands a slide-in, wait and
 * slide-out sequence to the engine's scheduler. The sequence moves the card through
 * SetCardPosition and ends in HideCard.
 */
#include "ui/AchivementController.h"

#include <vector>

#include "audio/GameAudio.h"
#include "platform/core/ActionScheduler.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/RectTransform.h"
#include "progression/AchievementSystem.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(AchivementController);

void AchivementController::DeclareFields(FieldList<AchivementController>& f) {
    f.Add("AchivementItem", &AchivementController::AchivementItem)
        .Add("Description", &AchivementController::Description)
        .Add("Title", &AchivementController::Title)
        .Add("Icon", &AchivementController::Icon);
}

AchivementController::AchivementController() : mResLoader(std::make_unique<AssetLoader>()) {}

void AchivementController::OnSetup() {
    // Read before anything moves the card, because Announce later overwrites this same
    // AnchoredPosition.y. Without a card or a RectTransform the resting height stays 0.
    if (UiImage* card = AchivementItem.Get())
        if (auto* rt = card->Object().GetComponent<RectTransform>()) mRestPosition = rt->AnchoredPosition.y;
    mAtlas = mResLoader->LoadSpriteAtlas("icon");
    // The signal is static while the closure holds this object's pointer, so the subscription is
    // bound to the object's lifetime.
    AchievementSystem::OnAchievementUnlocked.Subscribe([this](AchievementItem& item) { Announce(item); })
        .BindTo(Object());
}

void AchivementController::OnBeforeDestroy() {
    // The atlas came from the loader, so its reference is dropped first.
    mAtlas.reset();
    mResLoader.reset();
}

void AchivementController::Announce(const AchievementItem& item) {
    Title->SetText("<b>成就 " + item.Name() + " 达成!</b>");
    Description->SetText(item.Description());
    Icon->SetSprite(mAtlas ? mAtlas->GetSprite(item.IconName()) : nullptr);
    AchivementItem->Object().SetActive(true);
    SetCardPosition(HiddenPosition);
    PlaySfx("Achievement");

    // A later unlock starts a sequence of its own; whichever ends first hides the card.
    auto move = [this](float y) { SetCardPosition(y); };
    std::vector<ActionPtr> steps;
    steps.push_back(Actions::Lerp(HiddenPosition, mRestPosition, SlideSeconds, move));
    steps.push_back(Actions::Delay(RestSeconds));
    // Only the last step carries the hiding callback, so a sequence hides the card after 0.3 + 2 +
    // 0.3 = 2.6 seconds.
    steps.push_back(Actions::Lerp(mRestPosition, HiddenPosition, SlideSeconds, move, [this] { HideCard(); }));
    GetEngine().Scheduler().Start(Actions::Sequence(std::move(steps)), Object());
}

void AchivementController::SetCardPosition(float y) {
    UiImage* card = AchivementItem.Get();
    if (!card) return;
    if (auto* rt = card->Object().GetComponent<RectTransform>()) rt->AnchoredPosition.y = y;
}

void AchivementController::HideCard() {
    if (UiImage* card = AchivementItem.Get()) card->Object().SetActive(false);
}

}  // namespace Brackenholt
