#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// What the control-rate update needs from the host's play head, read once per block and
// cleaned: a non-finite or nonsensical field counts as absent.
struct HostTransport
{
    // Beyond any song: a position further out counts as absent.
    static constexpr double maxPpq = 1.0e12;

    bool hasPosition = false; // the host gave a play head and a position
    bool playing = false;
    bool hasPpq = false;
    double ppq = 0.0;
    bool hasBpm = false;
    double bpm = 0.0;
    bool hasTimeSignature = false;
    int numerator = 4, denominator = 4;
    bool hasTimeInSamples = false;
    juce::int64 timeInSamples = 0; // the host's sample position of the block's start

    static HostTransport Read (juce::AudioPlayHead* playHead);

    // The position at a frame of the block: while the host plays it advances with the
    // frames already processed, so beats land on their sample whatever the block size.
    double PpqAtFrame (int frame, double sampleRate) const;
    // PpqAtFrame of count frames from first on, with the advance per frame worked out once.
    void FillPpq (int first, int count, double sampleRate, double* out) const;
};
