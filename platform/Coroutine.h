#pragma once
// The coroutine types in namespace tr::co. Standard libraries that predate C++20's <coroutine>
// (the libc++ of some Emscripten releases) still ship them in <experimental/coroutine>.
#if __has_include(<coroutine>)
#include <coroutine>
namespace tr::co {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace tr::co
#else
#include <experimental/coroutine>
namespace tr::co {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace tr::co
#endif
