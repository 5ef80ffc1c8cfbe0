#include "StepModulator.h"

#include <algorithm>
#include <cmath>

StepModulator::Result StepModulator::Evaluate (double ppq, double offset,
                                               const std::array<float, numSteps>& hp,
                                               const std::array<float, numSteps>& lp)
{
    // The 0.01 moves a position that lands exactly on a boundary into the following step.
    const auto position = ppq + 0.01 + offset;
    constexpr float deadZone = 0.001f;
    constexpr float stepScale = 20.0f;
    constexpr float sumLimit = 2.0f;

    Result result;
    double weight = 1.0;

    for (size_t j = 0; j < (size_t) numSteps; ++j)
    {
        const auto x = weight * position;
        result.gates[j] = (x - std::floor (x)) < 0.5;

        const auto dh = hp[j] - 0.5f;
        const auto dl = lp[j] - 0.5f;

        if (std::abs (dh) > deadZone || std::abs (dl) > deadZone)
        {
            result.active = true;

            if (result.gates[j])
            {
                result.highpassSum += stepScale * dh * std::abs (dh);
                result.lowpassSum += stepScale * dl * std::abs (dl);
            }
        }

        weight *= 0.5;
    }

    result.highpassSum = std::clamp (result.highpassSum, -sumLimit, sumLimit);
    result.lowpassSum = std::clamp (result.lowpassSum, -sumLimit, sumLimit);
    return result;
}
