#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kestrin::host
{
// Whether a hosted parameter is the one the plug-in saves under `identifier`: JUCE's VST3
// hosting knows it by the number JUCE's VST3 client derives from the identifier, its LV2
// hosting by a URI that ends in ":identifier".
bool HasIdentifier (const juce::AudioProcessorParameter& parameter, const juce::String& identifier);

// The hosted parameter saved under `identifier`, or null.
juce::AudioProcessorParameter* FindParameter (juce::AudioPluginInstance& plugin,
                                              const juce::String& identifier);
} // namespace kestrin::host
