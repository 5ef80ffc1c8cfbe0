#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace kestrin
{
// One preset as a file holds it: the state's <settings> element (normalised values) and the
// line of description in the comment before it.
struct PresetFile
{
    juce::String name;
    juce::String category;
    juce::String description;
    juce::File file; // where a user preset lives; empty for a factory preset
    // Null for a file that could not be read, was not <settings> XML, or could not be trusted.
    std::shared_ptr<const juce::XmlElement> settings;

    bool IsReadable() const { return settings != nullptr; }
    bool IsFactory() const { return file == juce::File(); }
};

// Far larger than any real preset (about 2 kB); anything bigger is refused unread.
constexpr juce::int64 maxPresetFileBytes = 256 * 1024;

// The <settings> element of a preset text, or null where the text is not one or where JUCE's
// parser could not be trusted with it (the same checks as for a state chunk).
std::unique_ptr<juce::XmlElement> ParsePresetSettings (const void* data, size_t sizeInBytes);

// The text of the first comment before the root element, trimmed; empty when there is none.
juce::String PresetDescription (const void* data, size_t sizeInBytes);

// A preset file's text: the declaration, the description as a comment, then the element
// with one attribute per line, so presets read and compare well as files.
juce::String PresetText (const juce::XmlElement& settings, const juce::String& description);

// Reads a preset file, refusing files too large to be one; the result is unreadable
// (null settings) for anything that is not a trustworthy <settings> document.
PresetFile ReadPresetFile (const juce::File& file);
} // namespace kestrin
