#pragma once

#include "StaticChainDesign.h"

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
    struct ChannelState
    {
        std::array<double, 8> ic1{}, ic2{};
        std::array<double, 2> x1{}, x2{}, y1{}, y2{};
    };

    double processChannel (double x, ChannelState& state) const;

    StaticChainDesign design;
    double amount;
    ChannelState leftState, rightState;
};
