/*
 * Builds the factory preset list from resources compiled into the binary. The index resource lists
 * each preset as "Category/Name.xml" in order. Each named file is looked up, and its description
 * and settings are parsed. The list is built on the first call and kept in a static.
 */
#include "plugin/FactoryPresets.h"

#include "FactoryPresetData.h"

namespace kestrin
{
namespace
{
// Binary data keeps only file names; the build adds an index of "Category/Name.xml" lines,
// sorted, so that the categories survive.
constexpr auto indexFileName = "factory-presets.index";

const char* resourceByFileName (const juce::String& fileName, int& size)
{
    for (int i = 0; i < FactoryPresetData::namedResourceListSize; ++i)
        if (fileName == FactoryPresetData::originalFilenames[i])
            return FactoryPresetData::getNamedResource (FactoryPresetData::namedResourceList[i], size);

    // Not found: null with size zero, so the loop below skips a preset whose file is absent.
    size = 0;
    return nullptr;
}

std::vector<PresetFile> loadFactoryPresets()
{
    std::vector<PresetFile> presets;
    int indexSize = 0;
    const auto* index = resourceByFileName (indexFileName, indexSize);

    for (const auto& line : juce::StringArray::fromLines (juce::String::fromUTF8 (index, indexSize)))
    {
        // For "Bass/Deep.xml" this gives the category "Bass", the file name "Deep.xml" and,
        // further down, the name "Deep".
        const auto category = line.upToFirstOccurrenceOf ("/", false, false);
        const auto fileName = line.fromFirstOccurrenceOf ("/", false, false);
        int size = 0;
        const auto* data = resourceByFileName (fileName, size);

        if (data == nullptr)
            continue;

        PresetFile preset;
        preset.name = fileName.upToLastOccurrenceOf (".", false, false);
        preset.category = category;
        preset.description = PresetDescription (data, (size_t) size);
        preset.settings = ParsePresetSettings (data, (size_t) size);
        presets.push_back (std::move (preset));
    }

    return presets;
}
} // namespace

const std::vector<PresetFile>& FactoryPresets()
{
    // Built once, on first call; later calls return this same vector, so pointers from
    // FindFactoryPreset stay valid.
    static const auto presets = loadFactoryPresets();
    return presets;
}

const PresetFile* FindFactoryPreset (const juce::String& name)
{
    for (const auto& preset : FactoryPresets())
        if (preset.name == name)
            return &preset;

    return nullptr;
}
} // namespace kestrin
