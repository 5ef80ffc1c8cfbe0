#pragma once

// The LFOs' sine and exponential series, and their forms for whole vectors of a run's values,
// written once for any vector type V. This header includes nothing, so that a file built for a
// wider instruction set can include it after its target pragma and have every function here
// built for that set (ControlMathRunAvx2.cpp); ControlMath.h gives the scalar forms, and
// ControlMathRun.h the run forms that choose among the vector types.
//
// V provides width; LoadFloats and StoreFloats of width floats; Broadcast; + - *; Abs; Less,
// Greater and Select; and TwoToThe, 2^k of the whole numbers k in the low bits of shifted
// sums. Each lane takes the scalar form's operations in their order, and no fused
// multiply-adds, so each result equals the scalar one bit for bit.
namespace controlmath
{
// 1.5 * 2^52: adding it rounds any double of magnitude below 2^51 to a whole number, which
// then sits in the low bits of the sum, without a conversion instruction.
constexpr double roundingShift = 6755399441055744.0;

// The two series, written once for a double and for vectors of doubles, so that the LFOs'
// run-wide forms equal the scalar ones (ControlMath.h) bit for bit. D is built from a double
// explicitly and has + - *.

// sin t for |t| <= pi / 2: the Taylor series to the 15th power, whose error at a quarter turn
// is 6e-12, evaluated in pairs of terms (Estrin's scheme) so that its chain of dependent
// operations stays short.
template <typename D>
D SinSeries (D t)
{
    const auto s1 = t * t, s2 = s1 * s1, s4 = s2 * s2;
    const auto low = (D (1.0) - D (0.16666666666666666) * s1) +
                     (D (0.008333333333333333) - D (0.0001984126984126984) * s1) * s2;
    const auto high = (D (2.7557319223985893e-06) - D (2.505210838544172e-08) * s1) +
                      (D (1.6059043836821613e-10) - D (7.647163731819816e-13) * s1) * s2;
    return t * (low + high * s4);
}

// e^r for |r| <= ln 2 / 2: the Taylor series to the 11th power, exact there to 1e-14.
template <typename D>
D ExpSeries (D r)
{
    const auto r2 = r * r, r4 = r2 * r2, r8 = r4 * r4;
    return ((D (1.0) + r) + (D (0.5) + D (0.16666666666666666) * r) * r2) +
           ((D (0.041666666666666664) + D (0.008333333333333333) * r) +
            (D (0.001388888888888889) + D (0.0001984126984126984) * r) * r2) *
               r4 +
           ((D (2.48015873015873e-05) + D (2.7557319223985893e-06) * r) +
            (D (2.755731922398589e-07) + D (2.505210838544172e-08) * r) * r2) *
               r8;
}

constexpr double twoPi = 6.283185307179586;
constexpr double log2OfE = 1.4426950408889634;
constexpr double lnOf2 = 0.6931471805599453;
// Exp's series holds, and its result is a finite float or zero, from here up to below the top.
constexpr float expBottom = -104.0f, expTop = 88.8f;

namespace runs
{
// SinOfTurns of the whole vectors of turns[0 .. n); returns how many values it took.
template <typename V>
int SinOfTurnsVectors (const float* turns, float* out, int n)
{
    const auto shift = V::Broadcast (roundingShift), quarter = V::Broadcast (0.25);
    const auto half = V::Broadcast (0.5), minusHalf = V::Broadcast (-0.5), zero = V::Broadcast (0.0);
    auto i = 0;
    for (; i + V::width <= n; i += V::width)
    {
        // As SinOfTurns: to [-1/4, 1/4] turn, a huge float being whole.
        const auto x = V::LoadFloats (turns + i);
        const auto whole = (x + shift) - shift;
        auto reduced = Select (Less (Abs (x), V::Broadcast (2.0e15)), x - whole, zero);
        reduced = Select (Greater (reduced, quarter), half - reduced,
                          Select (Less (reduced, zero - quarter), minusHalf - reduced, reduced));
        V::StoreFloats (SinSeries (V::Broadcast (twoPi) * reduced), out + i);
    }
    return i;
}

// Exp's series part, e^x = 2^k e^r, of the whole vectors of x[0 .. n), right for the values
// within expBottom .. expTop; returns how many values it took.
template <typename V>
int ExpVectors (const float* x, float* out, int n)
{
    const auto shift = V::Broadcast (roundingShift);
    auto i = 0;
    for (; i + V::width <= n; i += V::width)
    {
        const auto xi = V::LoadFloats (x + i);
        const auto shifted = xi * V::Broadcast (log2OfE) + shift;
        const auto k = shifted - shift;
        V::StoreFloats (ExpSeries (xi - k * V::Broadcast (lnOf2)) * TwoToThe (shifted), out + i);
    }
    return i;
}

using Function = int (*) (const float* in, float* out, int n);
struct Forms
{
    Function sinOfTurns, exp;
};

// Two lanes of SSE2, which every x86-64 processor has.
Forms Sse2();
// Four lanes of AVX2; only where HasAvx2() says so.
Forms Avx2();
bool HasAvx2();
// The widest of the two this processor runs.
const Forms& Best();
} // namespace runs
} // namespace controlmath
