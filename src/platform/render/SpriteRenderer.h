#pragma once
#include <cstdint>

#include "platform/core/Fields.h"
#include "platform/core/Handle.h"
#include "platform/render/Material.h"
#include "platform/render/RendererComponent.h"
#include "platform/render/Sprite.h"

namespace Brackenholt {

class Rigidbody2D;

/// Draws one sprite at its object's pose in the world, tinted, flipped about its pivot, by
/// sorting order. A material copy of its own (e.g. the dissolve) may replace the plain one.
class SpriteRenderer final : public RendererComponent {
public:
    AssetRef<Brackenholt::Sprite> Sprite;
    Brackenholt::Color Color = Brackenholt::Color::White();
    bool FlipX = false;
    bool FlipY = false;
    /// Null draws the sprite as it is. Assign a copy to change parameters per object:
    /// `auto m = std::make_shared<Material>(*asset); renderer->Material = m; m->SetFloat(...)`.
    AssetRef<Brackenholt::Material> Material;

    static void DeclareFields(FieldList<SpriteRenderer>& f);

    /// The quad's world corners at a pose: bottom-left, bottom-right, top-right, top-left of
    /// the unflipped sprite. False when there is no sprite.
    bool WorldCorners(Vec2 position, float rotationDegrees, Vec2 scale, Vec2 out[4]) const;
    /// The corners at the object's transform; kept until the transform, sprite or flips change
    /// (the visibility test and the drawing share them). Null when there is no sprite.
    const Vec2* TransformCorners() const;
    bool WorldBounds(Rect& out) const override;
    /// The pose it is drawn at: the transform, or, when its object or an ancestor has a
    /// dynamic body, that body's pose `alpha` of the way between its last two physics states.
    void DrawnPose(float alpha, Vec2& position, float& rotationDegrees) const;
    /// Whether it is drawn away from its transform (it rides a dynamic body).
    bool Interpolated() const;

    void Start() override;

private:
    Ref<Rigidbody2D> mBody;
    struct CornerCache {
        std::uint32_t Version = 0;
        const Brackenholt::Sprite* SpritePtr = nullptr;
        bool FlipX = false, FlipY = false, Valid = false;
        Vec2 Corners[4];
    };
    mutable CornerCache mCache;
};

}  // namespace Brackenholt
