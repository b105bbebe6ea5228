#pragma once
#include "platform/core/Fields.h"
#include "platform/core/GameComponent.h"

namespace Brackenholt {

class Tilemap;

/// Makes one authored tilemap look endless: a 3 x 3 block of copies whose middle is moved,
/// once every 60 frames, to the tile area the hero stands in.
class RepeatTileController : public GameComponent {
public:
    static constexpr int ReplaceEveryFrames = 60;

    /// Tile area of the hero (its cell divided by the tilemap's size, rounded down).
    int AreaX = 0;
    int AreaY = 0;
    /// The authored ground: the middle of the block. It must not sit on this object, whose
    /// children the copies are.
    Ref<Brackenholt::Tilemap> Tilemap;

    static void DeclareFields(FieldList<RepeatTileController>& f);

    void Start() override;
    void Update() override;

private:
    void PlaceBlock();

    Ref<Brackenholt::Tilemap> mUp, mDown, mLeft, mRight, mUpLeft, mUpRight, mDownLeft, mDownRight;
    Ref<Brackenholt::Tilemap> mCenter;
};

}  // namespace Brackenholt
