/*
 * Lets two fixtures collide when both have a nonzero mask and the layer table says their layers
 * meet.
 */
#include "platform/physics/LayerFilter.h"

#include "platform/core/LayerTable.h"

namespace Brackenholt {

bool LayerFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    const b2Filter& fa = a->GetFilterData();
    const b2Filter& fb = b->GetFilterData();
    if (fa.maskBits == 0 || fb.maskBits == 0) return false;
    return mLayers.Meets(fa.categoryBits, fb.categoryBits);
}

}  // namespace Brackenholt
