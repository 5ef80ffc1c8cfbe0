#include "ResonancePeakFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double peakGainDb = 20.0;
constexpr double peakAmplitude = 3.1622776601683795; // sqrt (10): +20 dB
constexpr double halfLn2 = 0.34657359027997;
} // namespace

void ResonancePeakFilter::Configure (double fs, double f, double bandwidth)
{
    if (valid && cachedSampleRate == fs && cachedFrequency == f && cachedGainDb == peakGainDb &&
        cachedBandwidth == bandwidth)
        return;

    cachedSampleRate = fs;
    cachedFrequency = f;
    cachedGainDb = peakGainDb;
    cachedBandwidth = bandwidth;
    valid = true;

    const auto omega = std::min (2.0 * pi * f / fs, 3.12);
    const auto sn = std::sin (omega);
    const auto cs = std::cos (omega);
    const auto alpha = sn * std::sinh (std::min (halfLn2 * bandwidth * omega / sn, 0.99));

    b0 = 1.0 + alpha * peakAmplitude;
    b1 = -2.0 * cs;
    b2 = 1.0 - alpha * peakAmplitude;
    a0 = 1.0 + alpha / peakAmplitude;
    a1 = -2.0 * cs;
    a2 = 1.0 - alpha / peakAmplitude;
}

double ResonancePeakFilter::processChannel (double x, State& s, double amount) const
{
    const auto y = (b0 * x + b1 * s.x1 + b2 * s.x2 - a1 * s.y1 - a2 * s.y2) / a0;
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;

    const auto added = std::clamp ((y - x) * amount, -pi / 2.0, pi / 2.0);
    return x + std::sin (added);
}

void ResonancePeakFilter::Process (double& left, double& right, double amount)
{
    if (! valid)
        return;

    left = processChannel (left, leftState, amount);
    right = processChannel (right, rightState, amount);
}
