/*
 * Matches hosted parameters to the identifier a plug-in saves them under. It accepts the plain ID,
 * a hashed number, or a URI suffix. FindParameter walks the plug-in's parameters through
 * HasIdentifier and returns the first match.
 */
#include "HostedParameter.h"

namespace kestrin::host
{
namespace
{
// The hash is cast to unsigned and masked to 31 bits, so the decimal text is never negative: a
// hash of -1 becomes 2147483647.
juce::String vst3ParameterId (const juce::String& identifier)
{
    return juce::String ((int) ((juce::uint32) identifier.hashCode() & 0x7fffffffu));
}
} // namespace

bool HasIdentifier (const juce::AudioProcessorParameter& parameter, const juce::String& identifier)
{
    const auto* hosted = dynamic_cast<const juce::HostedAudioProcessorParameter*> (&parameter);
    // An empty identifier is refused; otherwise the suffix test would match any ID ending in a
    // colon.
    if (hosted == nullptr || identifier.isEmpty())
        return false;

    const auto hostId = hosted->getParameterID();
    return hostId == identifier || hostId == vst3ParameterId (identifier) ||
           hostId.endsWith (":" + identifier);
}

juce::AudioProcessorParameter* FindParameter (juce::AudioPluginInstance& plugin,
                                              const juce::String& identifier)
{
    for (auto* parameter : plugin.getParameters())
        if (HasIdentifier (*parameter, identifier))
            return parameter;

    return nullptr;
}
} // namespace kestrin::host
