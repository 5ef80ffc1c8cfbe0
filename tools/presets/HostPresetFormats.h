#pragma once

#include <juce_core/juce_core.h>

namespace kestrin::presets
{
// The plug-in's state chunk for a preset, as the processor's own state is written
// (AudioProcessor::copyXmlToBinary). Only the preset's own attributes go in, so the chunk
// carries no user, host, date or rate.
juce::MemoryBlock StateChunk (const juce::XmlElement& settings);

// A VST3 preset file: the "VST3" header with the processor's class ID, one "Comp" chunk with
// the component state, and the chunk list that points at it.
juce::MemoryBlock VstPresetFile (const juce::String& processorClassId,
                                 const juce::MemoryBlock& componentState);

// The processor class ID JUCE's VST3 client gives a plug-in with these four-character codes,
// as the 32 hexadecimal digits a preset file holds.
juce::String JuceProcessorClassId (const juce::String& manufacturerCode, const juce::String& pluginCode);

// One preset of the LV2 bundle, in the form JUCE's LV2 client restores: the state chunk in
// base 64 under its "StateString" property.
struct Lv2Preset
{
    juce::String uri, label, comment;
    juce::MemoryBlock state;
};

// The lines manifest.ttl needs so hosts find each preset, and the presets.ttl they point to.
juce::String Lv2ManifestEntries (const juce::String& pluginUri, const juce::Array<Lv2Preset>& presets);
juce::String Lv2PresetsTurtle (const juce::String& pluginUri, const juce::Array<Lv2Preset>& presets);

// A URI-safe form of a preset name: "Four Bar Riser" gives "four-bar-riser".
juce::String PresetSlug (const juce::String& name);
} // namespace kestrin::presets
