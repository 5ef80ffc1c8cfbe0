#pragma once

#include "plugin/StereoDouble.h"

#include <sleef.h>

// The sine of the resonance peaks' soft limiter, two lanes at a time, from SLEEF. Each call goes
// through SLEEF's run-time dispatch, which picks the widest instruction set the processor has
// (SSE2 on any x86-64, SSE4.1 or AVX2 with FMA where present). The 3.5-ulp variants cost about half the 1-ulp
// ones; an error of a few units in the last place of a double is far below anything audible or anything the
// coefficients' own rounding adds.
namespace vectormath
{
inline StereoDouble Sin (StereoDouble x)
{
    return StereoDouble (Sleef_sind2_u35 (x.Raw()));
}
} // namespace vectormath
