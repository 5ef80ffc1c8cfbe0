#include "SafeXmlText.h"

#include <juce_core/juce_core.h>

namespace kestrin
{
bool IsSafeXmlText (std::string_view text)
{
    text = text.substr (0, text.find ('\0'));

    return juce::CharPointer_UTF8::isValidString (text.data(), (int) text.size()) &&
           text.find ("<!DOCTYPE") == std::string_view::npos && text.find ("<?", 1) == std::string_view::npos;
}
} // namespace kestrin
