#pragma once
// One spelling of the coroutine library for every toolchain we build with: the web
// toolchain's library has only the experimental header.
#if __has_include(<coroutine>)
#include <coroutine>
namespace Brackenholt::Co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace Brackenholt::Co
#else
#include <experimental/coroutine>
namespace Brackenholt::Co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace Brackenholt::Co
#endif
