#pragma once
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Math.h"
#include "platform/core/TypeId.h"

namespace Brackenholt {

class Component;

/// A shared, immutable piece of loaded content (a sprite, a wave script, ...). T names its
/// kind for the content loader with `static constexpr const char* AssetTypeName`.
template <class T>
using AssetRef = std::shared_ptr<const T>;

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Object,      // ObjectHandle: a scene object or a template
    ObjectList,  // std::vector<ObjectHandle>
    Component,   // Ref<T>
    Asset,       // AssetRef<T>
    AssetList,   // std::vector<AssetRef<T>>
    StringList,  // std::vector<std::string>
    Vec2List,    // std::vector<Vec2>
    Enum,        // an enumeration, written in content by the names given to AddEnum
};

const char* FieldKindName(FieldKind kind);

/// The values a number read from content may take: every number of a field (each part of a
/// vector or colour, each item of a list) must be finite and within [Min, Max]. Declared with
/// the field (`.Within(0, 1000)`); a field that declares none gets its kind's default.
struct NumberRange {
    double Min = 0;
    double Max = 0;

    /// Ints: the int range. Floats and vectors: ±1e6, far beyond the arena yet safe for
    /// physics and drawing. Colours: 0 to 1.
    static NumberRange For(FieldKind kind);
    bool Contains(double value) const { return value >= Min && value <= Max; }
};

/// One public field of a component type, declared once; copying, content loading and
/// error messages all come from it.
struct FieldInfo {
    std::string Name;
    FieldKind Kind = FieldKind::Int;
    /// The asset type of an Asset or AssetList field (a Component field's type: TargetTypeName).
    std::string TargetType;
    std::function<void*(Component&)> Address;
    std::function<void(Component& dst, const Component& src)> Copy;
    /// For Component fields: whether a component may be stored in it.
    std::function<bool(const Component*)> Accepts;
    /// For Asset and AssetList fields: store (or append) a loaded asset of TargetType.
    std::function<void(Component&, std::shared_ptr<const void>)> StoreAsset;
    /// The C++ type a Component field accepts. Its name is looked up when asked for: fields are
    /// declared during static registration, when that type may not have registered yet.
    TypeId TargetId = 0;
    /// For AssetList fields: empty the list (so that content can replace it, not append).
    std::function<void(Component&)> ClearAssets;
    /// For Enum fields: the names of the values 0, 1, ..., and a setter by value index.
    std::vector<std::string> EnumNames;
    std::function<void(Component&, int)> SetEnum;
    /// For number fields (int, float, vectors, colours, lists of vectors).
    NumberRange Range;

    /// The name of the component type or asset type the field takes, for messages.
    std::string TargetTypeName() const;
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetRef : std::false_type {};
template <class T>
struct IsAssetRef<std::shared_ptr<const T>> : std::true_type {
    using Target = T;
};
template <class T>
struct IsAssetList : std::false_type {};
template <class T>
struct IsAssetList<std::vector<std::shared_ptr<const T>>> : std::true_type {
    using Target = T;
};

/// Collects the field declarations of component type C.
template <class C>
class FieldList {
public:
    explicit FieldList(std::vector<FieldInfo>& out) : mOut(out) {}

    /// B is C or one of its bases, so that a base's DeclareFields can be a template over C.
    template <class M, class B>
    FieldList& Add(const char* name, M B::*member) {
        static_assert(std::is_base_of_v<B, C>, "the field belongs to another type");
        FieldInfo f;
        f.Name = name;
        f.Kind = KindOf<M>();
        f.Address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
        f.Copy = [member](Component& dst, const Component& src) {
            static_cast<C&>(dst).*member = static_cast<const C&>(src).*member;
        };
        if constexpr (IsRef<M>::value) {
            using T = typename IsRef<M>::Target;
            f.TargetId = TypeIdOf<T>();
            f.Accepts = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        } else if constexpr (IsAssetRef<M>::value) {
            using T = typename IsAssetRef<M>::Target;
            f.TargetType = T::AssetTypeName;
            f.StoreAsset = [member](Component& c, std::shared_ptr<const void> a) {
                static_cast<C&>(c).*member = std::static_pointer_cast<const T>(a);
            };
        } else if constexpr (IsAssetList<M>::value) {
            using T = typename IsAssetList<M>::Target;
            f.TargetType = T::AssetTypeName;
            f.StoreAsset = [member](Component& c, std::shared_ptr<const void> a) {
                (static_cast<C&>(c).*member).push_back(std::static_pointer_cast<const T>(a));
            };
            f.ClearAssets = [member](Component& c) { (static_cast<C&>(c).*member).clear(); };
        }
        f.Range = NumberRange::For(f.Kind);
        mOut.push_back(std::move(f));
        return *this;
    }

    /// The range of the field declared last, for what it sets: a radius from 0, a colour
    /// part up to 1, a count below what can be drawn.
    FieldList& Within(double min, double max) {
        mOut.back().Range = NumberRange{min, max};
        return *this;
    }

    /// An enumeration field; content names its values, `names[i]` being the value i.
    template <class E, class B>
    FieldList& AddEnum(const char* name, E B::*member, std::vector<std::string> names) {
        static_assert(std::is_enum_v<E>, "AddEnum takes an enumeration member");
        static_assert(std::is_base_of_v<B, C>, "the field belongs to another type");
        FieldInfo f;
        f.Name = name;
        f.Kind = FieldKind::Enum;
        f.EnumNames = std::move(names);
        f.Address = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
        f.Copy = [member](Component& dst, const Component& src) {
            static_cast<C&>(dst).*member = static_cast<const C&>(src).*member;
        };
        f.SetEnum = [member](Component& c, int value) { static_cast<C&>(c).*member = static_cast<E>(value); };
        mOut.push_back(std::move(f));
        return *this;
    }

private:
    template <class M>
    static constexpr FieldKind KindOf() {
        if constexpr (std::is_same_v<M, bool>) return FieldKind::Bool;
        else if constexpr (std::is_same_v<M, int>) return FieldKind::Int;
        else if constexpr (std::is_same_v<M, float>) return FieldKind::Float;
        else if constexpr (std::is_same_v<M, std::string>) return FieldKind::String;
        else if constexpr (std::is_same_v<M, Vec2>) return FieldKind::Vec2;
        else if constexpr (std::is_same_v<M, Vec3>) return FieldKind::Vec3;
        else if constexpr (std::is_same_v<M, Color>) return FieldKind::Color;
        else if constexpr (std::is_same_v<M, ObjectHandle>) return FieldKind::Object;
        else if constexpr (std::is_same_v<M, std::vector<ObjectHandle>>) return FieldKind::ObjectList;
        else if constexpr (std::is_same_v<M, std::vector<std::string>>) return FieldKind::StringList;
        else if constexpr (std::is_same_v<M, std::vector<Vec2>>) return FieldKind::Vec2List;
        else if constexpr (IsRef<M>::value) return FieldKind::Component;
        else if constexpr (IsAssetRef<M>::value) return FieldKind::Asset;
        else if constexpr (IsAssetList<M>::value) return FieldKind::AssetList;
        else static_assert(sizeof(M) == 0, "this member type cannot be a declared field");
    }

    std::vector<FieldInfo>& mOut;
};

}  // namespace Brackenholt
