#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// A sine and an exponential for the LFOs, inline and accurate to a float's rounding. An LFO takes
// one of each per update, and the update runs on every sample while anything is modulated; a
// call into the C library costs more there than the rest of the LFO's update. Both work in
// double, so their float results are the correctly rounded ones but for rare ties.
namespace controlmath
{
// 1.5 * 2^52: adding it rounds any double of magnitude below 2^51 to a whole number, which
// then sits in the low bits of the sum, without a conversion instruction.
constexpr double roundingShift = 6755399441055744.0;

// The two series, written once for a double and for two lanes of doubles (StereoDouble), so
// that the LFOs' run-wide forms (ControlMathRun.h) equal the scalar ones bit for bit. D is
// built from a double explicitly and has + - *.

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

// sin (2 pi turns).
inline float SinOfTurns (float turns)
{
    // To x in [-1/4, 1/4] turn through sin's period and its symmetry about a quarter turn.
    auto x = (double) turns;
    x = std::abs (x) < 2.0e15 ? x - ((x + roundingShift) - roundingShift) : 0.0; // a huge float is whole
    if (x > 0.25)
        x = 0.5 - x;
    else if (x < -0.25)
        x = -0.5 - x;

    return (float) SinSeries (twoPi * x);
}

// e^x, with the float limits of std::exp: infinity above 88.8, zero below -104.
inline float Exp (float x)
{
    if (! (x < expTop))
        return x != x ? x : std::numeric_limits<float>::infinity();
    if (x < expBottom)
        return 0.0f;

    // e^x = 2^k e^r with |r| <= ln 2 / 2.
    const auto shifted = (double) x * log2OfE + roundingShift;
    const auto k = shifted - roundingShift;
    const auto p = ExpSeries ((double) x - k * lnOf2);

    std::int64_t shiftedBits;
    std::memcpy (&shiftedBits, &shifted, sizeof shiftedBits);
    const auto wholePart = (std::int32_t) shiftedBits; // k, in the low bits of the shifted sum
    const auto bits = (std::uint64_t) (wholePart + 1023) << 52;
    double scale;
    std::memcpy (&scale, &bits, sizeof scale);
    return (float) (p * scale);
}
} // namespace controlmath
