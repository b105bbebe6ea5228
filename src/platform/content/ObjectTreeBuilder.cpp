/*
 * Turns the JSON of one scene or template file into a tree of GameObjects in a World. BuildScene
 * and BuildTemplate recurse through BuildObject, which creates an object, sets its properties,
 * adds its components and then its children; a node with a "template" key goes to BuildInstance,
 * which copies a prototype and changes the copy. Reference fields are queued in mPending during
 * the build, and ResolveReferences must run afterwards to fill them, looking paths up among
 * mRoots. Queued entries point into the JSON, so the document has to outlive that call. Problems
 * leave through Fail as a ContentError.
 */
#include "platform/content/ObjectTreeBuilder.h"

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"
#include "platform/content/ContentJson.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/LayerTable.h"
#include "platform/core/World.h"

namespace Brackenholt {

using nlohmann::json;

namespace {

constexpr NumberRange kPositionRange{-1e6, 1e6};
constexpr NumberRange kRotationRange{-1e6, 1e6};
// Negative scales down to -1000 are accepted, so mirroring an object passes the check.
constexpr NumberRange kScaleRange{-1000, 1000};

// Keys a plain node may have; BuildObject rejects the rest, so a misspelt key is an error and not
// silently ignored. A new property needs an entry here, one in kInstanceKeys if copies may have
// it, and code that reads it.
const char* const kPlainKeys[] = {"name",     "tag",   "layer",      "active",  "position",
                                  "rotation", "scale", "components", "children"};
// A copy takes "set" in place of "components" and "children": it can change fields of what the
// template holds, but a node that lists components or children beside "template" fails as having
// an unknown property.
const char* const kInstanceKeys[] = {"template", "name",     "tag",   "layer", "active",
                                     "position", "rotation", "scale", "set"};

template <std::size_t N>
bool Allowed(const char* const (&keys)[N], const std::string& key) {
    for (const char* k : keys)
        if (key == k) return true;
    return false;
}

// Joins "Level" and "Door" to "Level/Door", and "" and "Level" to "Level" with no leading slash.
// Paths made here end up in error messages; looking objects up is left to ResolvePath and
// FindChild.
std::string Join(const std::string& parentPath, const std::string& name) {
    return parentPath.empty() ? name : parentPath + "/" + name;
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Kinds whose value names another object, which may not exist yet while the tree is being built.
// ApplyField queues these, and ResolveReferences sends Component to one resolver and the other two
// to ResolveObjectField, so a new reference kind has to be handled there too.
bool IsReferenceKind(FieldKind kind) {
    return kind == FieldKind::Object || kind == FieldKind::ObjectList || kind == FieldKind::Component;
}

}  // namespace

ObjectTreeBuilder::ObjectTreeBuilder(ContentResolver& resolver, World& world, std::string file, bool prototype)
    : mResolver(resolver), mWorld(world), mFile(std::move(file)), mPrototype(prototype) {}

// Does not return, and callers depend on that: many dereference a pointer or iterator right after
// the check that calls it.
void ObjectTreeBuilder::Fail(const std::string& path, const std::string& field, const std::string& problem) const {
    throw ContentError(mFile, path, field, problem);
}

void ObjectTreeBuilder::BuildScene(const json& doc) {
    if (!doc.is_object()) Fail("", "", "expected a scene {\"objects\": [...]}, got " + ContentJson::Describe(doc));
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects") Fail("", it.key(), "unknown property");
    auto objects = doc.find("objects");
    // A scene without "objects" is valid and simply has no roots, so {} builds nothing.
    if (objects == doc.end()) return;
    if (!objects->is_array()) Fail("", "objects", "expected a list of objects, got " + ContentJson::Describe(*objects));
    // Roots are recorded in file order, which decides between roots of the same name in
    // ResolvePath. Each is recorded after its whole subtree is built, which is early enough
    // because references are resolved later.
    for (const json& node : *objects) mRoots.push_back(BuildObject(node, nullptr, "", "GameObject"));
}

// Sets the two members that NoteTemplateRoot reads before the build starts, since the root is
// announced from inside BuildObject. The given name is a default: a "name" in the document
// replaces it, unless the root is itself a copy of another template.
GameObject* ObjectTreeBuilder::BuildTemplate(const json& doc, const std::string& name,
                                             const std::function<void(GameObject*)>& onRoot) {
    mTemplateFile = true;
    mOnRoot = onRoot;
    return BuildObject(doc, nullptr, "", name);
}

void ObjectTreeBuilder::NoteTemplateRoot(GameObject* object, GameObject* parent) {
    // Called for every object built, but acts on the first parentless one of a template file.
    // Scene roots are turned away here because BuildScene records them itself and they would
    // otherwise be listed twice.
    if (!mTemplateFile || parent || !mRoots.empty()) return;
    mRoots.push_back(object);
    if (mOnRoot) mOnRoot(object);
}

// The name is read first because error messages need the path, and the keys are checked before the
// object is created, so a node with an unknown key adds no object of its own. Children recurse
// with this object as parent and are not added to mRoots.
GameObject* ObjectTreeBuilder::BuildObject(const json& node, GameObject* parent, const std::string& parentPath,
                                           const std::string& defaultName) {
    if (!node.is_object()) Fail(parentPath, "", "expected an object, got " + ContentJson::Describe(node));
    // A "template" key hands over the whole node, whatever its value. The default name is dropped
    // on this route, so an unnamed copy keeps the name that came with the template.
    if (node.contains("template")) return BuildInstance(node, parent, parentPath);
    std::string name = defaultName;
    if (auto it = node.find("name"); it != node.end()) {
        // The name still holds the default here, so a node below "Level" with a numeric name is
        // reported as "Level/GameObject".
        if (!it->is_string())
            Fail(Join(parentPath, name), "name", "expected string, got " + ContentJson::Describe(*it));
        name = it->get<std::string>();
    }
    std::string path = Join(parentPath, name);
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!Allowed(kPlainKeys, it.key())) Fail(path, it.key(), "unknown property");
    GameObject* object = mPrototype ? mWorld.CreatePrototype(name, parent) : mWorld.CreateObject(name, parent);
    // The root of a template is known before its children, so they may refer to it.
    NoteTemplateRoot(object, parent);
    ApplyProperties(*object, node, path);
    if (auto it = node.find("components"); it != node.end()) AddComponents(*object, *it, path);
    if (auto it = node.find("children"); it != node.end()) {
        if (!it->is_array()) Fail(path, "children", "expected a list of objects, got " + ContentJson::Describe(*it));
        for (const json& child : *it) BuildObject(child, object, path, "GameObject");
    }
    return object;
}

// Copies the finished template, then layers the node's own values on top: name, properties, and
// last the "set" overrides. Properties the node leaves out keep what the copy got from the
// template.
GameObject* ObjectTreeBuilder::BuildInstance(const json& node, GameObject* parent, const std::string& parentPath) {
    // The lookup is not tested because BuildObject calls this just for nodes that contain
    // "template".
    const json& ref = *node.find("template");
    auto nameIt = node.find("name");
    bool named = nameIt != node.end() && nameIt->is_string();
    // Until the copy exists, its path uses the given name, else the template's.
    std::string path = Join(parentPath, named             ? nameIt->get<std::string>()
                                        : ref.is_string() ? ref.get<std::string>()
                                                          : "?");
    if (!ref.is_string()) Fail(path, "template", "expected a template name, got " + ContentJson::Describe(ref));
    if (nameIt != node.end() && !named) Fail(path, "name", "expected string, got " + ContentJson::Describe(*nameIt));
    for (auto it = node.begin(); it != node.end(); ++it)
        if (!Allowed(kInstanceKeys, it.key())) Fail(path, it.key(), "unknown property");
    std::string templateName = ref.get<std::string>();
    // Passing true asks for a template that is ready to copy. The cycle is tested before Found and
    // Root so that a loop of templates is reported as a loop and not as an unknown name.
    ContentResolver::TemplateLookup found = mResolver.Template(templateName, true);
    if (!found.Cycle.empty()) Fail(path, "template", "cyclic template reference " + found.Cycle);
    if (!found.Found || !found.Root) Fail(path, "template", "unknown template " + Quoted(templateName));
    GameObject* object = CopyTemplate(*found.Root, parent);
    if (named) object->SetName(nameIt->get<std::string>());
    // The copy may carry a name different from the template's, so the provisional path is replaced
    // by one that uses the object's real name before further errors can quote it.
    path = Join(parentPath, object->Name());
    // Reached with no parent when a template file's root is itself a copy of another template;
    // that copy then becomes the root that paths start from.
    NoteTemplateRoot(object, parent);
    ApplyProperties(*object, node, path);
    if (auto it = node.find("set"); it != node.end()) ApplyOverrides(*object, *it, path, templateName);
    return object;
}

// A live copy, or one that gets a parent, needs a single Instantiate. The remaining case is a
// prototype root made from another prototype, which takes the detour through a temporary holder.
GameObject* ObjectTreeBuilder::CopyTemplate(const GameObject& prototype, GameObject* parent) {
    if (!mPrototype || parent) return mWorld.Instantiate(prototype, parent);
    // Instantiate makes a root copy live; under a prototype holder it stays a prototype.
    GameObject* holder = mWorld.CreatePrototype("holder");
    GameObject* copy = mWorld.Instantiate(prototype, holder);
    // The copy is detached before the holder is destroyed, so it is no longer part of the holder's
    // tree when that goes.
    copy->SetParent(nullptr, false);
    holder->Destroy();
    return copy;
}

// Shared by plain objects and copies. Each property is touched only if its key is present, which
// is what lets a copy keep its template's values. The name is not handled here; both callers deal
// with it themselves.
void ObjectTreeBuilder::ApplyProperties(GameObject& object, const json& node, const std::string& path) {
    auto expect = [&](const char* key, const char* what) {
        // Reads node[key] from a const JSON object, which is valid only for a key that exists, so
        // call this just inside a branch that has found the key.
        Fail(path, key, std::string("expected ") + what + ", got " + ContentJson::Describe(node[key]));
    };
    if (auto it = node.find("tag"); it != node.end()) {
        if (!it->is_string()) expect("tag", "string");
        object.SetTag(it->get<std::string>());
    }
    if (auto it = node.find("layer"); it != node.end()) {
        if (!it->is_string()) expect("layer", "a layer name");
        int layer = mResolver.Layers().IndexOf(it->get<std::string>());
        // A negative index means the layer table does not know the name.
        if (layer < 0) Fail(path, "layer", "unknown layer " + Quoted(it->get<std::string>()));
        object.SetLayer(layer);
    }
    if (auto it = node.find("active"); it != node.end()) {
        if (!it->is_boolean()) expect("active", "bool");
        object.SetActive(it->get<bool>());
    }
    // The transform's ranges: a scale of up to 1000 nested a few times stays a sane size.
    auto inRange = [&](const char* key, const NumberRange& range) {
        // CheckRange answers with a description of the problem, and an empty string means the
        // value passed.
        if (std::string problem = ContentJson::CheckRange(node[key], range); !problem.empty()) Fail(path, key, problem);
    };
    if (auto it = node.find("position"); it != node.end()) {
        Vec3 p;
        inRange("position", kPositionRange);
        if (!ContentJson::ReadVec3(*it, p, 0)) expect("position", "[x, y] or [x, y, z]");
        object.SetLocalPosition(p);
    }
    if (auto it = node.find("rotation"); it != node.end()) {
        if (!it->is_number()) expect("rotation", "degrees as a number");
        inRange("rotation", kRotationRange);
        object.SetLocalRotation(it->get<float>());
    }
    if (auto it = node.find("scale"); it != node.end()) {
        Vec3 s;
        inRange("scale", kScaleRange);
        if (!ContentJson::ReadVec3(*it, s, 1)) expect("scale", "[x, y] or [x, y, z]");
        object.SetLocalScale(s);
    }
}

// The path and field arguments serve the error message alone. Callers pass whatever locates the
// name in the file, such as "components[2]" or the key inside "set".
const ComponentType& ObjectTreeBuilder::FindType(const std::string& name, const std::string& path,
                                                 const std::string& field) const {
    const ComponentType* type = ComponentRegistry::Instance().Find(name);
    if (!type) Fail(path, field, "unknown component type " + Quoted(name));
    return *type;
}

// Each component is added and filled before the next entry is looked at. Errors name the
// zero-based slot, as in "components[0]", until the type is known, and the type's name from then
// on.
void ObjectTreeBuilder::AddComponents(GameObject& object, const json& list, const std::string& path) {
    if (!list.is_array()) Fail(path, "components", "expected a list of components, got " + ContentJson::Describe(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& entry = list[i];
        std::string slot = "components[" + std::to_string(i) + "]";
        if (!entry.is_object())
            Fail(path, slot, "expected a component {\"type\": ...}, got " + ContentJson::Describe(entry));
        auto typeName = entry.find("type");
        if (typeName == entry.end() || !typeName->is_string()) Fail(path, slot, "a component needs a \"type\" name");
        const ComponentType& type = FindType(typeName->get<std::string>(), path, slot);
        // A type without a Create function is registered and can be found by name, but there is
        // nothing to construct it with.
        if (!type.Create) Fail(path, type.Name, "an abstract component type cannot be added");
        Component* component = object.AddComponent(type);
        ApplyFields(*component, type, entry, path, true);
    }
}

// In a "components" entry the type name sits beside the fields and has to be skipped. In "set" the
// type is the enclosing key, so skipType is false there and a "type" key is looked up like any
// other field.
void ObjectTreeBuilder::ApplyFields(Component& component, const ComponentType& type, const json& fields,
                                    const std::string& path, bool skipType) {
    for (auto it = fields.begin(); it != fields.end(); ++it) {
        if (skipType && it.key() == "type") continue;
        std::string label = type.Name + "." + it.key();
        const FieldInfo* field = type.FindField(it.key());
        if (!field) Fail(path, label, "unknown field");
        ApplyField(component, *field, *it, path, label);
    }
}

// Takes one of three routes: references are queued, assets and enums are stored through the
// field's own functions, and the remaining kinds are parsed by ReadPlain straight into the
// component's memory.
void ObjectTreeBuilder::ApplyField(Component& component, const FieldInfo& field, const json& value,
                                   const std::string& path, const std::string& label) {
    if (IsReferenceKind(field.Kind)) {
        // Stores addresses of the component, the field and the JSON value and copies just the two
        // strings, so none of the three may move or go away before ResolveReferences.
        mPending.push_back(PendingRef{&component, &field, &value, path, label});
        return;
    }
    auto asset = [&](const json& name) -> std::shared_ptr<const void> {
        if (!name.is_string())
            Fail(path, label, "expected " + field.TargetType + " name, got " + ContentJson::Describe(name));
        // An unregistered kind is told apart from an unknown name, because the first lies in the
        // field's declared type and the second in the content file.
        if (!mResolver.KnowsAssetKind(field.TargetType))
            Fail(path, label, "no asset kind " + Quoted(field.TargetType) + " is registered");
        auto found = mResolver.Asset(field.TargetType, name.get<std::string>());
        if (!found) Fail(path, label, "unknown " + field.TargetType + " " + Quoted(name.get<std::string>()));
        return found;
    };
    switch (field.Kind) {
        // Null clears a single asset field. Inside a list null is refused, because each entry
        // there has to be a string.
        case FieldKind::Asset: field.StoreAsset(component, value.is_null() ? nullptr : asset(value)); return;
        case FieldKind::AssetList:
            if (!value.is_array())
                Fail(path, label,
                     "expected a list of " + field.TargetType + " names, got " + ContentJson::Describe(value));
            // Clearing first makes the list replace what the component held, for instance entries
            // copied from a template, and an empty JSON list leaves the field empty.
            field.ClearAssets(component);
            for (const json& name : value) field.StoreAsset(component, asset(name));
            return;
        case FieldKind::Enum: {
            // The position in EnumNames is the stored number: with names "Low" and "High", the
            // text "High" stores 1. A value that is not a string never enters the loop and falls
            // through to the error that lists the accepted names.
            for (std::size_t i = 0; value.is_string() && i < field.EnumNames.size(); ++i) {
                if (field.EnumNames[i] == value.get<std::string>()) {
                    field.SetEnum(component, static_cast<int>(i));
                    return;
                }
            }
            std::string names;
            for (const std::string& n : field.EnumNames) names += (names.empty() ? "" : ", ") + Quoted(n);
            Fail(path, label, "expected one of " + names + ", got " + ContentJson::Describe(value));
        }
        default: break;
    }
    std::string problem = ContentJson::ReadPlain(value, field.Kind, field.Address(component), field.Range);
    if (!problem.empty()) Fail(path, label, problem);
}

// Walks three levels: child path, component type, field. References set here are queued in this
// builder, so their paths are looked up in the file that holds the "set" and not inside the copied
// template.
void ObjectTreeBuilder::ApplyOverrides(GameObject& instance, const json& set, const std::string& path,
                                       const std::string& templateName) {
    if (!set.is_object())
        Fail(path, "set",
             "expected {\"child/path\": {\"Component\": {\"Field\": value}}}, got " + ContentJson::Describe(set));
    for (auto at = set.begin(); at != set.end(); ++at) {
        const std::string& childPath = at.key();
        // Both "" and "." mean the copy itself; other keys are paths below it, without its own
        // name.
        bool self = childPath.empty() || childPath == ".";
        GameObject* target = self ? &instance : instance.FindChild(childPath);
        if (!target) Fail(path, "set", "no object at " + Quoted(childPath) + " in template " + Quoted(templateName));
        std::string targetPath = self ? path : path + "/" + childPath;
        if (!at->is_object())
            Fail(targetPath, "set", "expected {\"Component\": {\"Field\": value}}, got " + ContentJson::Describe(*at));
        for (auto ct = at->begin(); ct != at->end(); ++ct) {
            const ComponentType& type = FindType(ct.key(), targetPath, ct.key());
            Component* component = nullptr;
            for (auto& c : target->Components())
                if (!component && c->Type() == type.Id) component = c.get();
            if (!component) Fail(targetPath, type.Name, "no " + type.Name + " on this object to set");
            if (!ct->is_object())
                Fail(targetPath, type.Name, "expected {\"Field\": value}, got " + ContentJson::Describe(*ct));
            ApplyFields(*component, type, *ct, targetPath, false);
        }
    }
}

// In a template file paths start below the root, so "Door/Handle" is a grandchild of it and "" or
// "." is the root. In a scene the first segment names a root: "Level/Door/Handle" searches "Level"
// for "Door/Handle".
GameObject* ObjectTreeBuilder::ResolvePath(const std::string& path) const {
    if (mTemplateFile) {
        if (mRoots.empty()) return nullptr;
        if (path.empty() || path == ".") return mRoots.front();
        return mRoots.front()->FindChild(path);
    }
    std::size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* root : mRoots) {
        if (root->Name() != first) continue;
        // The first root with the name settles the result: if it lacks the child, the answer is
        // null and later roots of that name are not tried.
        return slash == std::string::npos ? root : root->FindChild(std::string_view(path).substr(slash + 1));
    }
    return nullptr;
}

// Callers must have checked that the value has a "path" or a "template" key, since the path
// iterator is used untested once "template" is absent. When isTemplate comes back true, the target
// is the prototype itself and not a copy.
GameObject* ObjectTreeBuilder::ResolveTarget(const json& value, const PendingRef& ref, bool& isTemplate) {
    auto path = value.find("path");
    auto named = value.find("template");
    isTemplate = named != value.end();
    if (isTemplate) {
        if (!named->is_string())
            Fail(ref.Path, ref.Label, "expected a template name, got " + ContentJson::Describe(*named));
        std::string name = named->get<std::string>();
        // Passing false asks for no more than an existing root, so a reference can name a template
        // that is still being built.
        ContentResolver::TemplateLookup found = mResolver.Template(name, false);
        if (!found.Cycle.empty()) Fail(ref.Path, ref.Label, "cyclic template reference " + found.Cycle);
        if (!found.Found || !found.Root) Fail(ref.Path, ref.Label, "unknown template " + Quoted(name));
        return found.Root;
    }
    if (!path->is_string()) Fail(ref.Path, ref.Label, "expected a path, got " + ContentJson::Describe(*path));
    GameObject* target = ResolvePath(path->get<std::string>());
    if (!target) Fail(ref.Path, ref.Label, "no object at path " + Quoted(path->get<std::string>()));
    return target;
}

void ObjectTreeBuilder::ResolveObjectField(const PendingRef& ref) {
    auto one = [&](const json& value) -> ObjectHandle {
        if (value.is_null()) return {};
        // Exactly one key is allowed, so a value giving both "path" and "template" is refused and
        // not resolved by precedence.
        bool shaped = value.is_object() && value.size() == 1 && (value.contains("path") || value.contains("template"));
        if (!shaped)
            Fail(ref.Path, ref.Label,
                 "expected " + ContentJson::Expected(FieldKind::Object) + ", got " + ContentJson::Describe(value));
        bool isTemplate = false;
        return ResolveTarget(value, ref, isTemplate)->Handle();
    };
    void* address = ref.Field->Address(*ref.Target);
    if (ref.Field->Kind == FieldKind::Object) {
        *static_cast<ObjectHandle*>(address) = one(*ref.Value);
        return;
    }
    if (!ref.Value->is_array())
        Fail(ref.Path, ref.Label, "expected a list of object references, got " + ContentJson::Describe(*ref.Value));
    // The list is gathered separately and moved in at the end, so a bad entry leaves the field as
    // it was. Null entries keep their place as empty handles: [null, {"path": "A"}] gives two
    // handles.
    std::vector<ObjectHandle> list;
    for (const json& item : *ref.Value) list.push_back(one(item));
    *static_cast<std::vector<ObjectHandle>*>(address) = std::move(list);
}

void ObjectTreeBuilder::ResolveComponentField(const PendingRef& ref) {
    auto& slot = *static_cast<ComponentRefBase*>(ref.Field->Address(*ref.Target));
    const json& value = *ref.Value;
    if (value.is_null()) {
        slot.Reset();
        return;
    }
    // Two keys in all, one of them "component", so "path" and "template" again exclude each other.
    bool shaped = value.is_object() && value.size() == 2 && value.contains("component") &&
                  (value.contains("path") || value.contains("template"));
    if (!shaped || !value["component"].is_string())
        Fail(ref.Path, ref.Label,
             "expected " + ContentJson::Expected(FieldKind::Component) + ", got " + ContentJson::Describe(value));
    bool isTemplate = false;
    GameObject* target = ResolveTarget(value, ref, isTemplate);
    const ComponentType& type = FindType(value["component"].get<std::string>(), ref.Path, ref.Label);
    std::string where = isTemplate ? "template " + Quoted(value["template"].get<std::string>())
                                   : Quoted(value["path"].get<std::string>());
    Component* found = nullptr;
    for (auto& c : target->Components())
        if (!found && c->Type() == type.Id) found = c.get();
    if (!found) Fail(ref.Path, ref.Label, "no " + type.Name + " on " + where);
    // The component exists under the type the file names, but the field may be declared for
    // another type, which is checked before the slot is written.
    if (!ref.Field->Accepts(found))
        Fail(ref.Path, ref.Label, "a " + type.Name + " does not fit a reference to " + ref.Field->TargetTypeName());
    slot.Object = target->Handle();
    slot.Target = found;
}

void ObjectTreeBuilder::ResolveReferences() {
    // Resolving may build further templates, which never add to this builder's list.
    for (std::size_t i = 0; i < mPending.size(); ++i) {
        const PendingRef& ref = mPending[i];
        if (ref.Field->Kind == FieldKind::Component) ResolveComponentField(ref);
        else ResolveObjectField(ref);
    }
    // Drops the pointers into the JSON document, which this builder no longer needs after this
    // point.
    mPending.clear();
}

}  // namespace Brackenholt
