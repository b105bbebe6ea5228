#pragma once
#include <memory>
#include <type_traits>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Fields.h"

namespace Brackenholt::Detail {

template <class T, class = void>
struct HasDeclareFields : std::false_type {};
template <class T>
struct HasDeclareFields<T, std::void_t<decltype(T::DeclareFields(std::declval<FieldList<T>&>()))>> : std::true_type {};

template <class T>
bool RegisterComponentType(const char* name) {
    auto type = std::make_unique<ComponentType>();
    type->Name = name;
    type->Id = TypeIdOf<T>();
    if constexpr (!std::is_abstract_v<T>) {
        type->Create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        type->Callbacks = CallbacksOf<T>();
    }
    if constexpr (HasDeclareFields<T>::value) {
        FieldList<T> list(type->Fields);
        T::DeclareFields(list);
    }
    ComponentRegistry::Instance().Add(std::move(type));
    return true;
}

}  // namespace Brackenholt::Detail

/// Registers a component type under its C++ name, with the fields its static
/// `DeclareFields(FieldList<T>&)` declares (fields of base classes are declared by calling
/// the base's DeclareFields first). Put it in the type's .cpp, inside the namespace.
#define BH_REGISTER_COMPONENT(Type) \
    [[maybe_unused]] static const bool kRegistered_##Type = ::Brackenholt::Detail::RegisterComponentType<Type>(#Type)
