#pragma once

#include "plugin/StereoDouble.h"

#include <sleef.h>

// Two-lane double transcendental functions from SLEEF. Each call goes through SLEEF's run-time
// dispatch, which picks the widest instruction set the processor has (SSE2 on any x86-64,
// SSE4.1 or AVX2 with FMA where present). The 3.5-ulp variants cost about half the 1-ulp ones;
// an error of a few units in the last place of a double is far below anything audible or
// anything the coefficients' own rounding adds.
namespace vectormath
{
inline StereoDouble Sin (StereoDouble x)
{
    return StereoDouble (Sleef_sind2_u35 (x.Raw()));
}

inline StereoDouble Tan (StereoDouble x)
{
    return StereoDouble (Sleef_tand2_u35 (x.Raw()));
}

inline void SinCos (StereoDouble x, StereoDouble& sine, StereoDouble& cosine)
{
    const auto both = Sleef_sincosd2_u35 (x.Raw());
    sine = StereoDouble (both.x);
    cosine = StereoDouble (both.y);
}

// For arguments of moderate size only (the resonance peaks' are within 0.1 .. 1), where the
// two exponentials lose at most a few bits to cancellation: one exponential and a division
// cost less than SLEEF's sinh, which guards the whole range.
inline StereoDouble SinhOfModerate (StereoDouble x)
{
    const auto e = StereoDouble (Sleef_expd2_u10 (x.Raw()));
    return (e - StereoDouble (1.0) / e) * StereoDouble (0.5);
}
} // namespace vectormath
