#pragma once

#include "plugin/ControlMath.h"

// SinOfTurns and Exp of a whole run of values, for the LFOs' updates across a run: whole
// vectors at a time in the widest vectors the processor has (ControlMathVectors.h), the values
// past the last whole vector one by one. Each result equals the scalar form's bit for bit.
namespace controlmath
{
// out may be turns itself.
inline void SinOfTurnsRun (const float* turns, float* out, int n)
{
    for (auto i = runs::Best().sinOfTurns (turns, out, n); i < n; ++i)
        out[i] = SinOfTurns (turns[i]);
}

// out must not be x.
inline void ExpRun (const float* x, float* out, int n)
{
    const auto done = runs::Best().exp (x, out, n);

    // The values past the vectors, and those outside the series' range (never an LFO's speed),
    // which take the scalar form's limits.
    for (int i = 0; i < n; ++i)
        if (i >= done || ! (x[i] >= expBottom && x[i] < expTop))
            out[i] = Exp (x[i]);
}
} // namespace controlmath
