#pragma once
#include "platform/core/Fields.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Brackenholt {

/// A UI picture: a sprite (or a flat colour when none) drawn whole, 9-sliced by the
/// sprite's border, or filled horizontally from the left by FillAmount (bars).
class UiImage final : public Graphic {
public:
    enum DrawType { Simple = 0, Sliced = 1, Filled = 2 };

    AssetRef<Sprite> SpriteAsset;
    int Type = Simple;
    float FillAmount = 1;
    bool PreserveAspect = false;
    /// For sliced images: canvas units per sprite pixel of the border.
    float BorderScale = 4;

    template <class C>
    static void DeclareFields(FieldList<C>& f) {
        Graphic::DeclareFields(f);
        f.Add("Sprite", &UiImage::SpriteAsset)
            .Add("Type", &UiImage::Type)
            .Add("FillAmount", &UiImage::FillAmount).Within(0, 1)
            .Add("PreserveAspect", &UiImage::PreserveAspect)
            .Add("BorderScale", &UiImage::BorderScale);
    }

    const AssetRef<Sprite>& GetSprite() const { return SpriteAsset; }
    void SetSprite(AssetRef<Sprite> sprite) { SpriteAsset = std::move(sprite); }
    void SetFillAmount(float amount) { FillAmount = Clamp01(amount); }
};

}  // namespace Brackenholt
