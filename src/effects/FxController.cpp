/*
 * Leaves an independent effect object where a sprite stands, so the effect does not need the
 * sprite's own object to live on. Play forwards to the registered controller; Show copies the
 * template, gives it the sprite's place and frame and switches it on, after which the copy's
 * Dissolve runs and removes it.
 */
#include "effects/FxController.h"

#include "effects/Dissolve.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/SpriteRenderer.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(FxController);

FxController* FxController::mDefault = nullptr;

void FxController::DeclareFields(FieldList<FxController>& f) { f.Add("EnemyDieFx", &FxController::EnemyDieFx); }

void FxController::OnCreate() {
    mDefault = this;
    Object().OnDestroyCalled([this] { ClearDefault(); });
}

void FxController::OnDestroy() { ClearDefault(); }

void FxController::ClearDefault() {
    // Leaves a controller that registered later in place.
    if (mDefault == this) mDefault = nullptr;
}

void FxController::Play(const SpriteRenderer& sprite, Color dissolveColor) {
    if (mDefault) mDefault->Show(sprite, dissolveColor);
}

void FxController::Show(const SpriteRenderer& sprite, Color dissolveColor) {
    SpriteRenderer* effectTemplate = EnemyDieFx.Get();
    if (!effectTemplate) return;
    GameObject* copy = GetWorld().Instantiate(effectTemplate->Object());
    copy->SetPosition(sprite.Object().Position());
    copy->SetLocalScale(sprite.Object().LossyScale());
    // Has to precede the activation, because Dissolve::Start hands the colour to its material just
    // once.
    if (auto* dissolve = copy->GetComponent<Dissolve>()) dissolve->DissolveColor = dissolveColor;
    if (auto* renderer = copy->GetComponent<SpriteRenderer>()) renderer->Sprite = sprite.Sprite;
    copy->SetActive(true);
}

}  // namespace Brackenholt
