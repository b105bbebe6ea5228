#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Brackenholt {

namespace {

// One per process, as a host sets it once at start (there are no threads).
AssertHandler gHandler = nullptr;

void PrintFailure(const char* expr, const char* message, const char* file, int line) {
    std::fprintf(stderr, "brackenholt: assertion failed: %s (%s) at %s:%d\n", message, expr, file, line);
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler handler) {
    AssertHandler previous = gHandler;
    gHandler = handler;
    return previous;
}

void AssertFailed(const char* expr, const char* message, const char* file, int line) {
    (gHandler ? gHandler : &PrintFailure)(expr, message, file, line);
    std::fflush(stderr);
    std::abort();
}

}  // namespace Brackenholt
