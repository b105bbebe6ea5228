/*
 * Shows short-lived numbers by copying a template object for each call. The static Play forwards
 * to the current controller and does nothing when there is none. Show fills in the copy's text,
 * then runs a sequence of rise, hold and fade that ends by destroying the copy.
 */
#include "effects/FloatingTextController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(FloatingTextController);

FloatingTextController* FloatingTextController::mDefault = nullptr;

void FloatingTextController::DeclareFields(FieldList<FloatingTextController>& f) {
    f.Add("FloatingText", &FloatingTextController::FloatingText)
        .Add("CriticalFontSize", &FloatingTextController::CriticalFontSize).Within(1, 1000);
}

void FloatingTextController::OnCreate() {
    mDefault = this;
    // Gives up the default as soon as destruction is requested; OnDestroy repeats it harmlessly.
    Object().OnDestroyCalled([this] { ClearDefault(); });
}

void FloatingTextController::OnDestroy() { ClearDefault(); }

void FloatingTextController::ClearDefault() {
    // A newer controller may have taken the place already, and its pointer must survive this one's
    // end.
    if (mDefault == this) mDefault = nullptr;
}

void FloatingTextController::Start() {
    if (RectTransform* floatingText = FloatingText.Get()) floatingText->Object().SetActive(false);
}

void FloatingTextController::Play(Vec2 position, const std::string& text, bool critical) {
    if (mDefault) mDefault->Show(position, text, critical);
}

void FloatingTextController::Show(Vec2 position, const std::string& text, bool critical) {
    RectTransform* floatingText = FloatingText.Get();
    if (!floatingText) return;
    GameObject* copy = GetWorld().Instantiate(floatingText->Object(), &Object());
    copy->SetPosition(Vec3{position.x, position.y, copy->Position().z});
    GameObject* textObject = copy->FindChild("Text");
    Text* label = textObject ? textObject->GetComponent<Text>() : nullptr;
    // A copy without a "Text" child holding a label cannot show anything, so it is removed at
    // once.
    if (!label) {
        copy->Destroy();
        return;
    }
    label->SetText(text);
    if (critical) {
        label->SetColor(Color::Red());
        // Zero or less keeps the template's font size.
        if (CriticalFontSize > 0) label->FontSize = CriticalFontSize;
    }

    // The steps outlive this call, so they hold a handle and look the copy up again. The rise step
    // checks it before touching the text object, which is the copy's child.
    ObjectHandle number = copy->Handle();
    std::vector<ActionPtr> steps;
    steps.push_back(Actions::Lerp(0, 0.5f, RiseSeconds, [number, position, textObject](float p) {
        GameObject* o = number.Get();
        if (!o) return;
        Vec3 at = o->Position();
        o->SetPosition(Vec3{at.x, position.y + p * 0.25f, at.z});
        // Pops to full size early, at p = 0.125, while the rise goes on to p = 0.5, a height of
        // 0.125 above the start.
        float scale = std::clamp(p * 8, 0.0f, 1.0f);
        textObject->SetLocalScale(Vec3{scale, scale, textObject->LocalScale().z});
    }));
    steps.push_back(Actions::Delay(HoldSeconds));
    steps.push_back(Actions::Lerp(
        1, 0, FadeSeconds,
        [label](float p) {
            Color c = label->GetColor();
            c.a = p;
            label->SetColor(c);
        },
        // The emptied copy is of no further use, so it goes with its text.
        [number] {
            if (GameObject* o = number.Get()) o->Destroy();
        }));
    GetEngine().Scheduler().Start(Actions::Sequence(std::move(steps)), *textObject);
    // Start switched the template off, so the copy is switched on here, once its text and steps
    // are ready.
    copy->SetActive(true);
}

}  // namespace Brackenholt
