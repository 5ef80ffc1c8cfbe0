#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>

namespace kestrin::host
{
// What JUCE's VST3 hosting expects in setStateInformation: the plug-in's chunk as the
// component's state, in base 64 inside the host's own XML container.
juce::MemoryBlock WrapForVst3Host (const juce::MemoryBlock& chunk);

// The <settings> element of the plug-in's chunk inside the VST3 host's state, or null.
std::unique_ptr<juce::XmlElement> SettingsInVst3HostState (const juce::MemoryBlock& hostState);
} // namespace kestrin::host
