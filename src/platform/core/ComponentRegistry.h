#pragma once
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/TypeId.h"

namespace Brackenholt {

class Component;
struct FieldInfo;

/// Bit set of the calls a component type overrides, so the engine visits only those.
enum CallbackBits : unsigned {
    kCallsUpdate = 1u << 0,
    kCallsFixedUpdate = 1u << 1,
    kCallsCollisionEnter = 1u << 2,
};

/// What the engine knows of one component type: its name, how to make one, its fields.
struct ComponentType {
    std::string Name;
    TypeId Id = 0;
    std::function<std::unique_ptr<Component>()> Create;  // empty for abstract types
    std::vector<FieldInfo> Fields;
    unsigned Callbacks = 0;

    const FieldInfo* FindField(const std::string& name) const;
};

/// Every component type, by name and by C++ type. Filled by static registration.
class ComponentRegistry {
public:
    static ComponentRegistry& Instance();

    void Add(std::unique_ptr<ComponentType> type);
    const ComponentType* Find(const std::string& name) const;
    const ComponentType* Find(TypeId id) const;
    std::vector<const ComponentType*> All() const;

private:
    std::unordered_map<std::string, ComponentType*> mByName;
    std::unordered_map<TypeId, ComponentType*> mById;
    std::vector<std::unique_ptr<ComponentType>> mTypes;
};

}  // namespace Brackenholt
