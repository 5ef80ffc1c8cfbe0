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
    const auto alpha = sn * sinhX;
    SetDesignFromAlpha (fs, f, bandwidth, alpha, cs, 1.0 / (1.0 + alpha * inverseAmplitude));
}

void ResonancePeakFilter::SetDesignFromAlpha (double fs, double f, double bandwidth, double alpha, double cs,
                                              double inverseA0)
{
    cachedSampleRate = fs;
    cachedFrequency = f;
    cachedBandwidth = bandwidth;
    valid = true;

    b0 = 1.0 + alpha * peakAmplitude;
    b1 = -2.0 * cs;
    b2 = 1.0 - alpha * peakAmplitude;
    a0 = 1.0 + alpha * inverseAmplitude;
    a1 = -2.0 * cs;
    a2 = 1.0 - alpha * inverseAmplitude;

    nb0 = b0 * inverseA0;
    nb1 = b1 * inverseA0;
    nb2 = b2 * inverseA0;
    na1 = a1 * inverseA0;
    na2 = a2 * inverseA0;
}
