/*
 * Designs the resonance peak's biquad from sample rate, frequency and bandwidth, and rebuilds its
 * unnormalised coefficients for display from alpha and cos w alone. Configure writes into
 * heldDesign and points the peak at it through SetDesign. HoldDesign copies a design lying in a
 * caller's strided buffer into the same storage.
 */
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

    // Clamping keeps w below pi, so sin w stays positive for the division below: f = 22050 at fs =
    // 44100 gives pi, which is held at 3.12.
    const auto omega = std::min (2.0 * pi * f / fs, maxAngle);
    const auto sn = std::sin (omega);
    const auto cs = std::cos (omega);
    const auto designAlpha = sn * std::sinh (std::min (halfLn2 * bandwidth * omega / sn, maxSinhArgument));
    // a0 = 1 + alpha / A; every stored coefficient is divided by it.
    const auto inverseA0 = 1.0 / (1.0 + designAlpha * inverseAmplitude);
    const auto b1 = -2.0 * cs * inverseA0;
    heldDesign = { designAlpha,
                   cs,
                   (1.0 + designAlpha * peakAmplitude) * inverseA0,
                   b1,
                   (1.0 - designAlpha * peakAmplitude) * inverseA0,
                   b1,
                   (1.0 - designAlpha * inverseAmplitude) * inverseA0 };
    // The cached inputs are set after SetDesign, because SetDesign resets cachedSampleRate.
    SetDesign ({ heldDesign.data(), 1 });
    cachedSampleRate = fs;
    cachedFrequency = f;
    cachedBandwidth = bandwidth;
}

void ResonancePeakFilter::HoldDesign()
{
    // A design that already lies in heldDesign is left alone.
    if (design.values == heldDesign.data())
        return;

    for (int k = 0; k < Design::size; ++k)
        heldDesign[(size_t) k] = design.values[k * design.stride];
    design = { heldDesign.data(), 1 };
}

ResonancePeakFilter::Coefficients ResonancePeakFilter::GetCoefficients() const
{
    const auto designAlpha = design.Get (Design::Value::alpha);
    const auto cs = design.Get (Design::Value::cosine);
    // With a0 undivided, these match the stored design multiplied by a0.
    return { 1.0 + designAlpha * peakAmplitude,    -2.0 * cs, 1.0 - designAlpha * peakAmplitude,
             1.0 + designAlpha * inverseAmplitude, -2.0 * cs, 1.0 - designAlpha * inverseAmplitude };
}
