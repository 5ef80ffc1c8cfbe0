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
    const auto a = std::tan (pi * fc / fs);
    const auto a2 = a * a;
    k = highpass ? -2.0 : 2.0;

    for (auto i = (size_t) sectionCount; i < (size_t) maxSections; ++i)
    {
        A[i] = d1[i] = d2[i] = 0.0;
        leftSections.w1[i] = leftSections.w2[i] = rightSections.w1[i] = rightSections.w2[i] = 0.0;
    }

    for (auto i = (size_t) 0; i < (size_t) sectionCount; ++i)
    {
        const auto r = sectionSines.table[(size_t) sectionCount][i];
        const auto inverseS = 1.0 / (a2 + 2.0 * a * r + 1.0);
        A[i] = (highpass ? 1.0 : a2) * inverseS;
        d1[i] = 2.0 * (1.0 - a2) * inverseS;
        d2[i] = -(a2 - 2.0 * a * r + 1.0) * inverseS;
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
        const auto w0 = x + d1[i] * sections.w1[i] + d2[i] * sections.w2[i];
        x = A[i] * (w0 + k * sections.w1[i] + sections.w2[i]);
        sections.w2[i] = sections.w1[i];
        sections.w1[i] = w0;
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
