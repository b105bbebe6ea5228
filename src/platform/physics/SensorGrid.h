#pragma once
// Private to the engine layer: part of the physics backend.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/physics/SensorGrid.h is private to the engine layer (src/platform)"
#endif
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_polygon_shape.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace Brackenholt {

struct ColliderRecord;

/// Static trigger shapes kept out of Box2D in a uniform grid: Box2D visits every body on
/// every step, while lying pickups only matter where something moves. Moving shapes ask
/// which sensors they overlap; a sensor that lies still costs nothing per step.
class SensorGrid {
public:
    using Id = std::uint32_t;

    /// `shape` is a circle or a polygon; it is copied.
    Id Add(ColliderRecord* owner, const b2Shape& shape, const b2Transform& xf, int layer);
    void Remove(Id id);
    void Update(Id id, const b2Shape& shape, const b2Transform& xf);
    void SetLayer(Id id, int layer);
    /// A sensor switched off is never reported as overlapping.
    void SetOn(Id id, bool on);

    ColliderRecord* Owner(Id id) const { return mSensors[id].Owner; }
    std::size_t Count() const { return mCount; }
    /// Bit set of the layers that hold at least one sensor.
    std::uint32_t Layers() const { return mLayers; }
    float CellSize() const { return mCellSize; }

    /// Appends the sensors that are on, sit on a layer in `mask` and overlap `shape` (child
    /// `child`) at `xf`, each once, in no particular order.
    void Overlapping(const b2Shape& shape, int child, const b2Transform& xf, std::uint32_t mask, std::vector<Id>& out);

private:
    struct CellRange {
        std::int32_t X0 = 0, Y0 = 0, X1 = -1, Y1 = -1;
        bool operator==(const CellRange&) const = default;
    };
    struct Sensor {
        ColliderRecord* Owner = nullptr;  // null while the slot is free
        b2CircleShape Circle;
        b2PolygonShape Polygon;
        bool IsPolygon = false;
        b2Transform Xf;
        b2AABB Box;
        CellRange Cells;
        bool Oversize = false;  // too big or too far out for cells: checked by every query
        bool On = true;
        int Layer = 0;
        float Extent = 0;  // the larger half size of its box, for choosing the cell size
        std::uint32_t Stamp = 0;
        const b2Shape& Shape() const {
            if (IsPolygon) return Polygon;
            return Circle;
        }
    };

    void SetShape(Sensor& s, const b2Shape& shape, const b2Transform& xf);
    void Insert(Id id);
    void Unlink(Id id);
    bool RangeOf(const b2AABB& box, CellRange& out) const;
    void CountLayer(int layer, int delta);
    void MaybeResize();
    static std::uint64_t Key(std::int32_t x, std::int32_t y);

    std::vector<Sensor> mSensors;
    std::vector<Id> mFree;
    std::unordered_map<std::uint64_t, std::vector<Id>> mCells;
    std::vector<Id> mOversize;
    std::size_t mCount = 0;
    std::size_t mCountAtResize = 0;
    double mExtentSum = 0;
    float mCellSize = 0;  // chosen from the first sensor, then from the typical one
    std::uint32_t mStamp = 0;
    std::uint32_t mLayers = 0;
    int mLayerCounts[32] = {};
};

}  // namespace Brackenholt
