#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kestrin::render
{
// Reads --set values the way a person reads the plug-in's parameters: by identifier or name,
// and by the texts the parameters show. The plug-in converts values to text only, so a value
// in units is found by searching the normalised range for the text that shows it.
class ParameterValues
{
public:
    // identifiers: the string identifiers the plug-in saves its parameters under.
    ParameterValues (juce::AudioPluginInstance& plugin, juce::StringArray identifiers);

    // Throws a failure naming the parameter when none matches.
    juce::AudioProcessorParameter& Find (const juce::String& parameter) const;

    // The normalised value that text asks for; throws a failure when it is unparsable or out
    // of the parameter's range.
    float Resolve (const juce::AudioProcessorParameter& parameter, const juce::String& text) const;

    // The string identifier of a hosted parameter, or empty when the plug-in does not save it.
    juce::String IdentifierOf (const juce::AudioProcessorParameter& parameter) const;

private:
    juce::AudioPluginInstance& plugin;
    juce::StringArray identifiers;
};
} // namespace kestrin::render
