#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace kestrin::host
{
// A play head driven the way a host's transport drives it; tests and tools set its fields.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        return available ? position : juce::Optional<PositionInfo>{};
    }

    // Moves the position on by one block while playing.
    void Advance (int numSamples, double sampleRate)
    {
        if (! position.getIsPlaying())
            return;

        const auto bpm = position.getBpm().orFallback (120.0);
        const auto ppq = position.getPpqPosition().orFallback (0.0);
        position.setPpqPosition (ppq + (double) numSamples * bpm / 60.0 / sampleRate);
        position.setTimeInSamples (position.getTimeInSamples().orFallback (0) + numSamples);
    }

    static ScriptedPlayHead Playing (double ppq, double bpm)
    {
        ScriptedPlayHead head;
        head.position.setIsPlaying (true);
        // JUCE's VST3 hosting insists on a sample position in every process context.
        head.position.setTimeInSamples (0);
        head.position.setPpqPosition (ppq);
        head.position.setBpm (bpm);
        head.position.setTimeSignature (juce::AudioPlayHead::TimeSignature{ 4, 4 });
        return head;
    }

    PositionInfo position;
    bool available = true;
};
} // namespace kestrin::host
