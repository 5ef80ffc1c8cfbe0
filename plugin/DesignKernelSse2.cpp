// The design kernel in two lanes of SSE2: the baseline every x86-64 processor runs.
#include "plugin/DesignBatch.h"
#include "plugin/ResonancePeakFilter.h"

#include <emmintrin.h>
#include <sleef.h>

namespace designkernel
{
namespace
{
struct Sse2Vector
{
    static constexpr int width = 2;
    __m128d v;

    static Sse2Vector Load (const double* p) { return { _mm_load_pd (p) }; }
    static Sse2Vector Broadcast (double x) { return { _mm_set1_pd (x) }; }
    void Store (double* p) const { _mm_store_pd (p, v); }
    void StorePairs (double* p) const
    {
        _mm_store_pd (p, _mm_unpacklo_pd (v, v));
        _mm_store_pd (p + 2, _mm_unpackhi_pd (v, v));
    }
};

// Free functions, not friends defined in the class, so that they are built for the target
// the file asks for.
Sse2Vector operator+ (Sse2Vector a, Sse2Vector b)
{
    return { _mm_add_pd (a.v, b.v) };
}
Sse2Vector operator- (Sse2Vector a, Sse2Vector b)
{
    return { _mm_sub_pd (a.v, b.v) };
}
Sse2Vector operator* (Sse2Vector a, Sse2Vector b)
{
    return { _mm_mul_pd (a.v, b.v) };
}
Sse2Vector operator/ (Sse2Vector a, Sse2Vector b)
{
    return { _mm_div_pd (a.v, b.v) };
}
Sse2Vector Min (Sse2Vector a, Sse2Vector b)
{
    return { _mm_min_pd (a.v, b.v) };
}
Sse2Vector RoundToFloat (Sse2Vector a)
{
    return { _mm_cvtps_pd (_mm_cvtpd_ps (a.v)) };
}

// SLEEF's own dispatch picks its fastest two-lane code for the processor.
void ExpOfFloats (Sse2Vector a, Sse2Vector b, Sse2Vector& expA, Sse2Vector& expB)
{
    const auto both = Sleef_expf4_u10 (_mm_movelh_ps (_mm_cvtpd_ps (a.v), _mm_cvtpd_ps (b.v)));
    expA = { _mm_cvtps_pd (both) };
    expB = { _mm_cvtps_pd (_mm_movehl_ps (both, both)) };
}
} // namespace
} // namespace designkernel

#include "plugin/DesignKernel.h"

void designkernel::DesignWithSse2 (DesignBatch& batch)
{
    Design<Sse2Vector> (batch);
}
