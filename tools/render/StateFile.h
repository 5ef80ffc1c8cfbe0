#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kestrin::render
{
// The plug-in's saved setting as a host stores it: JUCE's binary XML container (magic
// 0x21324356, length, the <settings .../> text, a zero byte), possibly followed by the data
// JUCE's VST3 client appends. Accepts that chunk or the bare XML; throws a failure otherwise.
juce::MemoryBlock ReadStateFile (const juce::File& file);

// The chunk of a preset: a factory preset by its listed name, else a preset or state file as
// ReadStateFile takes it; throws a failure naming --list-presets when it is neither.
juce::MemoryBlock PresetChunk (const juce::String& nameOrFile);

// What JUCE's VST3 hosting expects in setStateInformation: the chunk as the component's state.
juce::MemoryBlock WrapForVst3Host (const juce::MemoryBlock& chunk);

// The <settings> element of the plug-in's chunk inside the VST3 host's state, or null.
std::unique_ptr<juce::XmlElement> SettingsInVst3HostState (const juce::MemoryBlock& hostState);
} // namespace kestrin::render
