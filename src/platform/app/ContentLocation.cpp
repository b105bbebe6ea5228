/*
 * Tries two folders beside and above the executable in turn and returns the first that stat finds;
 * the path may keep its `..` and nothing looks inside the folder.
 */
#include "platform/app/ContentLocation.h"

#include <sys/stat.h>

namespace Brackenholt {

namespace {

bool IsDirectory(const std::string& path) {
    struct stat info;
    // stat follows symbolic links, so a link to a folder counts as one.
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string DefaultContentDir(const std::string& executableDir) {
    std::string beside = executableDir + "/content";
    if (IsDirectory(beside)) return beside;
    std::string installed = executableDir + "/../share/brackenholt/content";
    if (IsDirectory(installed)) return installed;
    return beside;
}

}  // namespace Brackenholt
