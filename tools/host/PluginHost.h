#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

#include "ScriptedPlayHead.h"

namespace kestrin::host
{
// Loads a plug-in bundle through JUCE's hosting, as a DAW scans and instantiates it.
// Returns null and fills error when the bundle does not load.
std::unique_ptr<juce::AudioPluginInstance> LoadPlugin (const juce::File& bundle, double sampleRate,
                                                       int blockSize, juce::String& error);

// The description a host's scan reads from the bundle.
std::unique_ptr<juce::PluginDescription> DescribePlugin (const juce::File& bundle, juce::String& error);

} // namespace kestrin::host
