#include "ButterworthFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

// 2 sin (pi (2i + 1) / (4 n)) for n sections: fixed per section count, so computed once.
struct SectionDampings
{
    std::array<std::array<double, ButterworthFilter::maxSections>, ButterworthFilter::maxSections + 1>
        table{};

    SectionDampings()
    {
        for (int n = 1; n <= ButterworthFilter::maxSections; ++n)
            for (int i = 0; i < n; ++i)
                table[(size_t) n][(size_t) i] = 2.0 * std::sin (pi * (2.0 * i + 1.0) / (4.0 * n));
    }
};

const SectionDampings sectionDampings;
} // namespace

void ButterworthFilter::Configure (bool isHighpass, int order, double f, double fs)
{
    if (NeedsDesign (isHighpass, order, f, fs))
        ConfigureFromWarpedCutoff (isHighpass, order, f, fs, std::tan (WarpedCutoffAngle (f, fs)));
}

void ButterworthFilter::ConfigureFromWarpedCutoff (bool isHighpass, int order, double f, double fs, double g)
{
    designed = true;
    designedHighpass = isHighpass;
    designedOrder = order;
    designedFrequency = f;
    designedSampleRate = fs;

    highpass = isHighpass;
    warpedCutoff = g;
    firstOrderOn = (order % 2) != 0;
    const auto previousCount = sectionCount;
    sectionCount = std::clamp (order / 2, 0, maxSections);

    // Sections that fall out of use start from rest if they come back; while only the cutoff
    // moves, as it does on every sample under modulation, there are none.
    for (auto i = (size_t) sectionCount; i < (size_t) previousCount; ++i)
        damping[i] = a1[i] = a2[i] = a3[i] = ic1[i] = ic2[i] = StereoDouble();

    // Two sections' gains per vector division.
    const auto& dampings = sectionDampings.table[(size_t) sectionCount];
    const StereoDouble one (1.0), warped (g);
    for (auto i = (size_t) 0; i < (size_t) sectionCount; i += 2)
    {
        const auto pair = StereoDouble (dampings[i], dampings[i + 1]);
        const auto gains = one / (one + warped * (warped + pair));
        const double firstGains[] = { gains.Left(), gains.Right() };

        for (size_t j = 0; j < 2 && i + j < (size_t) sectionCount; ++j)
        {
            damping[i + j] = StereoDouble (dampings[i + j]);
            a1[i + j] = StereoDouble (firstGains[j]);
            a2[i + j] = warped * a1[i + j];
            a3[i + j] = warped * a2[i + j];
        }
    }

    if (firstOrderOn)
    {
        const auto omega = 2.0 * pi * f;
        const auto D = 2.0 * fs + omega;
        c0 = D != 0.0 ? omega / D : 0.0;
        c1 = D != 0.0 ? (2.0 * fs - omega) / D : 0.0;
    }
}
