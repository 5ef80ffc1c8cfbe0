/*
 * Process passes each left sample and then each right sample through processChannel, which carries
 * it through four highpass sections, two peaks and four lowpass sections. The state is kept per
 * channel, and the coefficients are fixed at construction by StaticChainDesign.
 */
#include "HandWrittenChain.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
}

HandWrittenChain::HandWrittenChain (double fs, double highpassHz, double lowpassHz, double resonance)
    : design (fs, highpassHz, lowpassHz)
    , amount (resonance)
{
}

double HandWrittenChain::processChannel (double x, ChannelState& s) const
{
    // Each section updates its two integrator states ic1 and ic2 by the trapezoidal rule. The
    // highpass output is x - k·v1 - v2; the lowpass output is v2.
    const auto runSections = [&] (size_t first, bool highpass)
    {
        for (auto i = first; i < first + 4; ++i)
        {
            const auto& c = design.sections[i];
            const auto v3 = x - s.ic2[i];
            const auto v1 = c.a1 * s.ic1[i] + c.a2 * v3;
            const auto v2 = s.ic2[i] + c.a2 * s.ic1[i] + c.a3 * v3;
            s.ic1[i] = 2.0 * v1 - s.ic1[i];
            s.ic2[i] = 2.0 * v2 - s.ic2[i];
            x = highpass ? x - c.k * v1 - v2 : v2;
        }
    };

    const auto runPeak = [&] (size_t p)
    {
        const auto& c = design.peaks[p];
        const auto y = (c.b0 * x + c.b1 * s.x1[p] + c.b2 * s.x2[p] - c.a1 * s.y1[p] - c.a2 * s.y2[p]) / c.a0;
        s.x2[p] = s.x1[p];
        s.x1[p] = x;
        s.y2[p] = s.y1[p];
        s.y1[p] = y;
        // Clamping to ±π/2 keeps the sine rising, so each peak adds at most ±1 to the sample.
        x += std::sin (std::clamp ((y - x) * amount, -pi / 2, pi / 2));
    };

    runSections (0, true);
    runPeak (0);
    runPeak (1);
    // Sections 4 to 7 are the lowpass half of the eight.
    runSections (4, false);
    return x;
}

void HandWrittenChain::Process (float* left, float* right, int numSamples)
{
    for (int i = 0; i < numSamples; ++i)
    {
        left[i] = (float) processChannel ((double) left[i], leftState);
        right[i] = (float) processChannel ((double) right[i], rightState);
    }
}
