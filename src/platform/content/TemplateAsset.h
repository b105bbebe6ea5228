#pragma once
#include <string>

#include "platform/core/Handle.h"

namespace Brackenholt {

/// A loaded template, found by name in Engine::Assets() under the kind "Template": its
/// prototype tree lives for the whole run and is only ever copied.
struct TemplateAsset {
    static constexpr const char* AssetTypeName = "Template";
    std::string Name;
    /// The file it was read from, for messages of checks made after loading.
    std::string File;
    ObjectHandle Prototype;
};

}  // namespace Brackenholt
