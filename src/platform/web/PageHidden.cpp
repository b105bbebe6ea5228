#include "platform/web/PageHidden.h"

#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Brackenholt {

namespace {

std::function<void()>& Hook() {
    static std::function<void()> hook;
    return hook;
}

}  // namespace

void PageHidden::SetHook(std::function<void()> hook) { Hook() = std::move(hook); }

void PageHidden::Notify() {
    if (Hook()) Hook()();
}

}  // namespace Brackenholt

#ifdef __EMSCRIPTEN__
// Called by the page's pagehide and visibilitychange handlers, between frames.
extern "C" EMSCRIPTEN_KEEPALIVE void brackenholt_page_hidden() { Brackenholt::PageHidden::Notify(); }
#endif
