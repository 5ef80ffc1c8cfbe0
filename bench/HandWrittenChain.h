#pragma once

#include <array>

// The static chain's arithmetic written out by hand with fixed coefficients, one channel at
// a time in plain scalar code: four highpass state-variable sections, two resonance peaks
// with their sine soft limit, four lowpass sections, in double precision on both channels.
// It is the floor a straightforward implementation of the plug-in's static chain reaches.
class HandWrittenChain
{
public:
    HandWrittenChain (double sampleRate, double highpassHz, double lowpassHz, double resonance);

    void Process (float* left, float* right, int numSamples);

private:
    struct Section
    {
        double a1 = 0, a2 = 0, a3 = 0, k = 0;
    };

    struct Peak
    {
        double b0 = 0, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
    };

    struct ChannelState
    {
        std::array<double, 8> ic1{}, ic2{};
        std::array<double, 2> x1{}, x2{}, y1{}, y2{};
    };

    double processChannel (double x, ChannelState& state) const;

    std::array<Section, 8> sections; // 0..3 highpass, 4..7 lowpass
    std::array<Peak, 2> peaks;
    double amount;
    ChannelState leftState, rightState;
};
