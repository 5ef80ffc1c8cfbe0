#include "SafeXmlText.h"

#include <juce_core/juce_core.h>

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
} // namespace kestrin
