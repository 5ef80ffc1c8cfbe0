#pragma once

#include "plugin/ControlMathVectors.h"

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
