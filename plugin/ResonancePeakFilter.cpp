#include "ResonancePeakFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
// A multiplication where the formulas divide by A: designs may run on every sample.
constexpr double inverseAmplitude = 1.0 / ResonancePeakFilter::peakAmplitude;
} // namespace

void ResonancePeakFilter::Configure (double fs, double f, double bandwidth)
{
    if (valid && cachedSampleRate == fs && cachedFrequency == f && cachedBandwidth == bandwidth)
        return;

    const auto omega = std::min (2.0 * pi * f / fs, maxAngle);
    const auto sn = std::sin (omega);
    const auto cs = std::cos (omega);
    const auto designAlpha = sn * std::sinh (std::min (halfLn2 * bandwidth * omega / sn, maxSinhArgument));
    const auto inverseA0 = 1.0 / (1.0 + designAlpha * inverseAmplitude);
    const auto b1 = -2.0 * cs * inverseA0;
    SetNormalisedDesign (designAlpha, cs, (1.0 + designAlpha * peakAmplitude) * inverseA0, b1,
                         (1.0 - designAlpha * peakAmplitude) * inverseA0, b1,
                         (1.0 - designAlpha * inverseAmplitude) * inverseA0);
    cachedSampleRate = fs;
    cachedFrequency = f;
    cachedBandwidth = bandwidth;
}

ResonancePeakFilter::Coefficients ResonancePeakFilter::GetCoefficients() const
{
    return { 1.0 + alpha * peakAmplitude,    -2.0 * cosine, 1.0 - alpha * peakAmplitude,
             1.0 + alpha * inverseAmplitude, -2.0 * cosine, 1.0 - alpha * inverseAmplitude };
}
