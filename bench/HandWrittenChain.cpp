#include "HandWrittenChain.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
}

HandWrittenChain::HandWrittenChain (double fs, double highpassHz, double lowpassHz, double resonance)
    : amount (resonance)
{
    for (int filter = 0; filter < 2; ++filter)
    {
        const auto highpass = filter == 0;
        const auto g = std::tan (pi * (highpass ? highpassHz : lowpassHz) / fs);

        for (int i = 0; i < 4; ++i)
        {
            auto& section = sections[(size_t) (filter * 4 + i)];
            section.k = 2.0 * std::sin (pi * (2.0 * i + 1.0) / 16.0);
            section.a1 = 1.0 / (1.0 + g * (g + section.k));
            section.a2 = g * section.a1;
            section.a3 = g * section.a2;
        }

        const auto w = 2.0 * pi * (highpass ? highpassHz : 0.9 * lowpassHz) / fs;
        const auto alpha =
            std::sin (w) * std::sinh (std::min (0.34657359027997 * 0.5 * w / std::sin (w), 0.99));
        const auto A = std::sqrt (10.0);
        peaks[(size_t) filter] = { 1 + alpha * A, -2 * std::cos (w), 1 - alpha * A,
                                   1 + alpha / A, -2 * std::cos (w), 1 - alpha / A };
    }
}

double HandWrittenChain::processChannel (double x, ChannelState& s) const
{
    const auto runSections = [&] (size_t first, bool highpass)
    {
        for (auto i = first; i < first + 4; ++i)
        {
            const auto& c = sections[i];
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
        const auto& c = peaks[p];
        const auto y = (c.b0 * x + c.b1 * s.x1[p] + c.b2 * s.x2[p] - c.a1 * s.y1[p] - c.a2 * s.y2[p]) / c.a0;
        s.x2[p] = s.x1[p];
        s.x1[p] = x;
        s.y2[p] = s.y1[p];
        s.y1[p] = y;
        x += std::sin (std::clamp ((y - x) * amount, -pi / 2, pi / 2));
    };

    runSections (0, true);
    runPeak (0);
    runPeak (1);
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
