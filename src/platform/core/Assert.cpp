/*
 * Prints the message, condition and place to stderr, then aborts without unwinding the stack.
 */
#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace Brackenholt {
void AssertFailed(const char* expr, const char* message, const char* file, int line) {
    std::fprintf(stderr, "brackenholt: assertion failed: %s (%s) at %s:%d\n", message, expr, file, line);
    std::abort();
}
}  // namespace Brackenholt
