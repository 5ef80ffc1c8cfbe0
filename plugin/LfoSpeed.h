#pragma once

#include "plugin/Lfo.h"

#include <algorithm>
#include <cmath>

// How fast a free LFO runs: its speed setting, bent by the other LFO's drive and by the
// "Wobbly" and "Drunk" wobbles, on an exponential scale of 0.02 .. 20 Hz.
namespace lfo
{
inline constexpr float speedFactorMin = 0.01f;
inline constexpr float speedFactorMax = 1.99f;

// The natural logarithm of a free LFO's speed in Hz.
inline float FreeSpeedExponent (float speedSetting, float speedFactor)
{
    return speedSetting * speedFactor * speedFactor * 6.9077554f - 3.912023f;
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
} // namespace lfo
