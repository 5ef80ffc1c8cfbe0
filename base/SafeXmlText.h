#pragma once

#include <juce_core/juce_core.h>

#include <memory>
#include <string_view>

namespace kestrin
{
// Whether JUCE's XML parser can be trusted with this text. It cannot with three kinds that no
// saved state of ours contains, and that a hostile or damaged chunk or file may:
// - text that is not valid UTF-8, which leads it past the end of its input;
// - a document type declaration, whose entities it expands without limit (one that names
//   itself recurses until the stack runs out, some others loop forever);
// - a processing instruction anywhere but at the start (the declaration), which it skips and
//   then reads again, forever, when text follows inside an element.
// The parser sees the text up to its first zero byte; so does this check.
bool IsSafeXmlText (std::string_view text);

// AudioProcessor::getXmlFromBinary for chunks from outside: null, as for a chunk cut short,
// where the text in the container is one the parser can't be trusted with.
std::unique_ptr<juce::XmlElement> XmlFromSafeBinary (const void* data, int sizeInBytes);
} // namespace kestrin
