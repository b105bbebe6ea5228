#pragma once
// Private to the engine layer: game code reads content through ContentNode.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/core/JsonDepth.h is private to the engine layer (src/platform)"
#endif
#include <string_view>

namespace Brackenholt {

/// How deeply a JSON text nests, judged before it is parsed: deep nesting only serves to
/// overflow the stack of code that walks the tree. (The JSON library's parser callback could
/// judge it too, but its callback parser rescans an array at the end of every object in it,
/// which makes a file of many objects quadratic to read.)
class JsonDepth {
public:
    /// Whether brackets nest deeper than `limit` anywhere outside strings; one pass.
    static bool Exceeds(std::string_view text, int limit);
};

}  // namespace Brackenholt
