#pragma once
// Private to the engine layer: thrown and caught inside content loading, which reports it as a line of text.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/content/ContentError.h is private to the engine layer (src/platform)"
#endif
#include <stdexcept>
#include <string>

namespace Brackenholt {

/// Bad content found while loading: one line `<file>: <object path>: <field>: <problem>`
/// (empty parts are left out). Thrown only inside start-up loading, never per frame.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string path, std::string field, std::string problem);

    const std::string& File() const { return mFile; }
    const std::string& Path() const { return mPath; }
    const std::string& Field() const { return mField; }
    const std::string& Problem() const { return mProblem; }

    /// The one-line message for the given parts.
    static std::string Format(const std::string& file, const std::string& path, const std::string& field,
                              const std::string& problem);

private:
    std::string mFile;
    std::string mPath;
    std::string mField;
    std::string mProblem;
};

}  // namespace Brackenholt
