#include "HostTransport.h"

#include <algorithm>
#include <cmath>

namespace
{
// Faster than any music; beyond it the LFO increments would leave float range.
constexpr double maxBpm = 100000.0;
// Beyond any song; keeps the quarter notes derived from it within maxPpq at any sane tempo.
constexpr juce::int64 maxFrame = (juce::int64) 1 << 52;
} // namespace

HostTransport HostTransport::Read (juce::AudioPlayHead* playHead)
{
    HostTransport transport;

    if (playHead == nullptr)
        return transport;

    const auto position = playHead->getPosition();
    if (! position.hasValue())
        return transport;

    transport.hasPosition = true;
    transport.playing = position->getIsPlaying();

    if (const auto ppq = position->getPpqPosition();
        ppq.hasValue() && std::abs (*ppq) <= HostTransport::maxPpq)
    {
        transport.hasPpq = true;
        transport.ppq = *ppq;
    }

    if (const auto bpm = position->getBpm(); bpm.hasValue() && *bpm >= 0.0 && *bpm <= maxBpm)
    {
        transport.hasBpm = true;
        transport.bpm = *bpm;
    }

    if (const auto signature = position->getTimeSignature();
        signature.hasValue() && signature->numerator > 0 && signature->denominator > 0)
    {
        transport.hasTimeSignature = true;
        transport.numerator = signature->numerator;
        transport.denominator = signature->denominator;
    }

    if (const auto frame = position->getTimeInSamples(); frame.hasValue() && std::abs (*frame) <= maxFrame)
    {
        transport.hasTimeInSamples = true;
        transport.timeInSamples = *frame;
    }

    return transport;
}

double HostTransport::PpqAtFrame (int frame, double sampleRate) const
{
    double result;
    FillPpq (frame, 1, sampleRate, &result);
    return result;
}

void HostTransport::FillPpq (int first, int count, double sampleRate, double* out) const
{
    const auto advances = hasPpq && playing && hasBpm && sampleRate > 0.0;
    if (! advances || count <= 0)
    {
        std::fill (out, out + std::max (count, 0), hasPpq ? ppq : 0.0);
        return;
    }

    // The block's first frame is at the block's position itself, whatever the step; the rest
    // advance by one step a frame, in a loop plain enough to take two frames at a time.
    const auto perFrame = bpm / 60.0 / sampleRate;
    auto n = 0;
    if (first == 0)
        out[n++] = ppq;
    for (; n < count; ++n)
        out[n] = ppq + (double) (first + n) * perFrame;
}
