#include "PresetFile.h"

#include "SafeXmlText.h"

#include <cstring>
#include <sys/stat.h>

namespace kestrin
{
namespace
{
constexpr auto settingsTag = "settings";
constexpr auto commentStart = "<!--";
constexpr auto commentEnd = "-->";

juce::String escaped (const juce::String& value)
{
    return value.replace ("&", "&amp;").replace ("<", "&lt;").replace (">", "&gt;").replace ("\"", "&quot;");
}
} // namespace

std::unique_ptr<juce::XmlElement> ParsePresetSettings (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes == 0 || sizeInBytes > (size_t) maxPresetFileBytes)
        return nullptr;

    if (! IsSafeXmlText ({ static_cast<const char*> (data), sizeInBytes }))
        return nullptr;

    // createStringFromData drops a byte order mark, which the parser would refuse.
    const auto text = juce::String::createStringFromData (data, (int) sizeInBytes);

    // The parser hands back what it read of a file cut short between two attributes without
    // complaint, and one cut inside a value with only a note: a whole document ends with the
    // end of its element, and leaves no note.
    if (! text.trimEnd().endsWithChar ('>'))
        return nullptr;

    juce::XmlDocument document (text);
    auto settings = document.getDocumentElement();

    if (settings == nullptr || document.getLastParseError().isNotEmpty() ||
        ! settings->hasTagName (settingsTag))
        return nullptr;

    return settings;
}

juce::String PresetDescription (const void* data, size_t sizeInBytes)
{
    const auto text =
        juce::String::createStringFromData (data, (int) std::min (sizeInBytes, (size_t) maxPresetFileBytes));
    const auto root = text.indexOf ("<" + juce::String (settingsTag));
    const auto start = text.indexOf (commentStart);

    if (start < 0 || (root >= 0 && start > root))
        return {};

    const auto end = text.indexOf (start, commentEnd);
    return end < 0 ? juce::String() : text.substring (start + 4, end).trim();
}

juce::String PresetText (const juce::XmlElement& settings, const juce::String& description)
{
    juce::String text ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");

    // "--" may not appear inside a comment.
    if (const auto safe = description.replace ("--", "-").trim(); safe.isNotEmpty())
        text << "<!-- " << safe << " -->\n";

    const juce::String indent (juce::String::repeatedString (" ", (int) std::strlen (settingsTag) + 2));
    text << "<" << settingsTag;

    for (int i = 0; i < settings.getNumAttributes(); ++i)
        text << (i == 0 ? juce::String (" ") : "\n" + indent) << settings.getAttributeName (i) << "=\""
             << escaped (settings.getAttributeValue (i)) << "\"";

    return text << "/>\n";
}

PresetFile ReadPresetFile (const juce::File& file)
{
    PresetFile preset;
    preset.name = file.getFileNameWithoutExtension();
    preset.file = file;

    // Only plain files: opening a FIFO or a device named like a preset would block or never end.
    struct stat info
    {
    };
    if (stat (file.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode) ||
        info.st_size > maxPresetFileBytes)
        return preset;

    // At most one byte more than a preset may have, in case the file grew since.
    juce::FileInputStream stream (file);
    juce::MemoryBlock data;
    if (! stream.openedOk() || stream.readIntoMemoryBlock (data, maxPresetFileBytes + 1) > maxPresetFileBytes)
        return preset;

    preset.settings = ParsePresetSettings (data.getData(), data.getSize());
    if (preset.IsReadable())
        preset.description = PresetDescription (data.getData(), data.getSize());

    return preset;
}
} // namespace kestrin
