/*
 * Plays a timed death effect: Start prepares the material and starts one Lerp, whose value drives
 * both fade and size through Step, and Finish then destroys the object.
 */
#include "effects/Dissolve.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/SpriteRenderer.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(Dissolve);

// The namespace is spelled out because plain Material names the field inside this class.
const int Dissolve::Color = Brackenholt::Material::PropertyToId("_Color");
const int Dissolve::Fade = Brackenholt::Material::PropertyToId("_Fade");

void Dissolve::DeclareFields(FieldList<Dissolve>& f) {
    f.Add("Material", &Dissolve::Material).Add("DissolveColor", &Dissolve::DissolveColor);
}

void Dissolve::Start() {
    mBaseScale = Object().LocalScale();
    if (Material) {
        // Fading a copy leaves the shared asset, and other sprites using it, untouched. Without a
        // material the object still swells and is removed.
        mMaterial = std::make_shared<Brackenholt::Material>(*Material);
        if (auto* renderer = Object().GetComponent<SpriteRenderer>()) renderer->Material = mMaterial;
        mMaterial->SetColor(Color, DissolveColor);
    }
    GetEngine().Scheduler().Start(Actions::Lerp(
                                      1, 0, Seconds, [this](float v) { Step(v); }, [this] { Finish(); }),
                                  Object());
}

void Dissolve::Step(float v) {
    if (mMaterial) mMaterial->SetFloat(Fade, v);
    // Grows from its source's size, not from 1: an elite of scale 1.5 must not shrink as it dies.
    float grow = (1 - v) * 0.5f + 1;
    // For a base scale of 1.5, v = 0.5 gives 1.875 and v = 0 gives 2.25.
    Object().SetLocalScale(Vec3{mBaseScale.x * grow, mBaseScale.y * grow, mBaseScale.z * grow});
}

void Dissolve::Finish() {
    if (auto* renderer = Object().GetComponent<SpriteRenderer>()) renderer->Material = nullptr;
    mMaterial.reset();
    Object().Destroy();
}

}  // namespace Brackenholt
