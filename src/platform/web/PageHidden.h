#pragma once
#include <functional>

namespace Brackenholt {

/// What must happen at once when the page is hidden or left (a tab switch, a call, the page
/// being closed): no frame runs after that in a browser, so waiting for the next one is too
/// late. Called from the page's own hidden handler, before the save folder is written back.
/// Outside the browser nothing calls it; the window losing focus reaches the game as input.
class PageHidden {
public:
    /// One hook per process; an empty function removes it.
    static void SetHook(std::function<void()> hook);
    /// Runs the hook (the page's handler, and tests).
    static void Notify();
};

}  // namespace Brackenholt
