#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kestrin::host
{
// Loads a plug-in bundle through JUCE's hosting, as a DAW scans and instantiates it.
// Returns null and fills error when the bundle does not load.
std::unique_ptr<juce::AudioPluginInstance> LoadPlugin (const juce::File& bundle, double sampleRate,
                                                       int blockSize, juce::String& error);

// The description a host's scan reads from the bundle.
std::unique_ptr<juce::PluginDescription> DescribePlugin (const juce::File& bundle, juce::String& error);

// A play head that hosts would drive from their transport; tests set its fields directly.
class ScriptedPlayHead : public juce::AudioPlayHead
{
public:
    juce::Optional<PositionInfo> getPosition() const override
    {
        return available ? position : juce::Optional<PositionInfo>{};
    }

    // Moves the position on by one block while playing.
    void Advance (int numSamples, double sampleRate);

    PositionInfo position;
    bool available = true;
};
} // namespace kestrin::host
