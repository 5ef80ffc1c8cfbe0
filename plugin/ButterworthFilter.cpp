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

double ButterworthFilter::SectionDamping (int sectionCount, int section)
{
    return sectionDampings.table[(size_t) std::clamp (sectionCount, 0, maxSections)]
                                [(size_t) std::clamp (section, 0, maxSections - 1)];
}

void ButterworthFilter::ConfigureFromWarpedCutoff (bool isHighpass, int order, double f, double fs, double g)
{
    // Two sections' gains per vector division.
    const auto count = std::clamp (order / 2, 0, maxSections);
    const auto& dampings = sectionDampings.table[(size_t) count];
    const StereoDouble one (1.0), warped (g);
    std::array<double, maxSections> firstGains{};
    for (auto i = (size_t) 0; i < (size_t) count; i += 2)
    {
        const auto gains = one / (one + warped * (warped + StereoDouble (dampings[i], dampings[i + 1])));
        firstGains[i] = gains.Left();
        if (i + 1 < (size_t) count)
            firstGains[i + 1] = gains.Right();
    }

    const auto omega = 2.0 * pi * f;
    const auto D = 2.0 * fs + omega;
    const auto firstOrderC0 = D != 0.0 ? omega / D : 0.0;
    const auto firstOrderC1 = D != 0.0 ? (2.0 * fs - omega) / D : 0.0;
    SetDesign (isHighpass, order, f, fs, g, firstGains.data(), 1, firstOrderC0, firstOrderC1);
}

void ButterworthFilter::SetDesign (bool isHighpass, int order, double f, double fs, double g,
                                   const double* firstGains, std::ptrdiff_t sectionStride, double newC0,
                                   double newC1)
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

    const auto& dampings = sectionDampings.table[(size_t) sectionCount];
    const StereoDouble warped (g);
    for (auto i = (size_t) 0; i < (size_t) sectionCount; ++i)
    {
        damping[i] = StereoDouble (dampings[i]);
        a1[i] = StereoDouble (firstGains[(std::ptrdiff_t) i * sectionStride]);
        a2[i] = warped * a1[i];
        a3[i] = warped * a2[i];
    }

    if (firstOrderOn)
    {
        c0 = newC0;
        c1 = newC1;
    }
}
