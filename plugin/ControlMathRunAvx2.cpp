// The LFOs' run forms in four lanes of AVX2. Everything from the target pragma on is built for
// it, and runs only where HasAvx2() says the processor has it; the target leaves out fused
// multiply-adds, so the results stay those of the scalar forms. The one header after it
// includes nothing, so no shared inline code is built for AVX2 by accident.
#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2")
#endif

#include "plugin/ControlMathVectors.h"

namespace controlmath::runs
{
namespace
{
struct Avx2Doubles
{
    static constexpr int width = 4;
    __m256d v;

    explicit Avx2Doubles (__m256d value)
        : v (value)
    {
    }
    explicit Avx2Doubles (double x)
        : v (_mm256_set1_pd (x))
    {
    }
    static Avx2Doubles Broadcast (double x) { return Avx2Doubles (x); }
    static Avx2Doubles LoadFloats (const float* x)
    {
        return Avx2Doubles (_mm256_cvtps_pd (_mm_loadu_ps (x)));
    }
    static void StoreFloats (Avx2Doubles value, float* out)
    {
        _mm_storeu_ps (out, _mm256_cvtpd_ps (value.v));
    }
};

Avx2Doubles operator+ (Avx2Doubles a, Avx2Doubles b)
{
    return Avx2Doubles (_mm256_add_pd (a.v, b.v));
}
Avx2Doubles operator- (Avx2Doubles a, Avx2Doubles b)
{
    return Avx2Doubles (_mm256_sub_pd (a.v, b.v));
}
Avx2Doubles operator* (Avx2Doubles a, Avx2Doubles b)
{
    return Avx2Doubles (_mm256_mul_pd (a.v, b.v));
}
Avx2Doubles Abs (Avx2Doubles a)
{
    return Avx2Doubles (_mm256_andnot_pd (_mm256_set1_pd (-0.0), a.v));
}
Avx2Doubles Less (Avx2Doubles a, Avx2Doubles b)
{
    return Avx2Doubles (_mm256_cmp_pd (a.v, b.v, _CMP_LT_OQ));
}
Avx2Doubles Greater (Avx2Doubles a, Avx2Doubles b)
{
    return Avx2Doubles (_mm256_cmp_pd (a.v, b.v, _CMP_GT_OQ));
}
Avx2Doubles Select (Avx2Doubles mask, Avx2Doubles ifTrue, Avx2Doubles ifFalse)
{
    return Avx2Doubles (_mm256_blendv_pd (ifFalse.v, ifTrue.v, mask.v));
}
// k + 1023 in the exponent's bits: k lies in the shifted sum's low bits.
Avx2Doubles TwoToThe (Avx2Doubles shifted)
{
    const auto biased = _mm256_add_epi64 (_mm256_castpd_si256 (shifted.v), _mm256_set1_epi64x (1023));
    return Avx2Doubles (_mm256_castsi256_pd (_mm256_slli_epi64 (biased, 52)));
}
} // namespace

Forms Avx2()
{
    return { SinOfTurnsVectors<Avx2Doubles>, ExpVectors<Avx2Doubles> };
}
} // namespace controlmath::runs

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
