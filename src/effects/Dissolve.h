#pragma once
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

namespace Brackenholt {

/// Runs the death effect on its object: with a private copy of the dissolve material it
/// fades the sprite out over half a second while swelling it by half, then removes itself.
class Dissolve : public Component {
public:
    static constexpr float Seconds = 0.5f;

    /// The dissolve material; its "_Color" tints the dissolving edge, "_Fade" 1 is whole.
    AssetRef<Brackenholt::Material> Material;
    /// Ids of the shader parameters "_Color" and "_Fade".
    static const int Color;
    static const int Fade;
    Brackenholt::Color DissolveColor = Brackenholt::Color::White();

    static void DeclareFields(FieldList<Dissolve>& f);

    /// The private material copy while the effect runs.
    const Brackenholt::Material* MaterialCopy() const { return mMaterial.get(); }

    void Start() override;

private:
    void Step(float v);
    void Finish();

    std::shared_ptr<Brackenholt::Material> mMaterial;
    Vec3 mBaseScale{1, 1, 1};
};

}  // namespace Brackenholt
