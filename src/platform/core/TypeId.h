#pragma once
#include <cstdint>

namespace Brackenholt {

using TypeId = std::uintptr_t;

namespace Detail {
template <class T>
struct TypeIdTag {
    static constexpr char Tag = 0;
};
}  // namespace Detail

/// A process-wide id of a C++ type, without RTTI names.
template <class T>
TypeId TypeIdOf() {
    return reinterpret_cast<TypeId>(&Detail::TypeIdTag<T>::Tag);
}

}  // namespace Brackenholt
