#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/content/ContentNode.h"

namespace Brackenholt {

/// Makes one data asset from the root object of its file `content/data/<Kind>/<Name>.json`.
using DataParser = std::function<std::shared_ptr<const void>(const ContentNode& root)>;

/// The data kinds game code declares once (wave scripts, ...), by the kind's name.
/// Filled by static registration; every content loader starts with these.
class DataKindRegistry {
public:
    struct Entry {
        std::string Kind;
        DataParser Parse;
    };

    static DataKindRegistry& Instance();
    bool Add(std::string kind, DataParser parse);
    const std::vector<Entry>& All() const { return mEntries; }

    /// A parser for the asset type T from a function that returns a T by value.
    template <class T>
    static DataParser ParserFor(T (*parse)(const ContentNode&)) {
        return [parse](const ContentNode& root) -> std::shared_ptr<const void> {
            return std::make_shared<const T>(parse(root));
        };
    }

private:
    std::vector<Entry> mEntries;
};

}  // namespace Brackenholt

/// Registers the data kind `Type::AssetTypeName`, read by `Type Function(const ContentNode&)`.
/// Put it in a .cpp, inside the namespace.
#define BH_REGISTER_DATA_KIND(Type, Function)                                                              \
    [[maybe_unused]] static const bool kDataKind_##Type = ::Brackenholt::DataKindRegistry::Instance().Add( \
        Type::AssetTypeName, ::Brackenholt::DataKindRegistry::ParserFor<Type>(&Function))
