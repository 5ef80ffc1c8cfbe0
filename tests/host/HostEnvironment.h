#pragma once

#include "../JuceTestEnvironment.h"
#include "PluginHost.h"

#include <gtest/gtest.h>

#include <memory>

namespace kestrin::test
{
// The bundle the build just made, loaded the way a DAW loads it.
inline juce::File builtBundle()
{
    return juce::File (KESTRIN_VST3_BUNDLE);
}

inline std::unique_ptr<juce::AudioPluginInstance> loadBuiltPlugin (double sampleRate = 48000.0,
                                                                   int blockSize = 512)
{
    juce::String error;
    auto instance = host::LoadPlugin (builtBundle(), sampleRate, blockSize, error);
    EXPECT_NE (instance, nullptr) << error;
    return instance;
}

// The plug-in's own <settings> inside JUCE's LV2 state, which the LV2 client keeps in base 64
// under its "StateString" property; null when there is none.
inline std::unique_ptr<juce::XmlElement> Lv2SavedSettings (juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock state;
    plugin.getStateInformation (state);
    const auto encoded = state.toString()
                             .fromFirstOccurrenceOf (":StateString> \"", false, false)
                             .upToFirstOccurrenceOf ("\"", false, false);

    juce::MemoryBlock chunk;
    if (! chunk.fromBase64Encoding (encoded))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
}

// Renders numSamples of a signal through the plug-in in blocks, driving the play head.
template <typename Signal>
juce::AudioBuffer<float> render (juce::AudioPluginInstance& plugin, host::ScriptedPlayHead* playHead,
                                 int numSamples, int blockSize, double sampleRate, Signal signal)
{
    juce::AudioBuffer<float> output (2, numSamples);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int start = 0; start < numSamples; start += blockSize)
    {
        const auto count = std::min (blockSize, numSamples - start);
        block.setSize (2, count, false, false, true);

        for (int i = 0; i < count; ++i)
        {
            const auto value = signal (start + i);
            block.setSample (0, i, value);
            block.setSample (1, i, value);
        }

        plugin.processBlock (block, midi);

        for (int c = 0; c < 2; ++c)
            output.copyFrom (c, start, block, c, 0, count);

        if (playHead != nullptr)
            playHead->Advance (count, sampleRate);
    }

    return output;
}

} // namespace kestrin::test
