/*
 * Computes the filter chain's magnitude response at log-spaced frequencies from 20 Hz to 20 kHz.
 * The constructor fixes the frequency grid and sizes every curve once. Compute then evaluates each
 * part's transfer function at z^-1 = e^(-jw) for every point, and stores each part's level in dB
 * along with the level of their product. The Butterworth character uses all four parts, and the
 * ladder character uses only the highpass and the lowpass. Any part that is not evaluated stays at
 * unity, which is 0 dB.
 */
#include "plugin/ChainResponse.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

float toDb (double magnitude)
{
    // Zero, negative, NaN and infinite magnitudes all map to floorDb; the negated comparison also
    // catches NaN.
    if (! (magnitude > 0.0) || ! std::isfinite (magnitude))
        return ChainResponse::floorDb;

    // Tiny levels clamp as well: a magnitude of 1e-12 is -240 dB and is drawn at -200.
    return std::max (ChainResponse::floorDb, (float) (20.0 * std::log10 (magnitude)));
}

bool shapesSound (const chain::ButterworthDesign& d)
{
    // A design shapes the sound when it has a second-order section or its first-order stage is on.
    return d.sectionCount > 0 || d.firstOrderOn;
}
} // namespace

ChainResponse::ChainResponse (int numPoints)
{
    // At least two points, so that numPoints - 1 below is never zero.
    numPoints = std::max (numPoints, 2);
    frequencies.resize ((size_t) numPoints);
    sumDb.resize ((size_t) numPoints);
    for (auto& part : partDb)
        part.resize ((size_t) numPoints);

    const auto span = std::log (highestHz / lowestHz);
    for (int i = 0; i < numPoints; ++i)
        frequencies[(size_t) i] = lowestHz * std::exp (span * i / (numPoints - 1));
}

ChainResponse::Complex ChainResponse::Butterworth (const chain::ButterworthDesign& d, Complex zInverse)
{
    Complex h (1.0);
    const auto g = d.warpedCutoff;
    const auto plus = 1.0 + zInverse, minus = 1.0 - zInverse;

    // Each section is the bilinear transform of 1 / (s^2 + k s + 1) with s = (1 - z^-1) / (g (1 + z^-1)).
    for (int i = 0; i < std::min (d.sectionCount, chain::maxSections); ++i)
    {
        const auto k = d.damping[(size_t) i];
        const auto denominator = (1.0 + g * k + g * g) + 2.0 * (g * g - 1.0) * zInverse +
                                 (1.0 - g * k + g * g) * zInverse * zInverse;
        // Sections past maxSections are ignored by the min above.
        h *= (d.highpass ? minus * minus : g * g * plus * plus) / denominator;
    }

    if (d.firstOrderOn)
    {
        const auto onePoleLowpass = d.c0 * plus / (1.0 - d.c1 * zInverse);
        // The highpass is the complement, 1 - H, of the one-pole lowpass.
        h *= d.highpass ? 1.0 - onePoleLowpass : onePoleLowpass;
    }

    return h;
}

ChainResponse::Complex ChainResponse::Peak (const chain::PeakDesign& d, Complex zInverse)
{
    if (! d.active)
        return 1.0;

    const auto z2 = zInverse * zInverse;
    const auto peaking = (d.b0 + d.b1 * zInverse + d.b2 * z2) / (d.a0 + d.a1 * zInverse + d.a2 * z2);
    // An amount of 0 gives unity, and an amount of 1 gives the full peaking response.
    return 1.0 + d.amount * (peaking - 1.0);
}

ChainResponse::Complex ChainResponse::Ladder (const chain::LadderDesign& d, Complex zInverse)
{
    const auto a = d.pole;
    const auto onePoleLowpass = (1.0 - a) / (1.0 - a * zInverse);
    // A highpass stage outputs a (x - y) of its updated one-pole state y.
    const auto stage = d.highpass ? a * (1.0 - onePoleLowpass) : onePoleLowpass;
    // Zero stages give unity.
    return std::pow (stage, std::clamp (d.stages, 0, chain::maxSections));
}

void ChainResponse::Compute (const chain::Design& design)
{
    using chain::Character;
    const auto fs =
        std::isfinite (design.sampleRate) && design.sampleRate > 0.0 ? design.sampleRate : 48000.0;
    const auto butterworth = design.character == Character::butterworth;
    const auto ladder = design.character == Character::grungeLadder;

    partActive[highpass] =
        (butterworth && shapesSound (design.hpButterworth)) || (ladder && design.hpLadder.stages > 0);
    partActive[lowpass] =
        (butterworth && shapesSound (design.lpButterworth)) || (ladder && design.lpLadder.stages > 0);
    partActive[highpassPeak] = butterworth && design.hpPeak.active;
    partActive[lowpassPeak] = butterworth && design.lpPeak.active;

    pointsBelowNyquist = 0;

    for (size_t i = 0; i < frequencies.size(); ++i)
    {
        // At 32 kHz, every point above 16 kHz clamps to pi and stops raising pointsBelowNyquist.
        const auto w = std::min (2.0 * pi * frequencies[i] / fs, pi);
        if (w < pi)
            pointsBelowNyquist = (int) i + 1;

        const auto zInverse = std::polar (1.0, -w);
        std::array<Complex, numParts> h{ 1.0, 1.0, 1.0, 1.0 };

        if (butterworth)
        {
            h[highpass] = Butterworth (design.hpButterworth, zInverse);
            h[highpassPeak] = Peak (design.hpPeak, zInverse);
            h[lowpassPeak] = Peak (design.lpPeak, zInverse);
            h[lowpass] = Butterworth (design.lpButterworth, zInverse);
        }
        else if (ladder)
        {
            h[highpass] = Ladder (design.hpLadder, zInverse);
            h[lowpass] = Ladder (design.lpLadder, zInverse);
        }

        double sum = 1.0;
        for (size_t p = 0; p < (size_t) numParts; ++p)
        {
            const auto magnitude = std::abs (h[p]);
            partDb[p][i] = toDb (magnitude);
            // The product of linear magnitudes matches the sum of the part dBs unless a part hits
            // the floor.
            sum *= magnitude;
        }
        sumDb[i] = toDb (sum);
    }
}
