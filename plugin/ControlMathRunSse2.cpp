// The LFOs' run forms in two lanes of SSE2, the baseline every x86-64 processor runs, and the
// choice of the widest form the processor has, made once.
#include "plugin/ControlMathVectors.h"

#include <emmintrin.h>

namespace controlmath::runs
{
namespace
{
struct Sse2Doubles
{
    static constexpr int width = 2;
    __m128d v;

    explicit Sse2Doubles (__m128d value)
        : v (value)
    {
    }
    explicit Sse2Doubles (double x)
        : v (_mm_set1_pd (x))
    {
    }
    static Sse2Doubles Broadcast (double x) { return Sse2Doubles (x); }

    // Two loads, not one of both: the floats were most likely just stored one by one, and a
    // load across two stores waits for both to reach the cache.
    static Sse2Doubles LoadFloats (const float* x)
    {
        return Sse2Doubles (_mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (x), _mm_load_ss (x + 1))));
    }
    static void StoreFloats (Sse2Doubles value, float* out)
    {
        _mm_storel_epi64 (reinterpret_cast<__m128i*> (out), _mm_castps_si128 (_mm_cvtpd_ps (value.v)));
    }
};

Sse2Doubles operator+ (Sse2Doubles a, Sse2Doubles b)
{
    return Sse2Doubles (_mm_add_pd (a.v, b.v));
}
Sse2Doubles operator- (Sse2Doubles a, Sse2Doubles b)
{
    return Sse2Doubles (_mm_sub_pd (a.v, b.v));
}
Sse2Doubles operator* (Sse2Doubles a, Sse2Doubles b)
{
    return Sse2Doubles (_mm_mul_pd (a.v, b.v));
}
Sse2Doubles Abs (Sse2Doubles a)
{
    return Sse2Doubles (_mm_andnot_pd (_mm_set1_pd (-0.0), a.v));
}
Sse2Doubles Less (Sse2Doubles a, Sse2Doubles b)
{
    return Sse2Doubles (_mm_cmplt_pd (a.v, b.v));
}
Sse2Doubles Greater (Sse2Doubles a, Sse2Doubles b)
{
    return Sse2Doubles (_mm_cmpgt_pd (a.v, b.v));
}
Sse2Doubles Select (Sse2Doubles mask, Sse2Doubles ifTrue, Sse2Doubles ifFalse)
{
    return Sse2Doubles (_mm_or_pd (_mm_and_pd (mask.v, ifTrue.v), _mm_andnot_pd (mask.v, ifFalse.v)));
}
// k + 1023 in the exponent's bits: k lies in the shifted sum's low bits.
Sse2Doubles TwoToThe (Sse2Doubles shifted)
{
    const auto biased = _mm_add_epi64 (_mm_castpd_si128 (shifted.v), _mm_set1_epi64x (1023));
    return Sse2Doubles (_mm_castsi128_pd (_mm_slli_epi64 (biased, 52)));
}
} // namespace

Forms Sse2()
{
    return { SinOfTurnsVectors<Sse2Doubles>, ExpVectors<Sse2Doubles> };
}

bool HasAvx2()
{
    __builtin_cpu_init();
    return __builtin_cpu_supports ("avx2");
}

namespace
{
// Chosen when the library loads: a function's static would be chosen at its first call, on the
// audio thread, behind the lock that guards its initialisation.
const Forms best = HasAvx2() ? Avx2() : Sse2();
} // namespace

const Forms& Best()
{
    return best;
}
} // namespace controlmath::runs
