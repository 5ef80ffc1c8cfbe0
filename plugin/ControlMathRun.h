#pragma once

#include "plugin/ControlMath.h"
#include "plugin/StereoDouble.h"

// SinOfTurns and Exp of a whole run of values, two lanes at a time in SSE2, for the LFOs'
// updates across a run. The same series in the same order of operations as the scalar forms,
// and no fused multiply-adds in baseline x86-64 code, so each result equals the scalar one
// bit for bit. They work in pairs: an odd n is rounded up, so the value after the last is
// read and its result stored, and the arrays must hold it.
namespace controlmath
{
namespace detail
{
// Lanes i and i + 1 of a run of floats, as doubles. Two loads, not one of both: the floats
// were most likely just stored one by one, and a load across two stores waits for both to
// reach the cache.
inline StereoDouble pairOf (const float* x, int i)
{
    return StereoDouble (_mm_cvtps_pd (_mm_unpacklo_ps (_mm_load_ss (x + i), _mm_load_ss (x + i + 1))));
}

inline void storePair (StereoDouble value, float* out, int i)
{
    _mm_storel_epi64 (reinterpret_cast<__m128i*> (out + i), _mm_castps_si128 (_mm_cvtpd_ps (value.Raw())));
}

inline StereoDouble select (__m128d mask, StereoDouble ifTrue, StereoDouble ifFalse)
{
    return StereoDouble (_mm_or_pd (_mm_and_pd (mask, ifTrue.Raw()), _mm_andnot_pd (mask, ifFalse.Raw())));
}
} // namespace detail

// out may be turns itself.
inline void SinOfTurnsRun (const float* turns, float* out, int n)
{
    using detail::select;
    const StereoDouble shift (roundingShift), quarter (0.25), half (0.5), minusHalf (-0.5);
    for (int i = 0; i < n; i += 2)
    {
        const auto x = detail::pairOf (turns, i);
        const auto whole = (x + shift) - shift;
        auto reduced = select (_mm_cmplt_pd (Abs (x).Raw(), _mm_set1_pd (2.0e15)), x - whole, StereoDouble());
        reduced = select (_mm_cmpgt_pd (reduced.Raw(), quarter.Raw()), half - reduced,
                          select (_mm_cmplt_pd (reduced.Raw(), (StereoDouble() - quarter).Raw()),
                                  minusHalf - reduced, reduced));
        detail::storePair (SinSeries (StereoDouble (twoPi) * reduced), out, i);
    }
}

// out must not be x.
inline void ExpRun (const float* x, float* out, int n)
{
    const StereoDouble shift (roundingShift);
    for (int i = 0; i < n; i += 2)
    {
        const auto xi = detail::pairOf (x, i);
        const auto shifted = xi * StereoDouble (log2OfE) + shift;
        const auto k = shifted - shift;
        const auto p = ExpSeries (xi - k * StereoDouble (lnOf2));

        // 2^k, with k + 1023 in the exponent's bits: k lies in the shifted sum's low bits.
        const auto bits =
            _mm_slli_epi64 (_mm_add_epi64 (_mm_castpd_si128 (shifted.Raw()), _mm_set1_epi64x (1023)), 52);
        detail::storePair (p * StereoDouble (_mm_castsi128_pd (bits)), out, i);
    }

    // Values outside the series' range (never an LFO's speed) take the scalar form's limits.
    for (int i = 0; i < n; ++i)
        if (! (x[i] >= expBottom && x[i] < expTop))
            out[i] = Exp (x[i]);
}
} // namespace controlmath
