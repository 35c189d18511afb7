#pragma once
// Romsmith's fuzz targets share no code with Fenlor's support: a promise of
// the routine under test broke, so say which and abort, and the fuzzer keeps
// the input as a crash.
#include <cstdio>
#include <cstdlib>

namespace romsmith {

inline void Require(bool holds, const char* promise) {
    if (holds) return;
    std::fprintf(stderr, "Broken promise: %s\n", promise);
    std::abort();
}

}  // namespace romsmith
