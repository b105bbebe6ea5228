#pragma once
#include <cstdint>
#include <set>
#include <string>

namespace Brackenholt {

/// The repeat rule: one shared window that begins at a frame and holds the names asked for
/// in it, so that each name sounds at most once per window.
class RepeatWindow {
public:
    explicit RepeatWindow(int windowFrames) : mWindowFrames(windowFrames) {}

    /// Whether `name` may play at `frame`; an admitted name is remembered in the window.
    bool Admit(const std::string& name, std::uint64_t frame);

private:
    int mWindowFrames;
    bool mOpen = false;
    std::uint64_t mBegan = 0;
    std::set<std::string> mNames;
};

}  // namespace Brackenholt
