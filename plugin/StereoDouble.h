#pragma once

#include <emmintrin.h>

// A left and a right sample in one SSE2 register. Both channels of every filter share their
// coefficients, so one instruction filters the stereo pair; SSE2 is part of every x86-64
// processor, so this needs no run-time dispatch.
class StereoDouble
{
public:
    StereoDouble() = default;
    explicit StereoDouble (double both)
        : v (_mm_set1_pd (both))
    {
    }
    StereoDouble (double left, double right)
        : v (_mm_set_pd (right, left))
    {
    }
    explicit StereoDouble (__m128d value)
        : v (value)
    {
    }

    // Two doubles from 16-byte aligned memory.
    static StereoDouble Load (const double* pair) { return StereoDouble (_mm_load_pd (pair)); }

    double Left() const { return _mm_cvtsd_f64 (v); }
    double Right() const { return _mm_cvtsd_f64 (_mm_unpackhi_pd (v, v)); }
    __m128d Raw() const { return v; }

    friend StereoDouble operator+ (StereoDouble a, StereoDouble b)
    {
        return StereoDouble (_mm_add_pd (a.v, b.v));
    }
    friend StereoDouble operator- (StereoDouble a, StereoDouble b)
    {
        return StereoDouble (_mm_sub_pd (a.v, b.v));
    }
    friend StereoDouble operator* (StereoDouble a, StereoDouble b)
    {
        return StereoDouble (_mm_mul_pd (a.v, b.v));
    }
    friend StereoDouble operator/ (StereoDouble a, StereoDouble b)
    {
        return StereoDouble (_mm_div_pd (a.v, b.v));
    }

    friend StereoDouble Abs (StereoDouble a)
    {
        return StereoDouble (_mm_andnot_pd (_mm_set1_pd (-0.0), a.v));
    }
    friend StereoDouble Min (StereoDouble a, StereoDouble b) { return StereoDouble (_mm_min_pd (a.v, b.v)); }
    friend StereoDouble Max (StereoDouble a, StereoDouble b) { return StereoDouble (_mm_max_pd (a.v, b.v)); }

private:
    __m128d v = _mm_setzero_pd();
};
