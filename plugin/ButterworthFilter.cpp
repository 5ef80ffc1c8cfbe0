#include "ButterworthFilter.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;

// sin (pi (2i + 1) / (4 n)) for n sections: fixed per section count, so computed once.
struct SectionSines
{
    std::array<std::array<double, ButterworthFilter::maxSections>, ButterworthFilter::maxSections + 1>
        table{};

    SectionSines()
    {
        for (int n = 1; n <= ButterworthFilter::maxSections; ++n)
            for (int i = 0; i < n; ++i)
                table[(size_t) n][(size_t) i] = std::sin (pi * (2.0 * i + 1.0) / (4.0 * n));
    }
};

const SectionSines sectionSines;
} // namespace

void ButterworthFilter::Configure (bool isHighpass, int order, double f, double fs)
{
    if (designed && isHighpass == designedHighpass && order == designedOrder && f == designedFrequency &&
        fs == designedSampleRate)
        return;

    designed = true;
    designedHighpass = isHighpass;
    designedOrder = order;
    designedFrequency = f;
    designedSampleRate = fs;

    highpass = isHighpass;
    firstOrderOn = (order % 2) != 0;
    sectionCount = std::clamp (order / 2, 0, maxSections);

    const auto fc = std::min (f, (double) 0.498f * fs);
    const auto g = std::tan (pi * fc / fs);

    for (auto i = (size_t) sectionCount; i < (size_t) maxSections; ++i)
    {
        damping[i] = a1[i] = a2[i] = a3[i] = 0.0;
        leftSections.ic1[i] = leftSections.ic2[i] = rightSections.ic1[i] = rightSections.ic2[i] = 0.0;
    }

    for (auto i = (size_t) 0; i < (size_t) sectionCount; ++i)
    {
        damping[i] = 2.0 * sectionSines.table[(size_t) sectionCount][i];
        a1[i] = 1.0 / (1.0 + g * (g + damping[i]));
        a2[i] = g * a1[i];
        a3[i] = g * a2[i];
    }

    if (firstOrderOn)
    {
        const auto omega = 2.0 * pi * f;
        const auto D = 2.0 * fs + omega;
        c0 = D != 0.0 ? omega / D : 0.0;
        c1 = D != 0.0 ? (2.0 * fs - omega) / D : 0.0;
    }
}

double ButterworthFilter::processChannel (double x, SectionState& sections, FirstOrderState& firstOrder)
{
    for (auto i = (size_t) 0; i < (size_t) sectionCount; ++i)
    {
        auto& ic1 = sections.ic1[i];
        auto& ic2 = sections.ic2[i];
        const auto v3 = x - ic2;
        const auto v1 = a1[i] * ic1 + a2[i] * v3;
        const auto v2 = ic2 + a2[i] * ic1 + a3[i] * v3;
        ic1 = 2.0 * v1 - ic1;
        ic2 = 2.0 * v2 - ic2;
        x = highpass ? x - damping[i] * v1 - v2 : v2;
    }

    if (! firstOrderOn)
        return x;

    const auto y = c0 * (x + firstOrder.x1) + c1 * firstOrder.y1;
    firstOrder.x1 = x;
    firstOrder.y1 = y;
    return highpass ? x - y : y;
}

void ButterworthFilter::Process (double& left, double& right)
{
    left = processChannel (left, leftSections, leftFirstOrder);
    right = processChannel (right, rightSections, rightFirstOrder);
}
