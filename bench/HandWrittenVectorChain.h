#pragma once

#include <emmintrin.h>

#include <array>

// The static chain's arithmetic in its best vectorised form on baseline x86-64: left and
// right as one two-lane double vector through four highpass state-variable sections, two
// resonance peaks with normalised coefficients and their sine soft limit (a vector sine),
// and four lowpass sections. Nothing runs the same filtering faster without changing the
// maths, so it is the floor the plug-in's static chain is measured against.
class HandWrittenVectorChain
{
public:
    HandWrittenVectorChain (double sampleRate, double highpassHz, double lowpassHz, double resonance);

    void Process (float* left, float* right, int numSamples);

private:
    struct Section
    {
        __m128d a1, a2, a3, k;
    };

    struct Peak
    {
        __m128d b0, b1, b2, a1, a2;
    };

    std::array<Section, 8> sections; // 0..3 highpass, 4..7 lowpass
    std::array<Peak, 2> peaks;
    __m128d amount;
    // Plain arrays: std::array would drop the vector type's alignment attribute.
    __m128d ic1[8], ic2[8];
    __m128d x1[2], x2[2], y1[2], y2[2];
};
