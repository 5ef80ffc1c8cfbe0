#pragma once

#include "base/AudioProcessorKestrin.h"
#include "plugin/BlockSettings.h"
#include "plugin/HostTransport.h"

// The song position at each frame of a run, and each tempo-synced LFO's host phase there,
// computed for the rest of the run when its first update asks. They depend on the block's
// transport and settings alone, so a loop over the frames computes them with its divisions
// overlapping, where one update after the other would wait for each in turn.
class RunPositions
{
public:
    static constexpr int runLength = juce::AudioProcessorKestrin::framesPerRun;

    // The block's transport or settings changed.
    void Invalidate() { count = 0; }

    // Makes sure the positions cover the frame, at this sample rate.
    void Cover (int frame, double sampleRate, const HostTransport& transport, const BlockSettings& settings)
    {
        if (frame >= first && frame < first + count && sampleRate == rate)
            return;

        first = frame;
        rate = sampleRate;
        count = runLength - frame % runLength;
        fill (transport, settings);
    }

    double Ppq (int frame) const { return ppq[frame - first]; }
    float HostPhase (int lfo, int frame) const { return hostPhase[lfo][frame - first]; }
    // The host phases from this frame to the end of the positions.
    const float* HostPhases (int lfo, int frame) const { return &hostPhase[lfo][frame - first]; }

private:
    void fill (const HostTransport& transport, const BlockSettings& settings);

    int first = 0, count = 0;
    double rate = 0.0;
    double ppq[runLength] = {};
    float hostPhase[2][runLength] = {};
};
