/*
 * Loads content files as JSON trees and converts JSON values to engine field types, wording
 * failures for a person to read. ParseFile reports by throwing ContentError, while CheckRange and
 * ReadPlain return the problem as text, empty on success. ReadPlain checks the range of numeric
 * kinds first, then picks a reader by FieldKind; a reader that returns false leads to a message
 * built from Expected and Describe. The out pointer is cast without a check, so the caller must
 * pass the type that belongs to the kind.
 */
#include "platform/content/ContentJson.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/content/ContentError.h"
#include "platform/core/BoundedFile.h"
#include "platform/core/JsonDepth.h"

namespace Brackenholt {

namespace {

using nlohmann::json;

// Eight times the deepest authored file: deeper nesting only serves to overflow the stack of
// the code that walks the tree (the builder, messages that print a value).
constexpr int kDeepestNesting = 128;

// A number past the float range would become infinite: it is not a float.
bool ReadFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // 1e39 is a finite double but lies above the largest float, about 3.4e38, so it is refused
    // before the cast.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) return false;
    out = static_cast<float>(d);
    return true;
}

// nlohmann keeps non-negative integers as unsigned and negative ones as signed, so each is
// compared in its own 64-bit type before it is narrowed. 3000000000 is refused because it is above
// 2147483647.
bool ReadInt(const json& j, int& out) {
    if (j.is_number_integer()) {
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return false;
            out = static_cast<int>(u);
            return true;
        }
        auto v = j.get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (!j.is_number_float()) return false;
    double d = j.get<double>();
    // 3.0 is a whole number; 2.5 and 1e12 are not ints.
    if (std::floor(d) != d || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max()) return false;
    out = static_cast<int>(d);
    return true;
}

// A bad second element fails after out.x is already written, so callers that must keep their old
// value pass a local.
bool ReadVec2(const json& j, Vec2& out) {
    if (!j.is_array() || j.size() != 2) return false;
    return ReadFloat(j[0], out.x) && ReadFloat(j[1], out.y);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#FF8000" runs the loop three times and gives 1, 128/255 (about 0.502) and 0, with alpha left at
// 1. The nine-character form adds a fourth round for alpha.
bool ReadHexColor(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float parts[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = Color{parts[0], parts[1], parts[2], parts[3]};
    return true;
}

// The array form needs all four numbers; only the text form may leave alpha out. As in ReadVec2, a
// failure can leave out partly written.
bool ReadColor(const json& j, Color& out) {
    if (j.is_string()) return ReadHexColor(j.get<std::string>(), out);
    if (!j.is_array() || j.size() != 4) return false;
    return ReadFloat(j[0], out.r) && ReadFloat(j[1], out.g) && ReadFloat(j[2], out.b) && ReadFloat(j[3], out.a);
}

// nlohmann reports "... parse error at line 3, column 7: syntax error ..."; keep what follows.
std::string ParseProblem(const std::string& what) {
    // Looking for the colon from "column " onwards skips any earlier one. Text without this
    // pattern is returned whole.
    auto at = what.find("column ");
    if (at != std::string::npos) {
        auto colon = what.find(": ", at);
        if (colon != std::string::npos) return what.substr(colon + 2);
    }
    return what;
}

void LineAndColumn(const std::string& text, std::size_t byte, std::size_t& line, std::size_t& column) {
    line = 1;
    column = 1;
    // nlohmann's byte counts the character that failed, 1-based.
    std::size_t end = byte == 0 ? 0 : std::min(byte - 1, text.size());
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
}

}  // namespace

json ContentJson::ParseFile(const std::string& path) {
    std::string text;
    std::string problem;
    if (!BoundedFile::Read(path, BoundedFile::kContentBytes, text, problem))
        throw ContentError(path, "", "", problem);
    // Judged before parsing, so the deep tree is never built.
    if (JsonDepth::Exceeds(text, kDeepestNesting))
        throw ContentError(path, "", "", "nested more than " + std::to_string(kDeepestNesting) + " levels deep");
    // Both nlohmann errors caught here leave as ContentError with the file's path, so the caller
    // sees them in the same form as a failed read.
    try {
        return json::parse(text);
    } catch (const json::parse_error& e) {
        std::size_t line, column;
        LineAndColumn(text, e.byte, line, column);
        throw ContentError(path, "", "",
                           "line " + std::to_string(line) + ", column " + std::to_string(column) +
                               ": malformed JSON: " + ParseProblem(e.what()));
    } catch (const json::out_of_range& e) {
        // A number too large for a double: nlohmann gives no position for it.
        std::string what = e.what();
        // Cuts off nlohmann's bracketed exception id, together with the bracket and the space
        // after it.
        throw ContentError(path, "", "", "malformed JSON: " + what.substr(what.find(']') + 2));
    }
}

// Keeps messages short: an object is never printed, a long array is given by its count, and other
// text over 40 characters is cut to 37 plus three dots. Strings keep their JSON quotes, so "3" can
// be told from 3.
std::string ContentJson::Describe(const json& value) {
    if (value.is_object()) return "an object";
    std::string text = value.dump();
    if (value.is_array() && text.size() > 40)
        return "an array of " + std::to_string(value.size()) + (value.size() == 1 ? " value" : " values");
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

std::string ContentJson::Expected(FieldKind kind) {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int (a whole number)";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "vector2 [x, y]";
        case FieldKind::Vec3: return "vector3 [x, y] or [x, y, z]";
        case FieldKind::Color: return "colour [r, g, b, a], \"#RRGGBB\" or \"#RRGGBBAA\"";
        case FieldKind::Object: return "object reference {\"path\": \"A/B\"} or {\"template\": \"Name\"}";
        case FieldKind::ObjectList: return "list of object references";
        case FieldKind::Component: return "component reference {\"path\": \"A/B\", \"component\": \"Type\"}";
        case FieldKind::Asset: return "asset name";
        case FieldKind::AssetList: return "list of asset names";
        case FieldKind::StringList: return "list of strings";
        case FieldKind::Vec2List: return "list of vector2 [[x, y], ...]";
        case FieldKind::Enum: return "enumeration name";
    }
    // Reached only by a value without a case above, so a new FieldKind needs its wording added
    // there.
    return "?";
}

namespace {

// Whole numbers print without decimals, 100 rather than 100.000000. The 1e15 limit keeps the cast
// within long long and sends infinities to the stream.
std::string NumberText(double v) {
    if (std::floor(v) == v && std::fabs(v) < 1e15) return std::to_string(static_cast<long long>(v));
    std::ostringstream text;
    text << v;
    return text.str();
}

bool IsNumeric(FieldKind kind) {
    return kind == FieldKind::Int || kind == FieldKind::Float || kind == FieldKind::Vec2 || kind == FieldKind::Vec3 ||
           kind == FieldKind::Color || kind == FieldKind::Vec2List;
}

}  // namespace

// Applies the one range to each number at any depth and returns the first problem: [0.5, 3]
// against 0 to 1 gives "must be from 0 to 1, got 3". Values that are not numbers pass, since the
// readers judge the shape.
std::string ContentJson::CheckRange(const json& value, const NumberRange& range) {
    if (value.is_array()) {
        for (const json& item : value)
            if (std::string problem = CheckRange(item, range); !problem.empty()) return problem;
        return {};
    }
    if (!value.is_number()) return {};
    const double v = value.get<double>();
    if (range.Contains(v)) return {};
    return "must be from " + NumberText(range.Min) + " to " + NumberText(range.Max) + ", got " + Describe(value);
}

std::string ContentJson::ReadPlain(const json& value, FieldKind kind, void* out) {
    return ReadPlain(value, kind, out, NumberRange::For(kind));
}

// On failure out keeps its old value: the int and float readers write only when they succeed, and
// the other kinds are built in a local or tested first.
std::string ContentJson::ReadPlain(const json& value, FieldKind kind, void* out, const NumberRange& range) {
    // Numbers are judged before they are stored: a float that would be infinite never is.
    if (IsNumeric(kind) && value.is_array() == (kind != FieldKind::Int && kind != FieldKind::Float)) {
        // Reached only when the value is an array exactly where the kind wants one. A list given
        // for an int, or a number for a vector, gets the "expected ..., got ..." message instead,
        // and a colour written as text has no range to check.
        std::string problem = CheckRange(value, range);
        if (!problem.empty()) return problem;
    }
    bool ok = false;
    switch (kind) {
        case FieldKind::Bool:
            if ((ok = value.is_boolean())) *static_cast<bool*>(out) = value.get<bool>();
            break;
        case FieldKind::Int: ok = ReadInt(value, *static_cast<int*>(out)); break;
        case FieldKind::Float: ok = ReadFloat(value, *static_cast<float*>(out)); break;
        case FieldKind::String:
            if ((ok = value.is_string())) *static_cast<std::string*>(out) = value.get<std::string>();
            break;
        case FieldKind::Vec2: {
            Vec2 v;
            if ((ok = ReadVec2(value, v))) *static_cast<Vec2*>(out) = v;
            break;
        }
        case FieldKind::Vec3: {
            Vec3 v;
            // A two-element vector gets z = 0 here; a caller that wants another z calls ReadVec3
            // itself.
            if ((ok = ReadVec3(value, v, 0))) *static_cast<Vec3*>(out) = v;
            break;
        }
        case FieldKind::Color: {
            Color c;
            if ((ok = ReadColor(value, c))) *static_cast<Color*>(out) = c;
            break;
        }
        case FieldKind::StringList: {
            std::vector<std::string> list;
            // An empty array is valid and replaces the old contents with an empty list. The first
            // element that is not a string ends the loop and the partial list is dropped.
            ok = value.is_array();
            for (std::size_t i = 0; ok && i < value.size(); ++i) {
                ok = value[i].is_string();
                if (ok) list.push_back(value[i].get<std::string>());
            }
            if (ok) *static_cast<std::vector<std::string>*>(out) = std::move(list);
            break;
        }
        case FieldKind::Vec2List: {
            std::vector<Vec2> list;
            ok = value.is_array();
            for (std::size_t i = 0; ok && i < value.size(); ++i) {
                Vec2 v;
                ok = ReadVec2(value[i], v);
                // A vector that failed is pushed too, but the loop then ends and the list is not
                // stored.
                list.push_back(v);
            }
            if (ok) *static_cast<std::vector<Vec2>*>(out) = std::move(list);
            break;
        }
        // Object, component, asset and enumeration kinds, and the lists of objects and assets, end
        // here with out untouched.
        default: return "this field cannot be read as a plain value";
    }
    return ok ? std::string() : "expected " + Expected(kind) + ", got " + Describe(value);
}

bool ContentJson::ReadVec3(const json& value, Vec3& out, float fillZ) {
    if (!value.is_array() || (value.size() != 2 && value.size() != 3)) return false;
    // [1, 2] with fillZ 5 gives (1, 2, 5), while a third element replaces the fill. Reading into a
    // local keeps out unchanged when a later element is bad.
    Vec3 v{0, 0, fillZ};
    if (!ReadFloat(value[0], v.x) || !ReadFloat(value[1], v.y)) return false;
    if (value.size() == 3 && !ReadFloat(value[2], v.z)) return false;
    out = v;
    return true;
}

}  // namespace Brackenholt
