/*
 * Turns a state file, a preset file or a factory preset name into the binary chunk that the
 * renderer hands the plug-in as its state. A file that already holds the chunk is returned as
 * read, once its XML is found to be a settings element. Bare <settings> XML, and factory presets,
 * are wrapped into a chunk with copyXmlToBinary. Anything else throws a failure.
 */
#include "StateFile.h"

#include "RenderError.h"
#include "SafeXmlText.h"
#include "plugin/FactoryPresets.h"

namespace kestrin::render
{
namespace
{
constexpr auto settingsTag = "settings";
constexpr juce::uint32 chunkMagic = 0x21324356;

// The eight bytes are the magic and the length that follows it. The magic is read little-endian.
bool startsWithChunkMagic (const juce::MemoryBlock& data)
{
    return data.getSize() >= 8 && juce::ByteOrder::littleEndianInt (data.getData()) == chunkMagic;
}

// The XML of a chunk or a file, or nothing where JUCE's parser could not be trusted with it.
std::unique_ptr<juce::XmlElement> parseSettings (const juce::MemoryBlock& data)
{
    const auto* bytes = static_cast<const char*> (data.getData());

    // A chunk's XML goes through XmlFromSafeBinary. Other data must pass IsSafeXmlText before JUCE
    // parses it, and returns nullptr otherwise.
    if (startsWithChunkMagic (data))
        return kestrin::XmlFromSafeBinary (data.getData(), (int) data.getSize());

    if (! kestrin::IsSafeXmlText ({ bytes, data.getSize() }))
        return nullptr;

    // Unlike MemoryBlock::toString, this drops a byte order mark, which the parser would refuse.
    return juce::XmlDocument::parse (
        juce::String::createStringFromData (data.getData(), (int) data.getSize()));
}
} // namespace

juce::MemoryBlock ReadStateFile (const juce::File& file)
{
    const auto path = file.getFullPathName().toStdString();

    if (! file.existsAsFile())
        throw failure ("state file not found: " + path);

    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        throw failure ("cannot read the state file " + path);

    const auto settings = parseSettings (data);

    // The magic is tested again because a null result alone does not say which form failed, and
    // the two forms have different messages.
    if (startsWithChunkMagic (data))
    {
        if (settings == nullptr || ! settings->hasTagName (settingsTag))
            throw failure ("the state file " + path + " holds no <settings> element in its chunk");

        // The chunk is returned whole, so any data after the XML is kept.
        return data;
    }

    if (settings == nullptr || ! settings->hasTagName (settingsTag))
        throw failure ("the state file " + path + " is neither a saved chunk nor <settings .../> XML");

    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*settings, chunk);
    return chunk;
}

juce::MemoryBlock PresetChunk (const juce::String& nameOrFile)
{
    juce::MemoryBlock chunk;
    // Factory names are tried first, so a file named like a preset is shadowed. An unreadable
    // preset falls through to the file lookup.
    if (const auto* preset = kestrin::FindFactoryPreset (nameOrFile);
        preset != nullptr && preset->IsReadable())
    {
        juce::AudioProcessor::copyXmlToBinary (*preset->settings, chunk);
        return chunk;
    }

    // A relative name resolves against the working directory, while an absolute path stays as
    // given.
    const auto file = juce::File::getCurrentWorkingDirectory().getChildFile (nameOrFile);
    if (! file.existsAsFile())
        throw failure ("no factory preset or file named '" + nameOrFile.toStdString() +
                       "' (--list-presets prints the factory presets)");

    return ReadStateFile (file);
}

} // namespace kestrin::render
