#pragma once
// Private to the engine layer: the physics backend's Box2D contact listener.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/physics/ContactQueue.h is private to the engine layer (src/platform)"
#endif
#include <box2d/box2d.h>

#include <cstddef>
#include <functional>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/physics/PhysicsRecords.h"

namespace Brackenholt {

/// Box2D is locked during its step: contacts are only recorded here.
class ContactQueue final : public b2ContactListener {
public:
    std::vector<QueuedContact> Queue;

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    /// A record that gains or loses fixtures must not leave stale pair counts behind.
    void Forget(const ColliderRecord* r);

private:
    using PairKey = std::pair<const ColliderRecord*, const ColliderRecord*>;
    struct PairHash {
        std::size_t operator()(const PairKey& k) const {
            return std::hash<const void*>()(k.first) * 31u ^ std::hash<const void*>()(k.second);
        }
    };
    static PairKey Key(const ColliderRecord* a, const ColliderRecord* b) {
        return a < b ? PairKey{a, b} : PairKey{b, a};
    }
    static void Measure(b2Contact& contact, QueuedContact& q);

    std::unordered_map<PairKey, int, PairHash> mPairTouches;
};

}  // namespace Brackenholt
