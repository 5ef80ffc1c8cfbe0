#include "ResonancePeakFilter.h"

#include "plugin/VectorMath.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
// A multiplication where the formulas divide by A: designs may run on every sample.
constexpr double inverseAmplitude = 1.0 / ResonancePeakFilter::peakAmplitude;
constexpr auto halfLn2 = ResonancePeakFilter::halfLn2;
constexpr auto maxAngle = ResonancePeakFilter::maxAngle;
constexpr auto maxSinhArgument = ResonancePeakFilter::maxSinhArgument;
} // namespace

bool ResonancePeakFilter::NeedsDesign (double fs, double f, double bandwidth) const
{
    return ! (valid && cachedSampleRate == fs && cachedFrequency == f && cachedBandwidth == bandwidth);
}

double ResonancePeakFilter::DesignAngle (double fs, double f)
{
    return std::min (2.0 * pi * f / fs, maxAngle);
}

double ResonancePeakFilter::SinhArgument (double bandwidth, double angle, double sn)
{
    return std::min (halfLn2 * bandwidth * angle / sn, maxSinhArgument);
}

void ResonancePeakFilter::Configure (double fs, double f, double bandwidth)
{
    if (! NeedsDesign (fs, f, bandwidth))
        return;

    const auto omega = DesignAngle (fs, f);
    const auto sn = std::sin (omega);
    SetDesign (fs, f, bandwidth, sn, std::cos (omega), std::sinh (SinhArgument (bandwidth, omega, sn)));
}

void ResonancePeakFilter::SetDesign (double fs, double f, double bandwidth, double sn, double cs,
                                     double sinhX)
{
    const auto designAlpha = sn * sinhX;
    const auto inverseA0 = 1.0 / (1.0 + designAlpha * inverseAmplitude);
    const auto b1 = -2.0 * cs * inverseA0;
    SetNormalisedDesign (designAlpha, cs, (1.0 + designAlpha * peakAmplitude) * inverseA0, b1,
                         (1.0 - designAlpha * peakAmplitude) * inverseA0, b1,
                         (1.0 - designAlpha * inverseAmplitude) * inverseA0);
    cachedSampleRate = fs;
    cachedFrequency = f;
    cachedBandwidth = bandwidth;
}

void ResonancePeakFilter::SetNormalisedDesign (double designAlpha, double cs, double b0, double b1, double b2,
                                               double a1, double a2)
{
    // Configure redesigns after this, whatever its inputs.
    cachedSampleRate = -1.0;
    valid = true;
    alpha = designAlpha;
    cosine = cs;
    nb0 = b0;
    nb1 = b1;
    nb2 = b2;
    na1 = a1;
    na2 = a2;
}

ResonancePeakFilter::Coefficients ResonancePeakFilter::GetCoefficients() const
{
    return { 1.0 + alpha * peakAmplitude,    -2.0 * cosine, 1.0 - alpha * peakAmplitude,
             1.0 + alpha * inverseAmplitude, -2.0 * cosine, 1.0 - alpha * inverseAmplitude };
}
