/*
 * Files each sensor under every grid cell its bounding box touches, so that an overlap query need
 * not test sensors far from the moving shape. Add, Update and Remove keep the cell lists, the
 * oversize list, the layer counts and the extent sum in step. Unlink finds what Insert filed
 * through the sensor's stored Cells and Oversize, so these must match the lists between calls. Ids
 * are slots in mSensors, and Remove hands them back for reuse through mFree.
 */
#include "platform/physics/SensorGrid.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Assert.h"

namespace Brackenholt {

namespace {

// A cell holds a few typical sensors across: a query then looks at a handful of cells.
constexpr float kCellsPerExtent = 4.0f;
constexpr float kMinCellSize = 0.25f;
constexpr float kMaxCellSize = 64.0f;
// Beyond this many cells on a side a sensor is checked by every query instead.
constexpr std::int32_t kMaxCellSpan = 32;
// Cell coordinates stay well inside int32 (a far-off or broken position goes to the oversize list).
constexpr float kMaxCellCoordinate = 1.0e8f;
// The cell size is reconsidered whenever the count has doubled since the last look.
constexpr std::size_t kFirstResizeAt = 16;
constexpr float kResizeWhenOffBy = 2.0f;

// An extent of 0.5 gives cells of 2 units; 0.01 would give 0.04 and is raised to 0.25, and 20
// would give 80 and is cut to 64.
float IdealCellSize(float extent) { return std::clamp(kCellsPerExtent * extent, kMinCellSize, kMaxCellSize); }

}  // namespace

std::uint64_t SensorGrid::Key(std::int32_t x, std::int32_t y) {
    // The casts through uint32 stop a negative y from sign-extending over the half that holds x:
    // (1, -1) becomes 0x00000001FFFFFFFF.
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

SensorGrid::Id SensorGrid::Add(ColliderRecord* owner, const b2Shape& shape, const b2Transform& xf, int layer) {
    BH_ASSERT(owner != nullptr, "a grid sensor needs an owner");
    Id id;
    if (!mFree.empty()) {
        id = mFree.back();
        mFree.pop_back();
    } else {
        id = static_cast<Id>(mSensors.size());
        mSensors.emplace_back();
    }
    Sensor& s = mSensors[id];
    s.Owner = owner;
    s.On = true;
    s.Oversize = false;
    // No query runs with stamp 0, so a reused slot never looks already visited.
    s.Stamp = 0;
    s.Cells = {};
    s.Layer = std::clamp(layer, 0, 31);
    SetShape(s, shape, xf);
    // The size must be positive before Insert, since RangeOf divides by it.
    if (mCellSize <= 0) mCellSize = IdealCellSize(s.Extent);
    ++mCount;
    mExtentSum += s.Extent;
    CountLayer(s.Layer, 1);
    Insert(id);
    MaybeResize();
    return id;
}

void SensorGrid::Remove(Id id) {
    BH_ASSERT(id < mSensors.size() && mSensors[id].Owner, "grid sensor removed twice");
    Sensor& s = mSensors[id];
    Unlink(id);
    CountLayer(s.Layer, -1);
    mExtentSum -= s.Extent;
    --mCount;
    // A null owner marks the slot as free for the loops that walk all of mSensors.
    s.Owner = nullptr;
    mFree.push_back(id);
    // After a sweep the next sensors may be of another size: look again as they come.
    if (mCount == 0) {
        // With the size at 0, the next Add chooses it afresh from its own sensor.
        mCellSize = 0;
        mExtentSum = 0;
        mCountAtResize = 0;
    } else if (mCount * 4 < mCountAtResize) {
        // Lowers the mark so that regrowth triggers a new look: after one at 64, a fall to 15 sets
        // it to 15, and the next look comes at 30 rather than 128.
        mCountAtResize = mCount;
    }
}

void SensorGrid::Update(Id id, const b2Shape& shape, const b2Transform& xf) {
    Sensor& s = mSensors[id];
    // The old extent has to leave the sum before SetShape overwrites it.
    mExtentSum -= s.Extent;
    SetShape(s, shape, xf);
    mExtentSum += s.Extent;
    // The new range is kept apart from s.Cells, which Unlink still needs to find the cells the
    // sensor is filed in.
    CellRange range;
    bool fits = RangeOf(s.Box, range);
    // A sensor flying a short way mostly stays in its cells: nothing to re-file then.
    if (fits && !s.Oversize && range == s.Cells) return;
    Unlink(id);
    Insert(id);
}

void SensorGrid::SetLayer(Id id, int layer) {
    Sensor& s = mSensors[id];
    layer = std::clamp(layer, 0, 31);
    if (layer == s.Layer) return;
    CountLayer(s.Layer, -1);
    s.Layer = layer;
    CountLayer(layer, 1);
}

void SensorGrid::SetOn(Id id, bool on) { mSensors[id].On = on; }

void SensorGrid::SetShape(Sensor& s, const b2Shape& shape, const b2Transform& xf) {
    s.IsPolygon = shape.GetType() == b2Shape::e_polygon;
    if (s.IsPolygon) s.Polygon = static_cast<const b2PolygonShape&>(shape);
    else s.Circle = static_cast<const b2CircleShape&>(shape);
    s.Xf = xf;
    s.Shape().ComputeAABB(&s.Box, xf, 0);
    b2Vec2 half = s.Box.GetExtents();
    // A broken box counts as 0, because one NaN or infinity added to mExtentSum could not be
    // subtracted out again.
    s.Extent = std::isfinite(half.x) && std::isfinite(half.y) ? std::max(half.x, half.y) : 0.0f;
}

// Floor keeps negative coordinates in the right cell: with cells of 2 units, a box from -1 to 3
// covers cells -1 to 1.
bool SensorGrid::RangeOf(const b2AABB& box, CellRange& out) const {
    float inv = 1.0f / mCellSize;
    float x0 = std::floor(box.lowerBound.x * inv), y0 = std::floor(box.lowerBound.y * inv);
    float x1 = std::floor(box.upperBound.x * inv), y1 = std::floor(box.upperBound.y * inv);
    for (float v : {x0, y0, x1, y1})
        if (!(std::fabs(v) < kMaxCellCoordinate)) {  // NaN fails too
            out = {};
            return false;
        }
    out = {static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0), static_cast<std::int32_t>(x1),
           static_cast<std::int32_t>(y1)};
    // A box that is merely too wide returns false with its range filled in, whereas a far-off one
    // leaves the range empty (X1 < X0). Overlapping tells the two apart by this.
    return out.X1 - out.X0 < kMaxCellSpan && out.Y1 - out.Y0 < kMaxCellSpan;
}

void SensorGrid::Insert(Id id) {
    Sensor& s = mSensors[id];
    if (!RangeOf(s.Box, s.Cells)) {
        s.Oversize = true;
        s.Cells = {};
        mOversize.push_back(id);
        return;
    }
    s.Oversize = false;
    for (std::int32_t x = s.Cells.X0; x <= s.Cells.X1; ++x)
        for (std::int32_t y = s.Cells.Y0; y <= s.Cells.Y1; ++y) mCells[Key(x, y)].push_back(id);
}

void SensorGrid::Unlink(Id id) {
    Sensor& s = mSensors[id];
    // Order within a list does not matter, so the last id fills the gap and nothing is shifted.
    auto drop = [id](std::vector<Id>& list) {
        auto it = std::find(list.begin(), list.end(), id);
        BH_ASSERT(it != list.end(), "grid sensor missing from its cell");
        *it = list.back();
        list.pop_back();
    };
    if (s.Oversize) {
        drop(mOversize);
        s.Oversize = false;
        return;
    }
    for (std::int32_t x = s.Cells.X0; x <= s.Cells.X1; ++x)
        for (std::int32_t y = s.Cells.Y0; y <= s.Cells.Y1; ++y) {
            auto it = mCells.find(Key(x, y));
            BH_ASSERT(it != mCells.end(), "grid sensor missing from its cell");
            drop(it->second);
            // Emptied cells are erased, or a sensor that travels would leave a trail of empty
            // lists in the map.
            if (it->second.empty()) mCells.erase(it);
        }
    s.Cells = {};
}

// A layer's bit is set exactly while its count is above zero, which lets Overlapping return at
// once when no layer in the mask holds a sensor.
void SensorGrid::CountLayer(int layer, int delta) {
    int& n = mLayerCounts[layer];
    n += delta;
    std::uint32_t bit = 1u << layer;
    if (n > 0) mLayers |= bit;
    else mLayers &= ~bit;
}

void SensorGrid::MaybeResize() {
    if (mCount < kFirstResizeAt || mCount < 2 * mCountAtResize) return;
    mCountAtResize = mCount;
    float ideal = IdealCellSize(static_cast<float>(mExtentSum / static_cast<double>(mCount)));
    // Re-filing waits until the size is off by a factor of two: with cells of 2 units, an ideal of
    // 3 changes nothing and an ideal of 4 rebuilds the grid.
    if (ideal < mCellSize * kResizeWhenOffBy && ideal * kResizeWhenOffBy > mCellSize) return;
    mCellSize = ideal;
    // The lists are emptied whole because the stored ranges belong to the old cell size; Insert
    // then overwrites Cells and Oversize for each live sensor.
    mCells.clear();
    mOversize.clear();
    for (Id id = 0; id < mSensors.size(); ++id)
        if (mSensors[id].Owner) Insert(id);
}

void SensorGrid::Overlapping(const b2Shape& shape, int child, const b2Transform& xf, std::uint32_t mask,
                             std::vector<Id>& out) {
    if (mCount == 0 || (mask & mLayers) == 0) return;
    if (++mStamp == 0) {
        // Once in four billion queries: old stamps could match again.
        for (Sensor& s : mSensors) s.Stamp = 0;
        mStamp = 1;
    }
    b2AABB box;
    shape.ComputeAABB(&box, xf, child);
    auto consider = [&](Id id) {
        Sensor& s = mSensors[id];
        // A sensor spanning several cells comes up once for each of them; the stamp lets only the
        // first visit through, so it is tested and reported once.
        if (s.Stamp == mStamp) return;
        s.Stamp = mStamp;
        // The cheap checks on state, layer and boxes come before the exact shape test.
        if (!s.On || !(mask & (1u << s.Layer)) || !b2TestOverlap(s.Box, box)) return;
        if (b2TestOverlap(&s.Shape(), 0, &shape, child, s.Xf, xf)) out.push_back(id);
    };
    for (Id id : mOversize) consider(id);
    CellRange range;
    bool fits = RangeOf(box, range);
    auto cells = [&] {
        return static_cast<double>(range.X1 - range.X0 + 1) * static_cast<double>(range.Y1 - range.Y0 + 1);
    };
    // A too wide range is still walked by cells while these are no more than the sensors: 40 by 40
    // cells are 1600, so 500 sensors are walked directly but 2000 are not. Doubles keep the
    // product from overflowing.
    if (!fits && (!(range.X1 >= range.X0) || cells() > static_cast<double>(mCount))) {
        // A far-flung mover, or one wider than the sensors are many: walk them all.
        for (Id id = 0; id < mSensors.size(); ++id)
            if (mSensors[id].Owner) consider(id);
        return;
    }
    for (std::int32_t x = range.X0; x <= range.X1; ++x)
        for (std::int32_t y = range.Y0; y <= range.Y1; ++y) {
            auto it = mCells.find(Key(x, y));
            if (it == mCells.end()) continue;
            for (Id id : it->second) consider(id);
        }
}

}  // namespace Brackenholt
