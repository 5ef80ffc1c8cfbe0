#pragma once

#include "plugin/StereoDouble.h"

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

    // Keeps the states of the sections that stay in use, so settings can move while audio runs.
    void Configure (bool highpass, int order, double frequencyHz, double sampleRate);

    // The design split in two, so a caller can compute the tangents of several filters in one
    // vector: NeedsDesign says whether the inputs moved, WarpedCutoffAngle gives the argument
    // pi fc / fs of the tangent, and ConfigureFromWarpedCutoff takes g = tan (pi fc / fs).
    bool NeedsDesign (bool highpass, int order, double frequencyHz, double sampleRate) const;
    static double WarpedCutoffAngle (double frequencyHz, double sampleRate);
    void ConfigureFromWarpedCutoff (bool highpass, int order, double frequencyHz, double sampleRate,
                                    double g);

    StereoDouble Process (StereoDouble x);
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

private:
    bool highpass = false;
    int sectionCount = 0;
    bool firstOrderOn = false;
    // Per section, for both channels: the damping k = 2 r and the integrator gains
    // a1 = 1 / (1 + g (g + k)), a2 = g a1, a3 = g a2 of g = tan (pi fc / fs).
    std::array<StereoDouble, maxSections> damping{}, a1{}, a2{}, a3{};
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
