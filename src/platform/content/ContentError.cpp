#include "platform/content/ContentError.h"

namespace Brackenholt {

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
        if (part->empty()) continue;
        out += *part;
        out += ": ";
    }
    out += problem;
    return out;
}

}  // namespace Brackenholt
