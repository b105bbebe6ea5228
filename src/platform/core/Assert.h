#pragma once

namespace Brackenholt {
[[noreturn]] void AssertFailed(const char* expr, const char* message, const char* file, int line);
}

/// Programmer errors: a broken assumption stops the program with a message. Bad data never
/// reaches an assert; it is reported and handled where it is read.
#define BH_ASSERT(expr, message)                                                    \
    do {                                                                            \
        if (!(expr)) ::Brackenholt::AssertFailed(#expr, message, __FILE__, __LINE__); \
    } while (false)
