#include "PluginHost.h"

#include <cstdlib>
#include <optional>

namespace kestrin::host
{
namespace
{
bool isLv2Bundle (const juce::File& bundle)
{
    return bundle.hasFileExtension ("lv2") && bundle.isDirectory();
}

// Puts HOME back when the scope ends, whatever happens in between.
class ScopedHome
{
public:
    explicit ScopedHome (const juce::String& temporaryHome)
    {
        if (const auto* home = std::getenv ("HOME"))
            saved = home;

        setenv ("HOME", temporaryHome.toRawUTF8(), 1);
    }

    ~ScopedHome()
    {
        if (saved.has_value())
            setenv ("HOME", saved->c_str(), 1);
        else
            unsetenv ("HOME");
    }

    ScopedHome (const ScopedHome&) = delete;
    ScopedHome& operator= (const ScopedHome&) = delete;

private:
    std::optional<std::string> saved;
};

// JUCE's LV2 hosting reads ~/.lv2 as soon as the format is made, and lilv keeps the first
// bundle it meets for a URI: an installed copy of the plug-in would stand in for the bundle
// asked for. Made with HOME at a folder that does not exist, the format reads only the system
// folders, which never hold a copy of ours.
std::unique_ptr<juce::AudioPluginFormat> makeLv2Format()
{
    juce::TemporaryFile nowhere;
    ScopedHome home (nowhere.getFile().getFullPathName());
    return std::make_unique<juce::LV2PluginFormat>();
}

// The URIs an LV2 bundle declares, taken from the plug-ins lilv found there: JUCE's LV2 hosting
// knows plug-ins by URI only and ignores LV2_PATH, so the bundle's folder is searched and the
// plug-ins that appear are the bundle's.
juce::StringArray lv2UrisIn (juce::AudioPluginFormat& format, const juce::File& bundle)
{
    const auto before = format.searchPathsForPlugins ({}, false, false);
    const auto after = format.searchPathsForPlugins (
        juce::FileSearchPath (bundle.getParentDirectory().getFullPathName()), false, false);
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();

    juce::StringArray found;
    for (const auto& uri : after)
        if (! before.contains (uri) && manifest.contains ("<" + uri + ">"))
            found.add (uri);

    return found;
}

struct Scan
{
    std::unique_ptr<juce::AudioPluginFormat> format;
    std::unique_ptr<juce::PluginDescription> description;
};

Scan scan (const juce::File& bundle, juce::String& error)
{
    Scan result;
    juce::StringArray identifiers;

    if (isLv2Bundle (bundle))
    {
        result.format = makeLv2Format();
        identifiers = lv2UrisIn (*result.format, bundle);
    }
    else
    {
        result.format = std::make_unique<juce::VST3PluginFormat>();

        if (! result.format->fileMightContainThisPluginType (bundle.getFullPathName()))
        {
            error = "not a plug-in bundle: " + bundle.getFullPathName();
            return {};
        }

        identifiers.add (bundle.getFullPathName());
    }

    juce::OwnedArray<juce::PluginDescription> found;
    for (const auto& identifier : identifiers)
        result.format->findAllTypesForFile (found, identifier);

    if (found.isEmpty())
    {
        error = "no plug-in found in " + bundle.getFullPathName();
        return {};
    }

    result.description = std::make_unique<juce::PluginDescription> (*found.getFirst());
    return result;
}
} // namespace

std::unique_ptr<juce::PluginDescription> DescribePlugin (const juce::File& bundle, juce::String& error)
{
    return scan (bundle, error).description;
}

std::unique_ptr<juce::AudioPluginInstance> LoadPlugin (const juce::File& bundle, double sampleRate,
                                                       int blockSize, juce::String& error)
{
    auto scanned = scan (bundle, error);
    if (scanned.description == nullptr)
        return nullptr;

    // LV2 plug-ins are known to the format that found them, so the same one instantiates.
    return scanned.format->createInstanceFromDescription (*scanned.description, sampleRate, blockSize, error);
}

} // namespace kestrin::host
