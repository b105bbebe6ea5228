/*
 * Builds the one-line message that what() returns and keeps the four parts beside it, so that a
 * catcher can read them without taking the text apart.
 */
#include "platform/content/ContentError.h"

#include <cstdio>

namespace Brackenholt {

namespace {

// Names come from the content itself: a key holding a line break must not break the one line.
void AppendOnOneLine(std::string& out, const std::string& text) {
    for (char c : text) {
        // Plain char may be signed, and a UTF-8 byte such as 0xC3 would then compare below 0x20
        // and be escaped.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else if (c == '\t') out += "\\t";
        else if (byte < 0x20 || byte == 0x7f) {
            // An escape such as \x07 needs four characters and the terminator, so it fits.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
            out += escaped;
        } else out += c;
    }
}

}  // namespace

// The base is built before the members, so Format reads the parameters before they are moved from.
ContentError::ContentError(std::string file, std::string path, std::string field, std::string problem)
    : std::runtime_error(Format(file, path, field, problem)),
      mFile(std::move(file)),
      mPath(std::move(path)),
      mField(std::move(field)),
      mProblem(std::move(problem)) {}

std::string ContentError::Format(const std::string& file, const std::string& path, const std::string& field,
                                 const std::string& problem) {
    std::string out;
    for (const std::string* part : {&file, &path, &field}) {
        // File a.json, no path, field speed and problem "too big" give "a.json: speed: too big".
        if (part->empty()) continue;
        AppendOnOneLine(out, *part);
        out += ": ";
    }
    AppendOnOneLine(out, problem);
    return out;
}

}  // namespace Brackenholt
