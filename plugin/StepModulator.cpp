#include "StepModulator.h"

#include "plugin/FloorOf.h"

#include <algorithm>
#include <cmath>

StepModulator::Result StepModulator::Evaluate (double ppq, double offset,
                                               const std::array<float, numSteps>& hp,
                                               const std::array<float, numSteps>& lp)
{
    const auto position = Position (ppq, offset);

    Result result;

    // Step j is open while frac (p / 2^j) < 0.5, that is while bit j of floor (2p) is clear:
    // one floor gives all ten gates, exactly. Positions too far out for an integer take the
    // long way round.
    const auto doubled = EdgeIndex (ppq, offset);
    const auto fitsInteger = IsExactEdgeIndex (doubled);
    const auto bits = fitsInteger ? (long long) doubled : 0LL;
    double weight = 1.0;

    for (size_t j = 0; j < (size_t) numSteps; ++j)
    {
        if (fitsInteger)
        {
            result.gates[j] = ((bits >> j) & 1) == 0;
        }
        else
        {
            const auto x = weight * position;
            result.gates[j] = (x - FloorOf (x)) < 0.5;
            weight *= 0.5;
        }

        if (IsRouted (hp[j]) || IsRouted (lp[j]))
        {
            result.active = true;

            if (result.gates[j])
            {
                result.highpassSum += StepOffset (hp[j]);
                result.lowpassSum += StepOffset (lp[j]);
            }
        }
    }

    result.highpassSum = std::clamp (result.highpassSum, -sumLimit, sumLimit);
    result.lowpassSum = std::clamp (result.lowpassSum, -sumLimit, sumLimit);
    return result;
}
