/*
 * Saves and restores the running state of a scene as one binary stream. Write puts down the clock,
 * physics remainder and random state, then each root worth keeping with its pose and the parts
 * CollectParts finds below it. Read goes through the same sequence over a rebuilt scene, finding
 * scene roots by name and occurrence and instantiating template copies anew. The stream has no
 * field names, so each write helper and its read counterpart must change together. Read faults are
 * recorded in the reader, and the loops stop once it is no longer Ok.
 */
#include "platform/content/SceneSnapshot.h"

#include <string>
#include <unordered_map>
#include <vector>

#include <fmt/core.h>

#include "platform/content/ContentLoader.h"
#include "platform/content/TemplateAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/ISnapshotState.h"
#include "platform/core/SnapshotReader.h"
#include "platform/core/SnapshotWriter.h"
#include "platform/core/WorldAccess.h"

namespace Brackenholt {

namespace {

// The numbers are written into the stream, so changing them makes existing snapshots read back as
// the wrong kind.
enum class RootKind : std::uint8_t { Scene = 0, Copy = 1 };

// Far above any run the game makes, far below what would exhaust memory.
constexpr std::uint32_t kMaxRoots = 200000;
constexpr std::uint32_t kMaxParts = 256;

// Owner and State are the same component seen through two types: one supplies the type name, the
// other writes the state. Both are borrowed from the object and valid as long as it lives.
struct Part {
    std::string Path;
    const Component* Owner;
    const ISnapshotState* State;
};

// Made in play, not by the scene's own build.
bool IsCopy(const GameObject& o) { return !o.GetWorld().BuiltWithScene(o); }
// A copy hung below another object in play belongs to whoever made it.
bool IsPlayCopy(const GameObject& o) { return !o.Origin().IsEmpty() && IsCopy(o); }

// Paths are relative to the root, which is itself "": a child is "Arm" and its child "Arm/Hand",
// the form FindPart hands to FindChild. A destroyed child or a template copy made in play is
// skipped with everything below it.
void CollectParts(const GameObject& o, const std::string& path, std::vector<Part>& out) {
    for (auto& c : o.Components())
        if (auto* s = dynamic_cast<const ISnapshotState*>(c.get())) out.push_back(Part{path, c.get(), s});
    for (const GameObject* child : o.Children()) {
        if (child->IsDestroyed() || IsPlayCopy(*child)) continue;
        CollectParts(*child, path.empty() ? child->Name() : path + "/" + child->Name(), out);
    }
}

// Looks at the root's own components and not at its children, so a part deeper down cannot by
// itself get a copy saved.
bool AnyKeepsObject(const GameObject& root) {
    for (auto& c : root.Components())
        if (auto* s = dynamic_cast<const ISnapshotState*>(c.get()); s && s->KeepsObject()) return true;
    return false;
}

std::unordered_map<const GameObject*, std::string> TemplateNames(Engine& engine) {
    std::unordered_map<const GameObject*, std::string> names;
    for (const std::string& name : engine.Assets().Names(TemplateAsset::AssetTypeName))
        if (auto asset = engine.Assets().Get<TemplateAsset>(name))
            if (GameObject* prototype = asset->Prototype.Get()) names.emplace(prototype, name);
    // Maps prototype to name, the reverse of the asset lookup, so Write can name a copy's origin.
    // If two names share a prototype, the first one met is kept.
    return names;
}

void WriteParts(const std::vector<Part>& parts, SnapshotWriter& out) {
    out.U32(static_cast<std::uint32_t>(parts.size()));
    for (const Part& p : parts) {
        out.String(p.Path);
        out.String(p.Owner->TypeName());
        std::size_t section = out.BeginSection();
        p.State->WriteState(out);
        out.EndSection(section);
    }
}

void WritePose(const GameObject& o, SnapshotWriter& out) {
    Vec3 p = o.LocalPosition(), s = o.LocalScale();
    // Seven floats in the order ReadPose indexes them: 0 to 2 position, 3 rotation, 4 to 6 scale,
    // followed by the active flag.
    for (float v : {p.x, p.y, p.z, o.LocalRotation(), s.x, s.y, s.z}) out.F32(v);
    out.Bool(o.ActiveSelf());
}

void ReadPose(GameObject& o, SnapshotReader& in) {
    float v[7];
    for (float& f : v) f = in.F32();
    bool active = in.Bool();
    // Everything is read before anything is applied, so a truncated pose leaves the object as it
    // was.
    if (!in.Ok()) return;
    o.SetLocalPosition(Vec3{v[0], v[1], v[2]});
    o.SetLocalRotation(v[3]);
    o.SetLocalScale(Vec3{v[4], v[5], v[6]});
    o.SetActive(active);
}

ISnapshotState* FindPart(GameObject& root, const std::string& path, const std::string& type) {
    GameObject* o = path.empty() ? &root : root.FindChild(path);
    if (!o) return nullptr;
    for (auto& c : o->Components())
        if (c->TypeName() == type)
            if (auto* s = dynamic_cast<ISnapshotState*>(c.get())) return s;
    return nullptr;
}

void ReadParts(GameObject& root, SnapshotReader& in) {
    std::uint32_t count = in.Count(kMaxParts, 12);
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i) {
        std::string path = in.String();
        std::string type = in.String(64);
        // Each part reads from its own section, so it must consume exactly what it wrote. A fault
        // inside is copied to the outer reader with the part's type and the root's name, which
        // stops the whole read.
        SnapshotReader state = in.Section();
        if (!in.Ok()) return;
        ISnapshotState* part = FindPart(root, path, type);
        if (!part) return in.Fail(fmt::format("{} has no part {} at '{}'", root.Name(), type, path));
        part->ReadState(state);
        state.ExpectEnd();
        if (!state.Ok()) return in.Fail(fmt::format("{} of {}: {}", type, root.Name(), state.Error()));
    }
}

GameObject* SceneRoot(World& world, const std::string& name, std::uint32_t occurrence) {
    for (GameObject* root : world.Roots()) {
        if (root->IsPrototype() || root->IsPersistent() || root->IsDestroyed() || IsCopy(*root)) continue;
        // The count goes down only on a matching name. With roots A, B, A and occurrence 1, the
        // first A lowers it to 0, B is passed over and the second A is returned.
        if (root->Name() == name && occurrence-- == 0) return root;
    }
    return nullptr;
}

}  // namespace

void SceneSnapshot::Write(Engine& engine, SnapshotWriter& out) {
    const Time& time = engine.GetTime();
    out.U64(time.FrameCount());
    out.F64(time.ScaledTime());
    out.F64(time.UnscaledTime());
    out.F64(engine.PhysicsAccumulator());
    out.U64(engine.Rng().State());
    out.U64(engine.Rng().Increment());
    auto templates = TemplateNames(engine);
    std::unordered_map<std::string, std::uint32_t> seen;
    std::size_t countAt = out.Bytes().size();
    std::uint32_t written = 0;
    // Holds the place of the root count, which is known only after the loop has skipped the roots
    // with nothing to save; PatchU32 fills it in.
    out.U32(0);
    for (GameObject* root : engine.GetWorld().Roots()) {
        if (root->IsPrototype() || root->IsPersistent() || root->IsDestroyed()) continue;
        std::vector<Part> parts;
        if (!IsCopy(*root)) {
            // Counted before the check for parts, because SceneRoot also counts roots that were
            // not saved. If the first of two "Crate" roots has no parts, the second is still
            // written as occurrence 1.
            std::uint32_t occurrence = seen[root->Name()]++;
            CollectParts(*root, "", parts);
            if (parts.empty()) continue;
            out.U8(static_cast<std::uint8_t>(RootKind::Scene));
            out.String(root->Name());
            out.U32(occurrence);
            WritePose(*root, out);
        } else {
            auto name = templates.find(root->Origin().GetEvenIfDestroyed());
            // A root made in play is saved only if it came from a named template, as Read has
            // nothing else to build it from, and if one of its own components asks to be kept.
            if (name == templates.end() || !AnyKeepsObject(*root)) continue;
            CollectParts(*root, "", parts);
            out.U8(static_cast<std::uint8_t>(RootKind::Copy));
            out.String(name->second);
            WritePose(*root, out);
        }
        WriteParts(parts, out);
        ++written;
    }
    out.PatchU32(countAt, written);
}

void SceneSnapshot::Read(Engine& engine, SnapshotReader& in) {
    World& world = engine.GetWorld();
    std::uint64_t frames = in.U64();
    double scaled = in.F64(), unscaled = in.F64(), accumulator = in.F64();
    std::uint64_t state = in.U64(), increment = in.U64();
    if (!in.Ok()) return;
    // Checked before the clock is restored, so a remainder outside 0 to 1 leaves the engine
    // untouched.
    if (accumulator < 0 || accumulator > 1) return in.Fail("the physics clock is out of range");
    engine.GetTime().RestoreClock(frames, scaled, unscaled);
    engine.SetPhysicsAccumulator(accumulator);
    std::uint32_t count = in.Count(kMaxRoots, 6);
    for (std::uint32_t i = 0; i < count && in.Ok(); ++i) {
        auto kind = in.U8();
        std::string name = in.String();
        if (!in.Ok()) return;
        GameObject* root = nullptr;
        if (kind == static_cast<std::uint8_t>(RootKind::Scene)) {
            std::uint32_t occurrence = in.U32();
            root = SceneRoot(world, name, occurrence);
            if (!root && in.Ok()) return in.Fail(fmt::format("the scene has no object {}", name));
            if (root) ReadPose(*root, in);
        } else if (kind == static_cast<std::uint8_t>(RootKind::Copy)) {
            GameObject* prototype = FindTemplate(engine, name);
            if (!prototype) return in.Fail(fmt::format("there is no template {}", name));
            root = world.Instantiate(*prototype);
            ReadPose(*root, in);
            // Starts run after the pose is set and before the parts are read, so the saved state
            // is applied over whatever starting up has set.
            WorldAccess::RunStarts(world);
        } else {
            return in.Fail(fmt::format("an object of kind {}", kind));
        }
        if (root && in.Ok()) ReadParts(*root, in);
    }
    // Last: building the copies may have drawn from it.
    engine.Rng().SetState(state, increment);
}

}  // namespace Brackenholt
