/*
 * Designs the Butterworth highpass and lowpass sections. Configure computes the warped cutoff and
 * each section's integrator gains into a buffer on its own stack, hands them over through SetShape
 * and SetDesign, then has HoldDesign copy them into the filter before the buffer goes away.
 * reshape changes the section count and dampings only when the type or order changes.
 */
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

double ButterworthFilter::SectionDamping (int sectionCount, int section)
{
    return sectionDampings.table[(size_t) std::clamp (sectionCount, 0, maxSections)]
                                [(size_t) std::clamp (section, 0, maxSections - 1)];
}

void ButterworthFilter::Configure (bool isHighpass, int order, double f, double fs)
{
    if (designed && isHighpass == designedHighpass && order == designedOrder && f == designedFrequency &&
        fs == designedSampleRate)
        return;

    // The cutoff is capped just below Nyquist so tan stays finite: at 48000 Hz a 30000 Hz request
    // is designed at about 23904 Hz.
    const auto g = std::tan (pi * std::min (f, (double) 0.498f * fs) / fs);
    // Order 8 gives four sections and order 1 none; an odd order's remaining pole is the
    // first-order section.
    const auto count = std::clamp (order / 2, 0, maxSections);
    const auto& dampings = sectionDampings.table[(size_t) count];
    alignas (16) std::array<double, 3 * 2 * maxSections> pairs{};
    // Each gain is written twice, once per channel, matching the stride of 2 handed to SetDesign.
    for (auto i = (size_t) 0; i < (size_t) count; ++i)
    {
        const auto a1 = 1.0 / (1.0 + g * (g + dampings[i]));
        const double sectionGains[] = { a1, g * a1, g * (g * a1) };
        for (size_t k = 0; k < 3; ++k)
            pairs[2 * (3 * i + k)] = pairs[2 * (3 * i + k) + 1] = sectionGains[k];
    }

    const auto omega = 2.0 * pi * f;
    const auto D = 2.0 * fs + omega;
    const auto firstOrderC0 = D != 0.0 ? omega / D : 0.0;
    const auto firstOrderC1 = D != 0.0 ? (2.0 * fs - omega) / D : 0.0;
    SetShape (isHighpass, order);
    SetDesign (f, fs, g, { pairs.data(), 2 }, firstOrderC0, firstOrderC1);
    // The gains still point into this function's stack buffer, so they must be copied before
    // returning.
    HoldDesign();
}

void ButterworthFilter::HoldDesign()
{
    // Already reading its own storage, so there is nothing to copy.
    if (gains.pairs == heldGains.data())
        return;

    for (auto i = (std::ptrdiff_t) 0; i < 3 * (std::ptrdiff_t) sectionCount; ++i)
    {
        heldGains[(size_t) (2 * i)] = gains.pairs[i * gains.stride];
        heldGains[(size_t) (2 * i + 1)] = gains.pairs[i * gains.stride + 1];
    }
    gains = { heldGains.data(), 2 };
}

void ButterworthFilter::reshape (bool isHighpass, int order)
{
    designed = true;
    designedHighpass = highpass = isHighpass;
    designedOrder = order;
    firstOrderOn = (order % 2) != 0;
    const auto previousCount = sectionCount;
    sectionCount = std::clamp (order / 2, 0, maxSections);

    // Sections that fall out of use start from rest if they come back; while only the cutoff
    // moves, as it does on every sample under modulation, there are none.
    for (auto i = (size_t) sectionCount; i < (size_t) previousCount; ++i)
        damping[i] = ic1[i] = ic2[i] = StereoDouble();

    const auto& dampings = sectionDampings.table[(size_t) sectionCount];
    for (auto i = (size_t) 0; i < (size_t) sectionCount; ++i)
        damping[i] = StereoDouble (dampings[i]);
}
