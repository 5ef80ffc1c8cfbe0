// SLEEF picks its widest code path at run time, so the plug-in's maths may differ slightly
// between machines. Every path this processor can run must agree with the baseline SSE2 one
// and with the C library to within a few units in the last place, over the arguments the
// filter designs and the soft limiter use.
#include "plugin/VectorMath.h"

#include <sleef.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace
{
using VectorFunction = __m128d (*) (__m128d);

// SLEEF declares its functions with const-qualified results; these give them one plain type.
template <auto function>
__m128d plain (__m128d x)
{
    return function (x);
}

template <auto sinCos>
__m128d cosineOf (__m128d x)
{
    return sinCos (x).y;
}

struct MathPath
{
    std::string name;
    bool available;
    VectorFunction sin, tan, exp, cosOfSinCos;
};

std::vector<MathPath> pathsOfThisProcessor()
{
    __builtin_cpu_init();
    return {
        { "dispatched", true, plain<Sleef_sind2_u35>, plain<Sleef_tand2_u35>, plain<Sleef_expd2_u10>,
          cosineOf<Sleef_sincosd2_u35> },
        { "sse4", __builtin_cpu_supports ("sse4.1") != 0, plain<Sleef_sind2_u35sse4>,
          plain<Sleef_tand2_u35sse4>, plain<Sleef_expd2_u10sse4>, cosineOf<Sleef_sincosd2_u35sse4> },
        { "avx2128", __builtin_cpu_supports ("avx2") != 0 && __builtin_cpu_supports ("fma") != 0,
          plain<Sleef_sind2_u35avx2128>, plain<Sleef_tand2_u35avx2128>, plain<Sleef_expd2_u10avx2128>,
          cosineOf<Sleef_sincosd2_u35avx2128> },
    };
}

double lane (VectorFunction f, double x)
{
    return _mm_cvtsd_f64 (f (_mm_set1_pd (x)));
}

// Within eight units in the last place of each other: two 3.5-ulp results may differ by seven.
bool agree (double a, double b)
{
    return std::abs (a - b) <=
           8.0 * std::numeric_limits<double>::epsilon() * std::max (std::abs (a), 1.0e-300);
}

struct Case
{
    const char* name;
    VectorFunction MathPath::*function;
    VectorFunction baseline;
    double (*library) (double);
    double from, to; // the arguments the plug-in passes
};

const Case cases[] = {
    // Warped cutoff angles up to just below a quarter turn, and the soft limiter's range.
    { "tan", &MathPath::tan, plain<Sleef_tand2_u35sse2>, std::tan, 1.0e-5, 1.5707 },
    { "sin", &MathPath::sin, plain<Sleef_sind2_u35sse2>, std::sin, -3.2, 3.2 },
    { "cos of sincos", &MathPath::cosOfSinCos, cosineOf<Sleef_sincosd2_u35sse2>, std::cos, -3.2, 3.2 },
    // The resonance peaks' hyperbolic sine is built from it.
    { "exp", &MathPath::exp, plain<Sleef_expd2_u10sse2>, std::exp, -1.0, 1.0 },
};
} // namespace

TEST (VectorMathPaths, EveryAvailablePathAgreesWithTheBaselineAndTheLibrary)
{
    constexpr int points = 4001;

    for (const auto& path : pathsOfThisProcessor())
    {
        if (! path.available)
            continue;

        for (const auto& c : cases)
        {
            for (int i = 0; i < points; ++i)
            {
                const auto x = c.from + (c.to - c.from) * i / (points - 1);
                const auto ours = lane (path.*c.function, x);
                ASSERT_TRUE (agree (ours, lane (c.baseline, x)))
                    << path.name << " " << c.name << " (" << x << ")";
                ASSERT_TRUE (agree (ours, c.library (x))) << path.name << " " << c.name << " (" << x << ")";
            }
        }
    }
}
