#pragma once

#include <juce_dsp/juce_dsp.h>

#include <vector>

class SpectrumTap;

// Turns the samples the audio thread leaves in a SpectrumTap into a smoothed level per
// frequency in dBFS, on the message thread: the newest window of samples, Hann-windowed,
// through juce::dsp::FFT, each bin falling back slowly after a peak.
class SpectrumAnalyser
{
public:
    static constexpr int fftOrder = 11;
    static constexpr int fftSize = 1 << fftOrder;
    static constexpr float floorDb = -96.0f;
    static constexpr float ceilingDb = 0.0f;

    SpectrumAnalyser();

    // Reads what arrived since the last call; returns whether the levels changed.
    bool Update (SpectrumTap& tap, double sampleRate);
    void Reset();

    // The smoothed level at a frequency, floorDb .. ceilingDb.
    float GetLevelDb (double hz) const;

private:
    juce::dsp::FFT fft{ fftOrder };
    juce::dsp::WindowingFunction<float> window{ (size_t) fftSize, juce::dsp::WindowingFunction<float>::hann,
                                                false };
    std::vector<float> history, pulled, transform, levelsDb;
    int historyWrite = 0;
    double rate = 48000.0;
};
