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
} // namespace kestrin::render
