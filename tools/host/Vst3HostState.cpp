/*
 * Converts between a plug-in's raw state chunk and the binary XML JUCE's VST3 hosting stores.
 * WrapForVst3Host base 64 encodes the chunk into an IComponent child of a VST3PluginState element.
 * SettingsInVst3HostState undoes each layer in turn and returns null as soon as one does not
 * parse.
 */
#include "Vst3HostState.h"

namespace kestrin::host
{
namespace
{
constexpr auto hostStateTag = "VST3PluginState";
constexpr auto componentTag = "IComponent";
} // namespace

juce::MemoryBlock WrapForVst3Host (const juce::MemoryBlock& chunk)
{
    juce::XmlElement state (hostStateTag);
    state.createNewChildElement (componentTag)->addTextElement (chunk.toBase64Encoding());

    juce::MemoryBlock wrapped;
    juce::AudioProcessor::copyXmlToBinary (state, wrapped);
    return wrapped;
}

std::unique_ptr<juce::XmlElement> SettingsInVst3HostState (const juce::MemoryBlock& hostState)
{
    const auto state =
        juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (state == nullptr || ! state->hasTagName (hostStateTag) ||
        state->getChildByName (componentTag) == nullptr)
        return nullptr;

    juce::MemoryBlock chunk;
    if (! chunk.fromBase64Encoding (state->getChildByName (componentTag)->getAllSubText()))
        return nullptr;

    // The decoded chunk is read as JUCE binary XML in turn, the form StateChunk writes.
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
}
} // namespace kestrin::host
