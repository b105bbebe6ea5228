#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "SpriteModel.h"

namespace Brackenholt::SpritePack {

/// Reads sprite sources (the format is described in content/sprites/README.md).
/// Parsing is strict: the first problem throws a ContentError naming file and line.
class SpriteSourceParser {
public:
    void ParseFile(const std::filesystem::path& file);
    /// Parses `text` as if read from `fileName`; palette imports resolve next to that name.
    void ParseText(const std::string& text, const std::string& fileName);
    /// Resolves mirrors and checks every animation frame; call once after all files.
    SpriteProject Finish();
    /// Parses every file and finishes; on the first problem says it on stderr and returns false.
    static bool ReadFiles(const std::vector<std::filesystem::path>& files, SpriteProject& project);

private:
    friend class SourceFileReader;
    void AddSprite(SpriteDef sprite);
    void AddAnimation(AnimationDef animation);
    void ResolveMirror(SpriteDef& sprite, const SourceLocation& origin, int depth);

    SpriteProject mProject;
    std::map<std::string, std::size_t> mSpriteIndex;
    std::map<std::string, std::size_t> mAnimationIndex;
};

}  // namespace Brackenholt::SpritePack
