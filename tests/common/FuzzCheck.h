#pragma once

// What every libFuzzer target checks with: a broken promise aborts, so that
// libFuzzer stops and keeps the input that broke it.

#include <cstdlib>

namespace fuzz {

inline void check(bool ok)
{
    if (!ok)
        std::abort();
}

} // namespace fuzz
