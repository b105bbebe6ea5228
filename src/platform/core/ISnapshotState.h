#pragma once

namespace Brackenholt {

class SnapshotWriter;
class SnapshotReader;

/// A component whose running state is kept when a run is saved mid-way, so that a later
/// process can go on from the same frame. ReadState runs on a freshly built object after
/// its start call; it reads exactly what WriteState wrote and reports faults to the reader.
class ISnapshotState {
public:
    virtual ~ISnapshotState() = default;
    virtual void WriteState(SnapshotWriter& out) const = 0;
    virtual void ReadState(SnapshotReader& in) = 0;
    /// Whether a copied object is brought back for this component's sake; a part that only
    /// rides along (a body) says no, and its object comes back only if another part asks.
    virtual bool KeepsObject() const { return true; }
};

}  // namespace Brackenholt
