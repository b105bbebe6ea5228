#pragma once
// Private to the engine layer: the physics backend's Box2D contact filter.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/physics/LayerFilter.h is private to the engine layer (src/platform)"
#endif
#include <box2d/box2d.h>

namespace Brackenholt {

class LayerTable;

/// Layers decide which fixtures meet: the category holds the layer's index and a mask of 0
/// marks a switched-off collider (Box2D's filter has only 16 bits, the layer table 32).
class LayerFilter final : public b2ContactFilter {
public:
    explicit LayerFilter(const LayerTable& layers) : mLayers(layers) {}
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    const LayerTable& mLayers;
};

}  // namespace Brackenholt
