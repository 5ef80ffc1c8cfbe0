/*
 * Builds the preset files hosts read. StateChunk turns settings XML into JUCE's binary state.
 * VstPresetFile frames such a chunk as a VST3 preset: a header, the component data, then a
 * one-entry chunk list. JuceProcessorClassId forms the 32-character class ID that header needs.
 * The LV2 functions emit the manifest entries and the Turtle presets, with each state base 64
 * encoded under the plug-in URI plus ":StateString". PresetSlug reduces a name to lowercase ASCII
 * letters, digits and single hyphens.
 */
#include "HostPresetFormats.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace kestrin::presets
{
namespace
{
constexpr juce::int32 vstPresetVersion = 1;
constexpr int classIdLength = 32;
// Header: "VST3", version, class ID, offset of the chunk list.
constexpr juce::int64 vstPresetHeaderSize = 4 + 4 + classIdLength + 8;
// JUCE's VST3 client builds the processor's ID from two fixed words and the two codes.
constexpr juce::uint32 juceClassIdWords[] = { 0xABCDEF01, 0x9182FAEB };

const juce::String statePropertySuffix = ":StateString";

juce::String quotedTurtle (const juce::String& text)
{
    // Backslashes are escaped before quotes, so the backslashes added for quotes are not doubled.
    // Newlines become spaces, which keeps each literal on one line.
    return "\"" + text.replace ("\\", "\\\\").replace ("\"", "\\\"").replace ("\n", " ") + "\"";
}

juce::uint32 fourCharacterCode (const juce::String& code)
{
    jassert (code.getNumBytesAsUTF8() == 4);
    // The bytes are read big-endian, so the first character lands in the top byte: "ABCD" gives
    // 0x41424344.
    return juce::ByteOrder::bigEndianInt (code.toRawUTF8());
}
} // namespace

juce::MemoryBlock StateChunk (const juce::XmlElement& settings)
{
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (settings, chunk);
    return chunk;
}

juce::MemoryBlock VstPresetFile (const juce::String& processorClassId,
                                 const juce::MemoryBlock& componentState)
{
    jassert (processorClassId.length() == classIdLength);
    const auto stateOffset = vstPresetHeaderSize;
    // The header is 4 + 4 + 32 + 8 = 48 bytes, so the state starts at 48. With a 100-byte state,
    // the chunk list starts at 148.
    const auto listOffset = stateOffset + (juce::int64) componentState.getSize();

    juce::MemoryOutputStream out;
    out.write ("VST3", 4);
    out.writeInt (vstPresetVersion);
    out.write (processorClassId.toRawUTF8(), classIdLength);
    out.writeInt64 (listOffset);
    out.write (componentState.getData(), componentState.getSize());
    out.write ("List", 4);
    // The list holds one entry, which gives the component state's offset and size.
    out.writeInt (1);
    out.write ("Comp", 4);
    out.writeInt64 (stateOffset);
    out.writeInt64 ((juce::int64) componentState.getSize());
    return out.getMemoryBlock();
}

juce::String JuceProcessorClassId (const juce::String& manufacturerCode, const juce::String& pluginCode)
{
    juce::String id;
    // Each of the four words becomes 8 uppercase hex digits, 32 characters in all. Widening to
    // int64 first keeps words with the top bit set positive.
    for (const auto word : { juceClassIdWords[0], juceClassIdWords[1], fourCharacterCode (manufacturerCode),
                             fourCharacterCode (pluginCode) })
        id << juce::String::toHexString ((juce::int64) word).paddedLeft ('0', 8).toUpperCase();
    return id;
}

juce::String PresetSlug (const juce::String& name)
{
    juce::String slug;
    // c < 128 keeps only ASCII letters and digits, and everything else becomes a hyphen. "Warm Pad
    // #2" gives "warm-pad--2", which collapses to "warm-pad-2". A name with no letters or digits
    // gives an empty slug.
    for (const auto c : name.toLowerCase())
        slug << (juce::CharacterFunctions::isLetterOrDigit (c) && c < 128 ? juce::String::charToString (c)
                                                                          : "-");

    while (slug.contains ("--"))
        slug = slug.replace ("--", "-");
    return slug.trimCharactersAtStart ("-").trimCharactersAtEnd ("-");
}

juce::String Lv2ManifestEntries (const juce::String& pluginUri, const juce::Array<Lv2Preset>& presets)
{
    juce::String text ("\n");
    for (const auto& preset : presets)
        text << "<" << preset.uri << ">\n"
             << "\ta <http://lv2plug.in/ns/ext/presets#Preset> ;\n"
             << "\t<http://lv2plug.in/ns/lv2core#appliesTo> <" << pluginUri << "> ;\n"
             << "\t<http://www.w3.org/2000/01/rdf-schema#seeAlso> <presets.ttl> .\n\n";
    return text;
}

juce::String Lv2PresetsTurtle (const juce::String& pluginUri, const juce::Array<Lv2Preset>& presets)
{
    juce::String text;
    text << "@prefix lv2:   <http://lv2plug.in/ns/lv2core#> .\n"
         << "@prefix pset:  <http://lv2plug.in/ns/ext/presets#> .\n"
         << "@prefix rdfs:  <http://www.w3.org/2000/01/rdf-schema#> .\n"
         << "@prefix state: <http://lv2plug.in/ns/ext/state#> .\n\n";

    for (const auto& preset : presets)
        text << "<" << preset.uri << ">\n"
             << "\ta pset:Preset ;\n"
             << "\tlv2:appliesTo <" << pluginUri << "> ;\n"
             << "\trdfs:label " << quotedTurtle (preset.label) << " ;\n"
             << "\trdfs:comment " << quotedTurtle (preset.comment) << " ;\n"
             << "\tstate:state [\n"
             << "\t\t<" << pluginUri << statePropertySuffix << "> "
             << quotedTurtle (preset.state.toBase64Encoding()) << "\n"
             << "\t] .\n\n";

    return text;
}
} // namespace kestrin::presets
