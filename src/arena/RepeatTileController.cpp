/*
 * Keeps ground under the hero by moving nine tilemaps in whole-area steps. Start clones the
 * authored map eight times and uses the original as the middle; Update periodically works out the
 * area of the hero's cell, and PlaceBlock arranges all nine maps around it. AreaX and AreaY carry
 * the result between the two and start at 0, so the first placement is around the origin.
 */
#include "arena/RepeatTileController.h"

#include "arena/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/RegisterComponent.h"
#include "platform/render/Tilemap.h"

namespace Brackenholt {

BH_REGISTER_COMPONENT(RepeatTileController);

namespace {

// Rounded down, not toward zero: truncating would keep the block on area 0 for a hero up to
// a whole area left of it, and the view past the block's edge would show no ground.
int AreaOf(int cell, int size) {
    // With size 10, cell 13 gives area 1. Cell -3 gives 0 with a remainder and becomes -1, while
    // cell -10 divides evenly and stays at -1.
    int area = cell / size;
    return (cell % size != 0 && cell < 0) ? area - 1 : area;
}

}  // namespace

void RepeatTileController::DeclareFields(FieldList<RepeatTileController>& f) {
    f.Add("Tilemap", &RepeatTileController::Tilemap);
}

void RepeatTileController::Start() {
    Brackenholt::Tilemap* ground = Tilemap.Get();
    if (!ground) return;
    for (Ref<Brackenholt::Tilemap>* copy :
         {&mUp, &mDown, &mLeft, &mRight, &mUpLeft, &mUpRight, &mDownLeft, &mDownRight}) {
        GameObject* object = GetWorld().Instantiate(ground->Object(), &Object());
        *copy = Ref<Brackenholt::Tilemap>(object->GetComponent<Brackenholt::Tilemap>());
    }
    mCenter = Tilemap;
    PlaceBlock();
}

void RepeatTileController::Update() {
    // Without a hero the block stays where it was last placed.
    if (!Player::Default || GetEngine().GetTime().FrameCount() % ReplaceEveryFrames != 0) return;
    Brackenholt::Tilemap* ground = Tilemap.Get();
    if (!ground) return;
    Cell size = ground->Size();
    // A tilemap without extent would make AreaOf divide by zero.
    if (size.x == 0 || size.y == 0) return;
    Cell c = Brackenholt::Tilemap::WorldToCell(Player::Default->Object().Position());
    AreaX = AreaOf(c.x, size.x);
    AreaY = AreaOf(c.y, size.y);
    PlaceBlock();
}

void RepeatTileController::PlaceBlock() {
    Brackenholt::Tilemap* ground = Tilemap.Get();
    if (!ground) return;
    Cell size = ground->Size();
    struct Placement {
        Ref<Brackenholt::Tilemap>* Map;
        int Dx, Dy;
    };
    const Placement placements[] = {
        {&mUp, 0, 1},      {&mDown, 0, -1},      {&mLeft, -1, 0},      {&mRight, 1, 0},  {&mUpLeft, -1, 1},
        {&mUpRight, 1, 1}, {&mDownLeft, -1, -1}, {&mDownRight, 1, -1}, {&mCenter, 0, 0},
    };
    for (const Placement& p : placements) {
        // One cell counts as one world unit, so neighbours meet without a gap: with AreaX 2 and a
        // width of 20, mLeft goes to x = 20, mCenter to 40 and mRight to 60.
        if (Brackenholt::Tilemap* map = p.Map->Get())
            map->Object().SetPosition(
                Vec3{static_cast<float>((AreaX + p.Dx) * size.x), static_cast<float>((AreaY + p.Dy) * size.y), 0});
    }
}

}  // namespace Brackenholt
