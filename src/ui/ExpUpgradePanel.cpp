/*
 * Offers experience upgrades as buttons while holding the game paused. OnSetup clones a button per
 * item, and the item's Visible value then shows the clone through ShowOffer or hides it.
 * Activation claims the pause and starts a slide; a click goes through Choose, which upgrades and
 * hides; deactivation releases the pause and puts the root back at rest. ShowPairHint and OnHidden
 * share two flags that decide whether the one-time pair caption still has to be shown.
 */
#include "ui/ExpUpgradePanel.h"

#include "audio/GameAudio.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiImage.h"
#include "progression/ExpUpgradeSystem.h"
#include "state/SaveSystem.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(ExpUpgradePanel);

namespace {

UiImage* IconOf(const GameObject& object) {
    GameObject* icon = object.FindChild("Icon");
    return icon ? icon->GetComponent<UiImage>() : nullptr;
}

}  // namespace

void ExpUpgradePanel::DeclareFields(FieldList<ExpUpgradePanel>& f) {
    f.Add("BtnExpUpgradeItemTemplate", &ExpUpgradePanel::BtnExpUpgradeItemTemplate)
        .Add("UpgradeRoot", &ExpUpgradePanel::UpgradeRoot);
}

void ExpUpgradePanel::OnSetup() {
    mResLoader = std::make_unique<AssetLoader>();
    mAtlas = mResLoader->LoadSpriteAtlas("icon");
    BtnExpUpgradeItemTemplate->Object().SetActive(false);
    // Read before the buttons are made, because registering on Visible can already run ShowOffer,
    // which consults this flag.
    if (auto* save = GetSystem<SaveSystem>()) mPairHintSeen = save->LoadBool(PairHintSeenKey, false);
    if (auto* system = GetSystem<ExpUpgradeSystem>())
        for (const auto& item : system->Items()) AddItemButton(item);
}

void ExpUpgradePanel::OnActivated() {
    mPause = GetEngine().GetTime().ClaimPause("ExpUpgradePanel");
    StartSlide();
}

void ExpUpgradePanel::OnDeactivated() {
    mPause.Release();
    mSlideStart = -1;
    mSlide = ScopedSubscription();
    // A panel closed in mid-slide returns to its resting place. Before the first slide
    // mRestPosition has not been measured, hence the mRestKnown check.
    if (RectTransform* rect = UpgradeRoot ? UpgradeRoot->Object().GetComponent<RectTransform>() : nullptr)
        if (mRestKnown) rect->AnchoredPosition = mRestPosition;
}

void ExpUpgradePanel::StartSlide() {
    RectTransform* rect = UpgradeRoot ? UpgradeRoot->Object().GetComponent<RectTransform>() : nullptr;
    if (!rect) return;
    // Measured once, before StepSlide first shifts the root, so that all later offsets start from
    // the same point.
    if (!mRestKnown) mRestPosition = rect->AnchoredPosition;
    mRestKnown = true;
    // Unscaled time is used because the panel holds a pause while it slides.
    mSlideStart = GetEngine().GetTime().UnscaledTime();
    mSlide = GetEngine().Scheduler().OnUpdate().Subscribe([this] { StepSlide(); });
    // The first step runs at once, so the root is already displaced before the scheduler's next
    // update.
    StepSlide();
}

void ExpUpgradePanel::StepSlide() {
    RectTransform* rect = UpgradeRoot ? UpgradeRoot->Object().GetComponent<RectTransform>() : nullptr;
    if (!rect || mSlideStart < 0) return;
    float t = Clamp01(static_cast<float>((GetEngine().GetTime().UnscaledTime() - mSlideStart) / SlideSeconds));
    // The share of the distance still to go, which makes the slide start fast and settle slowly: t
    // = 0 gives 1, t = 0.5 gives 0.125 and t = 1 gives 0.
    float left = (1 - t) * (1 - t) * (1 - t);
    rect->AnchoredPosition = mRestPosition - Vec2{0, SlideDistance * left};
    // A negative start marks the slide as finished; further updates return at the check above
    // until deactivation drops the subscription.
    if (t >= 1) mSlideStart = -1;
}

void ExpUpgradePanel::OnBeforeDestroy() {
    mAtlas.reset();
    mResLoader.reset();
}

void ExpUpgradePanel::AddItemButton(const std::shared_ptr<ExpUpgradeItem>& item) {
    GameObject* copy = GetWorld().Instantiate(BtnExpUpgradeItemTemplate->Object(), &UpgradeRoot->Object());
    ObjectHandle handle = copy->Handle();
    if (UiImage* icon = IconOf(*copy)) icon->SetSprite(mAtlas ? mAtlas->GetSprite(item->IconName()) : nullptr);
    copy->GetComponent<Button>()->OnClick().Subscribe([this, item] { Choose(*item); }).BindTo(*copy);
    // The item owns both values, so these closures cannot outlive it; holding the item
    // itself in them would keep it alive through its own listener list.
    ExpUpgradeItem* raw = item.get();
    raw->Visible
        .RegisterWithInitValue([this, raw, handle](bool visible) {
            GameObject* c = handle.Get();
            if (!c) return;
            if (visible) ShowOffer(*raw, *c);
            else c->SetActive(false);
        })
        .BindTo(*copy);
    raw->CurrentLevel
        .RegisterWithInitValue([raw, handle](int) {
            if (GameObject* c = handle.Get())
                if (Text* text = c->GetComponentInChildren<Text>(true)) text->SetText(raw->Description());
        })
        .BindTo(Object());
}

void ExpUpgradePanel::ShowOffer(ExpUpgradeItem& item, GameObject& copy) {
    if (Text* text = copy.GetComponentInChildren<Text>(true)) text->SetText(item.Description());
    copy.SetActive(true);
    GameObject* hint = copy.FindChild("PairedUpgradeName");
    if (!hint) return;
    const ExpUpgradeItem* partner = nullptr;
    if (auto* system = GetSystem<ExpUpgradeSystem>()) {
        auto pair = system->Pairs.find(item.Key());
        if (pair != system->Pairs.end()) partner = system->Find(pair->second);
    }
    // The hint marks an upgrade not yet taken whose partner is owned: partner at level 2 and item
    // at 0 shows it, item at 1 does not. The partner stays null when the item has no entry in
    // Pairs or Find yields nothing.
    bool showHint = partner && partner->CurrentLevel.Value() >= 1 && item.CurrentLevel.Value() == 0;
    if (showHint)
        if (UiImage* icon = IconOf(*hint)) icon->SetSprite(mAtlas ? mAtlas->GetSprite(partner->IconName()) : nullptr);
    hint->SetActive(showHint);
    ShowPairHint(copy, showHint);
}

void ExpUpgradePanel::ShowPairHint(GameObject& copy, bool pairMarked) {
    GameObject* caption = copy.FindChild("PairHint");
    if (!caption) return;
    bool show = pairMarked && !mPairHintSeen;
    caption->SetActive(show);
    // Accumulates over all the buttons offered, so that a later one without a caption does not
    // erase that an earlier one showed it.
    mPairHintOnScreen = mPairHintOnScreen || show;
}

// Seen once it has been up for a whole choice; stored then, so a crash mid-choice shows it again.
void ExpUpgradePanel::OnHidden() {
    if (mPairHintOnScreen && !mPairHintSeen) {
        mPairHintSeen = true;
        if (auto* save = GetSystem<SaveSystem>()) save->SaveBool(PairHintSeenKey, true);
        // Captions already up are switched off here, since a clone whose Visible value does not
        // change would not pass through ShowPairHint again.
        for (GameObject* copy : UpgradeRoot->Object().Children())
            if (GameObject* caption = copy->FindChild("PairHint")) caption->SetActive(false);
    }
    mPairHintOnScreen = false;
    // Triggered last, so listeners find the hint flags already settled.
    Hidden.Trigger();
}

// The upgrade is applied before hiding, so it is in place by the time Hidden fires and the pause
// is released.
void ExpUpgradePanel::Choose(ExpUpgradeItem& item) {
    item.Upgrade();
    Hide();
    PlaySfx("AbilityLevelUp");
}

}  // namespace Brackenholt
