#pragma once

namespace Brackenholt {

class Engine;
class SnapshotWriter;
class SnapshotReader;

/// The running state of a scene's objects, through their ISnapshotState parts. Objects the
/// scene built are found again by root name and path; objects copied from a template during
/// play are copied again, in their order of creation, with their pose. Persistent roots and
/// copies hanging below other objects are left to whoever made them. The clock, the physics
/// step's remainder and the random source go with them.
class SceneSnapshot {
public:
    static void Write(Engine& engine, SnapshotWriter& out);
    /// Over the same scene freshly built and started. A fault (an unknown object, part or
    /// template, a state that does not read back) is left in `in`; objects made up to it stay.
    static void Read(Engine& engine, SnapshotReader& in);
};

}  // namespace Brackenholt
