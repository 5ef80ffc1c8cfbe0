#pragma once

#include "plugin/StereoDouble.h"
#include "plugin/VectorMath.h"

#include <array>
#include <cstddef>

// A +20 dB peaking biquad at the cutoff whose added signal is soft-limited through a sine,
// so the resonance adds at most +-1 to the signal however hard it is driven. Left and right
// share coefficients and run as one vector.
class ResonancePeakFilter
{
public:
    // Resonance amounts at or below this leave the peak out of the chain altogether.
    static constexpr float minimumAmount = 1.0e-7f;

    // Skips the trigonometry when the inputs repeat.
    void Configure (double sampleRate, double frequencyHz, double bandwidthOctaves);

    // A design where a vector kernel computed it for many updates at once: alpha =
    // sin w sinh (...), cos w, then the coefficients divided by a0, b0, b1, b2, a1, a2, each
    // stride doubles after the one before. The peak reads it there until the next design or
    // HoldDesign, so handing over a design, as the control-rate update does on every sample
    // while anything is modulated, costs no copy.
    struct Design
    {
        enum class Value
        {
            alpha,
            cosine,
            b0,
            b1,
            b2,
            a1,
            a2
        };
        static constexpr int size = 7;
        const double* values;
        std::ptrdiff_t stride;

        double Get (Value k) const { return values[(std::ptrdiff_t) k * stride]; }
    };
    void SetDesign (Design newDesign)
    {
        // Configure redesigns after this, whatever its inputs.
        cachedSampleRate = -1.0;
        valid = true;
        design = newDesign;
    }
    // Copies the design the peak reads into its own storage, before the place it lies in is
    // reused.
    void HoldDesign();

    // The peak's amplitude A: sqrt (10), a +20 dB peak. The angle w = 2 pi f / fs stops at
    // maxAngle, and the argument (ln 2 / 2) bandwidth w / sin w of sinh at maxSinhArgument.
    static constexpr double peakAmplitude = 3.1622776601683795;
    static constexpr double maxAngle = 3.12;
    static constexpr double halfLn2 = 0.34657359027997;
    static constexpr double maxSinhArgument = 0.99;

    // Inline: it runs once per frame for each peak.
    StereoDouble Process (StereoDouble x, double amount)
    {
        if (! valid)
            return x;

        using V = Design::Value;
        const auto c = [this] (V k) { return StereoDouble (design.Get (k)); };
        const auto y = c (V::b0) * x + c (V::b1) * x1 + c (V::b2) * x2 - c (V::a1) * y1 - c (V::a2) * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;

        const StereoDouble limit (1.5707963267948966); // a quarter turn of the sine
        const auto added = Min (Max ((y - x) * StereoDouble (amount), StereoDouble (0.0) - limit), limit);
        return x + vectormath::Sin (added);
    }
    void Process (double& left, double& right, double amount)
    {
        const auto y = Process (StereoDouble (left, right), amount);
        left = y.Left();
        right = y.Right();
    }

    bool IsDesigned() const { return valid; }

    struct Coefficients
    {
        double b0, b1, b2, a0, a1, a2;
    };
    // The peaking biquad's coefficients before normalisation, as a display reads them.
    Coefficients GetCoefficients() const;

private:
    std::array<double, Design::size> heldDesign{ 0.0, 1.0 };
    Design design{ heldDesign.data(), 1 };
    StereoDouble x1, x2, y1, y2;
    double cachedSampleRate = -1.0, cachedFrequency = -1.0, cachedBandwidth = -1.0;
    bool valid = false;
};
