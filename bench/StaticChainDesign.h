#pragma once

#include <algorithm>
#include <array>
#include <cmath>

// The coefficients of the static chain the benchmarks' hand-written floors run, designed once
// for both of them so that they measure the same filtering: four highpass and four lowpass
// state-variable sections of a 48 dB/oct Butterworth pair, and the two +20 dB resonance peaks
// (at the highpass cutoff and at 0.9 of the lowpass one) of the plug-in's design.
struct StaticChainDesign
{
    struct Section
    {
        double a1 = 0, a2 = 0, a3 = 0, k = 0;
    };

    struct Peak
    {
        double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    };

    std::array<Section, 8> sections; // 0..3 highpass, 4..7 lowpass
    std::array<Peak, 2> peaks;       // highpass, lowpass

    StaticChainDesign (double fs, double highpassHz, double lowpassHz)
    {
        constexpr double pi = 3.14159265358979323846;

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
};
