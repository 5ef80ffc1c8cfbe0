#pragma once

#include "plugin/Lfo.h"

#include <xmmintrin.h>

#include <algorithm>
#include <cmath>

// How fast a free LFO runs: its speed setting, bent by the other LFO's drive and by the
// "Wobbly" and "Drunk" wobbles, on an exponential scale of 0.02 .. 20 Hz.
namespace lfo
{
inline constexpr float speedFactorMin = 0.01f;
inline constexpr float speedFactorMax = 1.99f;

// The natural logarithm of a free LFO's speed in Hz.
inline constexpr float speedExponentScale = 6.9077554f; // ln 1000
inline constexpr float speedExponentOffset = 3.912023f; // -ln 0.02
inline float FreeSpeedExponent (float speedSetting, float speedFactor)
{
    return speedSetting * speedFactor * speedFactor * speedExponentScale - speedExponentOffset;
}

// The factor of the drive (by the other LFO's curved output, which driverOutput gives when
// asked: it is asked only while the drive is on) and the wobble at its phase.
template <typename DriverOutput>
inline float SpeedFactor (float drive, DriverOutput&& driverOutput, float wobblePhase, float wobbleDepth)
{
    auto factor = 1.0f;
    const auto driven = std::abs (drive) > targetDeadZone;
    if (driven)
    {
        const auto v = driverOutput();
        factor = (1.0f + 0.5f * drive * v) * (1.0f + 0.5f * drive * v);
    }

    const auto wobbles = wobbleDepth > 0.01f;
    if (wobbles)
    {
        const auto wobble = triangle (wobblePhase) * wobbleDepth + 1.0f;
        factor *= wobble * wobble;
    }

    if (driven || wobbles)
        factor = std::clamp (factor, speedFactorMin, speedFactorMax);

    return factor;
}

// FreeSpeedExponent (speedSetting, SpeedFactor (...)) at each frame of a run, from the
// driving LFO's outputs (read only while the drive is on) and the wobble's phases. Four frames
// at a time, each lane with the scalar forms' operations in their order, so every exponent is
// the frame-by-frame one to the bit; the frames past the last four take the scalar forms.
inline void FreeSpeedExponents (float speedSetting, float drive, const float* driverOutputs,
                                const float* wobblePhases, float wobbleDepth, float* exponents, int n)
{
    const auto driven = std::abs (drive) > targetDeadZone;
    const auto wobbles = wobbleDepth > 0.01f;
    const auto one = _mm_set1_ps (1.0f);

    auto k = 0;
    for (; k + 4 <= n; k += 4)
    {
        auto factor = one;
        if (driven)
        {
            const auto x =
                _mm_add_ps (one, _mm_mul_ps (_mm_set1_ps (0.5f * drive), _mm_loadu_ps (driverOutputs + k)));
            factor = _mm_mul_ps (x, x);
        }

        if (wobbles)
        {
            const auto triangle = triangles (_mm_loadu_ps (wobblePhases + k));
            const auto wobble = _mm_add_ps (_mm_mul_ps (triangle, _mm_set1_ps (wobbleDepth)), one);
            factor = _mm_mul_ps (factor, _mm_mul_ps (wobble, wobble));
        }

        // std::clamp, NaN included: MINPS (a, b) is a < b ? a : b.
        if (driven || wobbles)
            factor =
                _mm_max_ps (_mm_set1_ps (speedFactorMin), _mm_min_ps (_mm_set1_ps (speedFactorMax), factor));

        const auto scaled = _mm_mul_ps (_mm_mul_ps (_mm_mul_ps (_mm_set1_ps (speedSetting), factor), factor),
                                        _mm_set1_ps (speedExponentScale));
        _mm_storeu_ps (exponents + k, _mm_sub_ps (scaled, _mm_set1_ps (speedExponentOffset)));
    }

    for (; k < n; ++k)
    {
        const auto factor = SpeedFactor (
            drive, [driverOutputs, k] { return driverOutputs[k]; }, wobblePhases[k], wobbleDepth);
        exponents[k] = FreeSpeedExponent (speedSetting, factor);
    }
}
} // namespace lfo
