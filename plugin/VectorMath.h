#pragma once

#include "plugin/StereoDouble.h"

#include <sleef.h>

// Two-lane double transcendental functions from SLEEF (1-ulp accuracy). Each call goes
// through SLEEF's run-time dispatch, which picks the widest instruction set the processor
// has (SSE2 on any x86-64, SSE4.1 or AVX2 with FMA where present).
namespace vectormath
{
inline StereoDouble Sin (StereoDouble x)
{
    return StereoDouble (Sleef_sind2_u10 (x.Raw()));
}

inline StereoDouble Tan (StereoDouble x)
{
    return StereoDouble (Sleef_tand2_u10 (x.Raw()));
}

inline StereoDouble Sinh (StereoDouble x)
{
    return StereoDouble (Sleef_sinhd2_u10 (x.Raw()));
}

inline void SinCos (StereoDouble x, StereoDouble& sine, StereoDouble& cosine)
{
    const auto both = Sleef_sincosd2_u10 (x.Raw());
    sine = StereoDouble (both.x);
    cosine = StereoDouble (both.y);
}
} // namespace vectormath
