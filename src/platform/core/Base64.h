#pragma once
#include <optional>
#include <string>
#include <string_view>

namespace Brackenholt {

/// Bytes as text, for stores and files that hold only text (RFC 4648, with padding).
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    /// Null when the text is not base64 (a wrong character, length or padding).
    static std::optional<std::string> Decode(std::string_view text);
};

}  // namespace Brackenholt
