#pragma once
// Private to the engine layer: game code reads files only through the engine's loaders.
#ifndef BRACKENHOLT_ENGINE_INTERNAL
#error "platform/core/BoundedFile.h is private to the engine layer (src/platform)"
#endif
#include <cstddef>
#include <string>

namespace Brackenholt {

/// Reading a file the game was handed: it must be a regular file (not a folder, a device or a
/// pipe) of at most a stated size, so that no file makes the game wait forever or read until
/// memory runs out. Problems come back as a short phrase to follow the file's name, e.g.
/// "is a folder, not a file" or "cannot open the file".
class BoundedFile {
public:
    /// The largest content file (scenes, templates, data, sheets' descriptions).
    static constexpr std::size_t kContentBytes = std::size_t(16) << 20;
    /// The largest recording (an hour of touch input is a few MB).
    static constexpr std::size_t kRecordingBytes = std::size_t(64) << 20;
    /// The largest image, sound or font.
    static constexpr std::size_t kMediaBytes = std::size_t(64) << 20;

    /// The whole file into `out`; false with `problem` set when it is not a regular file of
    /// at most `maxBytes` or cannot be read.
    static bool Read(const std::string& path, std::size_t maxBytes, std::string& out, std::string& problem);
    /// Whether the file could be read so, for libraries that open files themselves.
    static bool Check(const std::string& path, std::size_t maxBytes, std::string& problem);
    /// "16 MB", "512 kB", "100 bytes".
    static std::string SizeText(std::size_t bytes);
};

}  // namespace Brackenholt
