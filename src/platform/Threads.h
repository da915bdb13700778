#pragma once
// Whether this build may start threads of its own. The web build has none (emscripten without
// its pthreads): there the work a thread would do is done on the main thread instead.

namespace tw {

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool PLATFORM_HAS_THREADS = false;
#else
inline constexpr bool PLATFORM_HAS_THREADS = true;
#endif

}  // namespace tw
