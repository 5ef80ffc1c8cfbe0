#include "PluginHost.h"

namespace kestrin::host
{
namespace
{
juce::AudioPluginFormat* formatFor (juce::AudioPluginFormatManager& manager, const juce::File& bundle)
{
    for (auto* format : manager.getFormats())
        if (format->fileMightContainThisPluginType (bundle.getFullPathName()))
            return format;

    return nullptr;
}
} // namespace

std::unique_ptr<juce::PluginDescription> DescribePlugin (const juce::File& bundle, juce::String& error)
{
    juce::AudioPluginFormatManager manager;
    manager.addDefaultFormats();

    auto* format = formatFor (manager, bundle);
    if (format == nullptr)
    {
        error = "not a plug-in bundle: " + bundle.getFullPathName();
        return nullptr;
    }

    juce::OwnedArray<juce::PluginDescription> found;
    format->findAllTypesForFile (found, bundle.getFullPathName());

    if (found.isEmpty())
    {
        error = "no plug-in found in " + bundle.getFullPathName();
        return nullptr;
    }

    return std::make_unique<juce::PluginDescription> (*found.getFirst());
}

std::unique_ptr<juce::AudioPluginInstance> LoadPlugin (const juce::File& bundle, double sampleRate,
                                                       int blockSize, juce::String& error)
{
    auto description = DescribePlugin (bundle, error);
    if (description == nullptr)
        return nullptr;

    juce::AudioPluginFormatManager manager;
    manager.addDefaultFormats();
    return manager.createPluginInstance (*description, sampleRate, blockSize, error);
}

} // namespace kestrin::host
