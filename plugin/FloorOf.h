#pragma once

#include <cmath>
#include <cstdint>

// floor (x) without a library call. Baseline x86-64 has no rounding instruction for doubles, so
// std::floor is a call through the C library; the control-rate update takes several floors per
// sample. Any double of magnitude 2^52 or more is already whole, and NaN and infinities pass
// through, as they do through std::floor.
inline double FloorOf (double x)
{
    if (! (std::abs (x) < 4503599627370496.0)) // 2^52
        return x;

    const auto truncated = (double) (std::int64_t) x;
    return truncated > x ? truncated - 1.0 : truncated;
}
