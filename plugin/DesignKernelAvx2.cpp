// The design kernel in four lanes of AVX2 with fused multiply-adds. Everything from the
// target pragma on is built for those instructions, and runs only where HasAvx2() says the
// processor has them; every header comes before it, so no shared inline code is built for
// them by accident.
#include "plugin/DesignBatch.h"
#include "plugin/ResonancePeakFilter.h"

#include <immintrin.h>

#if defined(__clang__)
#pragma clang attribute push(__attribute__((target("avx2,fma"))), apply_to = function)
#else
#pragma GCC push_options
#pragma GCC target("avx2,fma")
#endif

// sleef.h declares its four-lane functions only when the whole file is built for AVX.
extern "C"
{
    __m256 Sleef_expf8_u10avx2 (__m256);
}

namespace designkernel
{
namespace
{
struct Avx2Vector
{
    static constexpr int width = 4;
    __m256d v;

    static Avx2Vector Load (const double* p) { return { _mm256_load_pd (p) }; }
    static Avx2Vector Broadcast (double x) { return { _mm256_set1_pd (x) }; }
    void Store (double* p) const { _mm256_store_pd (p, v); }
    void StorePairs (double* p) const
    {
        _mm256_store_pd (p, _mm256_permute4x64_pd (v, 0x50));
        _mm256_store_pd (p + 4, _mm256_permute4x64_pd (v, 0xfa));
    }
};

// Free functions, not friends defined in the class, so that they are built for the target
// the file asks for.
Avx2Vector operator+ (Avx2Vector a, Avx2Vector b)
{
    return { _mm256_add_pd (a.v, b.v) };
}
Avx2Vector operator- (Avx2Vector a, Avx2Vector b)
{
    return { _mm256_sub_pd (a.v, b.v) };
}
Avx2Vector operator* (Avx2Vector a, Avx2Vector b)
{
    return { _mm256_mul_pd (a.v, b.v) };
}
Avx2Vector operator/ (Avx2Vector a, Avx2Vector b)
{
    return { _mm256_div_pd (a.v, b.v) };
}
Avx2Vector Min (Avx2Vector a, Avx2Vector b)
{
    return { _mm256_min_pd (a.v, b.v) };
}
Avx2Vector RoundToFloat (Avx2Vector a)
{
    return { _mm256_cvtps_pd (_mm256_cvtpd_ps (a.v)) };
}

void ExpOfFloats (Avx2Vector a, Avx2Vector b, Avx2Vector& expA, Avx2Vector& expB)
{
    const auto both = Sleef_expf8_u10avx2 (
        _mm256_insertf128_ps (_mm256_castps128_ps256 (_mm256_cvtpd_ps (a.v)), _mm256_cvtpd_ps (b.v), 1));
    expA = { _mm256_cvtps_pd (_mm256_castps256_ps128 (both)) };
    expB = { _mm256_cvtps_pd (_mm256_extractf128_ps (both, 1)) };
}
} // namespace
} // namespace designkernel

#include "plugin/DesignKernel.h"

void designkernel::DesignWithAvx2 (DesignBatch& batch)
{
    Design<Avx2Vector> (batch);

    // The compiler leaves the upper halves of the vector registers in use on some paths out of
    // here; the SSE2 code that runs next would then pay for every instruction on many
    // processors, the host's as well as the plug-in's.
    _mm256_zeroupper();
}

#if defined(__clang__)
#pragma clang attribute pop
#else
#pragma GCC pop_options
#endif
