#pragma once

#include "plugin/ChainDesign.h"

#include <array>
#include <complex>
#include <vector>

// The magnitude response of the filter chain, evaluated from the coefficients of the designs
// the audio thread ran (the ladder without its drive, the peaks before their soft limit) at
// log-spaced frequencies. Each filter's own contribution is kept beside the product.
class ChainResponse
{
public:
    enum Part
    {
        highpass,
        highpassPeak,
        lowpassPeak,
        lowpass,
        numParts
    };

    static constexpr double lowestHz = 20.0;
    static constexpr double highestHz = 20000.0;
    // Responses this far down are drawn at the floor instead of as -inf.
    static constexpr float floorDb = -200.0f;

    explicit ChainResponse (int numPoints = 256);

    // Fills every curve in place; allocates nothing.
    void Compute (const chain::Design& design);

    const std::vector<double>& GetFrequencies() const { return frequencies; }
    const std::vector<float>& GetSumDb() const { return sumDb; }
    const std::vector<float>& GetPartDb (Part part) const { return partDb[(size_t) part]; }
    // Whether a part shapes the sound at all in the design last computed.
    bool IsPartActive (Part part) const { return partActive[(size_t) part]; }
    // Points at or above half the sample rate carry no meaning and are not drawn.
    int GetNumPointsBelowNyquist() const { return pointsBelowNyquist; }

    using Complex = std::complex<double>;
    // Transfer functions at z^-1 = e^(-j w), w in radians per sample.
    static Complex Butterworth (const chain::ButterworthDesign& design, Complex zInverse);
    static Complex Peak (const chain::PeakDesign& design, Complex zInverse);
    static Complex Ladder (const chain::LadderDesign& design, Complex zInverse);

private:
    std::vector<double> frequencies;
    std::vector<float> sumDb;
    std::array<std::vector<float>, numParts> partDb;
    std::array<bool, numParts> partActive{};
    int pointsBelowNyquist = 0;
};
