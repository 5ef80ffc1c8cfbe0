#pragma once

#include "plugin/StereoDouble.h"

#include <algorithm>
#include <array>
#include <cstddef>

// Butterworth highpass or lowpass of order 1, 2, 4 or 8: cascaded second-order sections plus
// an optional first-order section. Left and right share coefficients and run as one vector.
//
// Each second-order section is a trapezoidal state-variable filter. It has the transfer
// function of the bilinear-transformed Butterworth section, but its states are the values of
// its two integrators, which stay within the signal's range at any cutoff. A direct-form
// section's states grow as the cutoff falls, so moving its coefficients quickly makes the
// output jump; this form lets the cutoff be swept by an LFO or a step without clicks.
class ButterworthFilter
{
public:
    static constexpr int maxSections = 8;

    // Keeps the states of the sections that stay in use, so settings can move while audio runs;
    // skips the design when its inputs repeat.
    void Configure (bool highpass, int order, double frequencyHz, double sampleRate);

    ButterworthFilter() = default;
    // The gains may be read where another object keeps them, so a copy could outlive them.
    ButterworthFilter (const ButterworthFilter&) = delete;
    ButterworthFilter& operator= (const ButterworthFilter&) = delete;

    // The design computed elsewhere, as a vector kernel does for many updates at once. Each
    // section's integrator gains a1, a2, a3 lie as pairs of equal doubles, one for each channel,
    // so that the sample loop loads them as they are: gain k of section i at
    // pairs + (3 i + k) stride. The filter reads them there until the next design or
    // HoldDesign, so handing over a design costs no copy; the first-order section's {c0, c1}
    // are copied, and read only for odd orders.
    struct SectionGains
    {
        const double* pairs;
        std::ptrdiff_t stride;
    };
    // The type and order the designs are for; sections a new order drops come back from rest.
    void SetShape (bool isHighpass, int order)
    {
        if (! designed || isHighpass != highpass || order != designedOrder)
            reshape (isHighpass, order);
    }
    // A design for the shape last set.
    void SetDesign (double frequencyHz, double sampleRate, double g, SectionGains newGains, double newC0,
                    double newC1)
    {
        designedFrequency = frequencyHz;
        designedSampleRate = sampleRate;
        warpedCutoff = g;
        gains = newGains;
        if (firstOrderOn)
        {
            c0 = newC0;
            c1 = newC1;
        }
    }
    // Copies the gains the filter reads into its own storage, before the place they lie in is
    // reused.
    void HoldDesign();

    // The damping k = 2 sin (pi (2i + 1) / (4n)) of section i of n.
    static double SectionDamping (int sectionCount, int section);

    // Inline: it runs once per frame for each filter.
    StereoDouble Process (StereoDouble x)
    {
        x = highpass ? processSections<true> (x) : processSections<false> (x);

        if (! firstOrderOn)
            return x;

        const auto y = StereoDouble (c0) * (x + x1) + StereoDouble (c1) * y1;
        x1 = x;
        y1 = y;
        return highpass ? x - y : y;
    }
    void Process (double& left, double& right)
    {
        const auto y = Process (StereoDouble (left, right));
        left = y.Left();
        right = y.Right();
    }

    int GetSectionCount() const { return sectionCount; }
    // Integrator states of one section of the left channel: {ic1, ic2}.
    std::array<double, 2> GetLeftSectionState (int section) const
    {
        return { ic1[(std::size_t) section].Left(), ic2[(std::size_t) section].Left() };
    }
    bool IsFirstOrderOn() const { return firstOrderOn; }
    // The design as a display reads it back: g = tan (pi fc / fs), each section's damping and
    // the first-order section's {c0, c1}.
    double GetWarpedCutoff() const { return warpedCutoff; }
    double GetDamping (int section) const { return damping[(std::size_t) section].Left(); }
    std::array<double, 2> GetFirstOrderCoefficients() const { return { c0, c1 }; }

private:
    // A new order or type: the section count, the dampings, and rest for dropped sections.
    void reshape (bool highpass, int order);

    // The section loop with the filter type fixed, so that no choice is made inside it.
    template <bool isHighpass>
    StereoDouble processSections (StereoDouble x)
    {
        const auto* pair = gains.pairs;
        const auto stride = gains.stride;
        for (auto i = (size_t) 0; i < (size_t) sectionCount; ++i, pair += 3 * stride)
        {
            const auto a1 = StereoDouble::Load (pair);
            const auto a2 = StereoDouble::Load (pair + stride);
            const auto a3 = StereoDouble::Load (pair + 2 * stride);
            const auto v3 = x - ic2[i];
            const auto v1 = a1 * ic1[i] + a2 * v3;
            const auto v2 = ic2[i] + a2 * ic1[i] + a3 * v3;
            ic1[i] = (v1 + v1) - ic1[i];
            ic2[i] = (v2 + v2) - ic2[i];
            x = isHighpass ? x - damping[i] * v1 - v2 : v2;
        }

        return x;
    }

    bool highpass = false;
    int sectionCount = 0;
    bool firstOrderOn = false;
    // Per section, for both channels: the damping k = 2 r, and where the integrator gains
    // a1 = 1 / (1 + g (g + k)), a2 = g a1, a3 = g a2 of g = tan (pi fc / fs) lie: in the
    // filter's own storage unless a design elsewhere was handed over.
    std::array<StereoDouble, maxSections> damping{};
    alignas (16) std::array<double, 3 * 2 * maxSections> heldGains{};
    SectionGains gains{ heldGains.data(), 2 };
    double warpedCutoff = 0.0;
    std::array<StereoDouble, maxSections> ic1{}, ic2{};
    double c0 = 0.0, c1 = 0.0;
    StereoDouble x1, y1; // first-order section

    // The design is skipped when its inputs repeat, as they do on every update while only
    // the other filter moves.
    bool designed = false;
    bool designedHighpass = false;
    int designedOrder = -1;
    double designedFrequency = -1.0, designedSampleRate = -1.0;
};
