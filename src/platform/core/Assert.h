#pragma once

namespace Brackenholt {

/// What a failed assert calls, with the failed expression, its message and where it is. The
/// program aborts when the handler returns; a host sets one to add what it knows (the frame,
/// the recording) or to report the failure its own way.
using AssertHandler = void (*)(const char* expr, const char* message, const char* file, int line);

/// Sets the handler of failed asserts for the whole process and returns the previous one;
/// null restores the default, which prints one line to stderr.
AssertHandler SetAssertHandler(AssertHandler handler);

[[noreturn]] void AssertFailed(const char* expr, const char* message, const char* file, int line);

}  // namespace Brackenholt

/// Programmer errors: a broken assumption stops the program with a message. Bad data never
/// reaches an assert; it is reported and handled where it is read.
#define BH_ASSERT(expr, message)                                                    \
    do {                                                                            \
        if (!(expr)) ::Brackenholt::AssertFailed(#expr, message, __FILE__, __LINE__); \
    } while (false)
