#pragma once

#include "plugin/StereoDouble.h"
#include "plugin/VectorMath.h"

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

    // The design as a vector kernel computes it for many updates at once: alpha = sin w sinh (...),
    // cos w, and the coefficients divided by a0. Plain values rather than a structure: the
    // control-rate update hands them over on every sample while anything is modulated.
    void SetNormalisedDesign (double designAlpha, double cosOfAngle, double b0, double b1, double b2,
                              double a1, double a2)
    {
        // Configure redesigns after this, whatever its inputs.
        cachedSampleRate = -1.0;
        valid = true;
        alpha = designAlpha;
        cosine = cosOfAngle;
        nb0 = b0;
        nb1 = b1;
        nb2 = b2;
        na1 = a1;
        na2 = a2;
    }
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

        const auto y = StereoDouble (nb0) * x + StereoDouble (nb1) * x1 + StereoDouble (nb2) * x2 -
                       StereoDouble (na1) * y1 - StereoDouble (na2) * y2;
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
    double alpha = 0.0, cosine = 1.0;
    // The coefficients divided by a0, so the sample loop needs no division.
    double nb0 = 0.0, nb1 = 0.0, nb2 = 0.0, na1 = 0.0, na2 = 0.0;
    StereoDouble x1, x2, y1, y2;
    double cachedSampleRate = -1.0, cachedFrequency = -1.0, cachedBandwidth = -1.0;
    bool valid = false;
};
