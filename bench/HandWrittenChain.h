#pragma once

#include <array>

// The static chain's arithmetic written out by hand with fixed coefficients: four highpass
// sections, two resonance peaks with their sine soft limit, four lowpass sections, in
// double precision on both channels. Nothing can run the same filtering faster than this
// without changing the maths, so it is the floor for the plug-in's static chain.
class HandWrittenChain
{
public:
    HandWrittenChain (double sampleRate, double highpassHz, double lowpassHz, double resonance);

    void Process (float* left, float* right, int numSamples);

private:
    struct Biquad
    {
        double gain = 0, d1 = 0, d2 = 0, k = 0;
    };

    struct Peak
    {
        double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    };

    struct ChannelState
    {
        std::array<double, 8> w1{}, w2{};
        std::array<double, 2> x1{}, x2{}, y1{}, y2{};
    };

    double processChannel (double x, ChannelState& state) const;

    std::array<Biquad, 8> sections; // 0..3 highpass, 4..7 lowpass
    std::array<Peak, 2> peaks;
    double amount;
    ChannelState leftState, rightState;
};
