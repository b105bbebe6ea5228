/*
 * Keeps the process-wide table of component types, found by name or by id, and describes their
 * fields in words and number ranges. Add fills two lookup maps and an owning list together, and
 * the Find calls return null for a type that was not added.
 */
#include "platform/core/ComponentRegistry.h"

#include <climits>

#include "platform/core/Assert.h"
#include "platform/core/Fields.h"

namespace Brackenholt {

const FieldInfo* ComponentType::FindField(const std::string& name) const {
    for (auto& f : Fields)
        if (f.Name == name) return &f;
    return nullptr;
}

ComponentRegistry& ComponentRegistry::Instance() {
    // Built on the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
    BH_ASSERT(!mByName.count(type->Name), "component type registered twice");
    // The maps hold plain pointers to the object that mTypes owns, so they are filled before the
    // move empties `type`. The object itself stays put when the list grows.
    mByName[type->Name] = type.get();
    mById[type->Id] = type.get();
    mTypes.push_back(std::move(type));
}

const ComponentType* ComponentRegistry::Find(const std::string& name) const {
    auto it = mByName.find(name);
    return it == mByName.end() ? nullptr : it->second;
}

const ComponentType* ComponentRegistry::Find(TypeId id) const {
    auto it = mById.find(id);
    return it == mById.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() const {
    std::vector<const ComponentType*> out;
    for (auto& t : mTypes) out.push_back(t.get());
    return out;
}

std::string FieldInfo::TargetTypeName() const {
    // A component target is looked up by id at each call, so its type may be registered later than
    // the field that refers to it; until then the general word stands in.
    if (Kind != FieldKind::Component) return TargetType;
    const ComponentType* t = ComponentRegistry::Instance().Find(TargetId);
    return t ? t->Name : std::string("component");
}

const char* FieldKindName(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "vector2";
        case FieldKind::Vec3: return "vector3";
        case FieldKind::Color: return "colour";
        case FieldKind::Object: return "object reference";
        case FieldKind::ObjectList: return "list of object references";
        case FieldKind::Component: return "component reference";
        case FieldKind::Asset: return "asset";
        case FieldKind::AssetList: return "list of assets";
        case FieldKind::StringList: return "list of strings";
        case FieldKind::Vec2List: return "list of vector2";
        case FieldKind::Enum: return "enumeration";
    }
    // Reached only by a value that has no case above.
    return "?";
}

NumberRange NumberRange::For(FieldKind kind) {
    switch (kind) {
        // A double holds the limits of a 32-bit int exactly, so one pair of doubles serves whole
        // and fractional kinds alike.
        case FieldKind::Int: return {static_cast<double>(INT_MIN), static_cast<double>(INT_MAX)};
        case FieldKind::Color: return {0, 1};
        default: return {-1e6, 1e6};
    }
}

}  // namespace Brackenholt
