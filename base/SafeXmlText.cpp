#include "SafeXmlText.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <algorithm>

namespace kestrin
{
bool IsSafeXmlText (std::string_view text)
{
    text = text.substr (0, text.find ('\0'));

    // A declaration may follow a byte order mark and white space, as editors save them.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    const auto afterMark = text.substr (0, byteOrderMark.size()) == byteOrderMark ? byteOrderMark.size() : 0;
    const auto declaration = std::min (text.find_first_not_of (" \t\r\n", afterMark), text.size());

    return juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size()) &&
           text.find ("<!DOCTYPE") == std::string_view::npos &&
           text.find ("<?", declaration + 1) == std::string_view::npos;
}

std::unique_ptr<juce::XmlElement> XmlFromSafeBinary (const void* data, int sizeInBytes)
{
    if (data == nullptr || sizeInBytes <= 8)
        return nullptr;

    // The text exactly as getXmlFromBinary hands it to the parser.
    const auto length = (int) juce::ByteOrder::littleEndianInt (juce::addBytesToPointer (data, 4));
    const auto textBytes = std::min (sizeInBytes - 8, length);

    if (textBytes <= 0 || ! IsSafeXmlText ({ static_cast<const char*> (data) + 8, (size_t) textBytes }))
        return nullptr;

    return juce::AudioProcessor::getXmlFromBinary (data, sizeInBytes);
}
} // namespace kestrin
