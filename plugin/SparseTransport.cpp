#include "plugin/SparseTransport.h"

#include <cmath>

namespace
{
double quarterNotes (juce::int64 frames, double bpm, double sampleRate)
{
    return (double) frames * bpm / 60.0 / sampleRate;
}

// A derived position obeys the same bound as a reported one.
void setPpq (HostTransport& transport, double ppq)
{
    transport.hasPpq = std::abs (ppq) <= HostTransport::maxPpq;
    transport.ppq = transport.hasPpq ? ppq : 0.0;
}
} // namespace

HostTransport SparseTransport::Complete (const HostTransport& reported, int blockLength, double sampleRate)
{
    const bool usableRate = std::isfinite (sampleRate) && sampleRate > 0.0;

    if (reported.hasPosition)
    {
        last = reported;
        derivedFromFrames = ! last.hasPpq && last.hasTimeInSamples && last.hasBpm && usableRate;

        if (derivedFromFrames)
            setPpq (last, quarterNotes (last.timeInSamples, last.bpm, sampleRate));
    }
    else if (last.hasPosition && last.playing && last.hasPpq && last.hasBpm && usableRate)
    {
        // From the frame again rather than by adding up blocks, so that no rounding gathers
        // over a long song.
        last.timeInSamples += lastBlockLength;
        setPpq (last, derivedFromFrames ? quarterNotes (last.timeInSamples, last.bpm, sampleRate)
                                        : last.ppq + quarterNotes (lastBlockLength, last.bpm, sampleRate));
    }

    lastBlockLength = blockLength;
    return last;
}

void SparseTransport::Reset()
{
    last = {};
    lastBlockLength = 0;
    derivedFromFrames = false;
}
