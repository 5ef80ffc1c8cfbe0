/*
 * Keeps the user presets read from one folder and saves new ones there. The constructor and every
 * successful Save call Rescan, which clears the list and reads the folder's .xml files in sorted
 * order. Browsable then returns pointers into the factory list and into userPresets, so those
 * pointers stay valid only until the next Rescan.
 */
#include "plugin/PresetStore.h"

#include "plugin/FactoryPresets.h"

#include <cstdio>

namespace kestrin
{
namespace
{
constexpr auto presetExtension = ".xml";
constexpr auto presetPattern = "*.xml";
} // namespace

juce::File PresetStore::DefaultUserFolder()
{
    const auto xdgDataHome = juce::SystemStats::getEnvironmentVariable ("XDG_DATA_HOME", {});
    const auto dataHome =
        juce::File::isAbsolutePath (xdgDataHome)
            ? juce::File (xdgDataHome)
            : juce::File::getSpecialLocation (juce::File::userHomeDirectory).getChildFile (".local/share");

    return dataHome.getChildFile ("Kestrin").getChildFile ("Tavrelo Filter").getChildFile ("Presets");
}

PresetStore::PresetStore (juce::File folder)
    : userFolder (std::move (folder))
{
    Rescan();
}

void PresetStore::Rescan()
{
    userPresets.clear();

    // Not recursive, and not following anything that is not a plain file.
    auto files = userFolder.findChildFiles (juce::File::findFiles, false, presetPattern);
    // Sorting by path puts the user presets in file-name order, which is the order Browsable steps
    // through them.
    files.sort();

    for (const auto& file : files)
    {
        // The cap is checked before each read, so with 2500 files only the first 2000 in sorted
        // order are read.
        if ((int) userPresets.size() >= maxUserPresets)
            break;

        userPresets.push_back (ReadPresetFile (file));
    }
}

std::vector<const PresetFile*> PresetStore::Browsable() const
{
    std::vector<const PresetFile*> presets;

    for (const auto* list : { &FactoryPresets(), &userPresets })
        for (const auto& preset : *list)
            if (preset.IsReadable())
                presets.push_back (&preset);

    return presets;
}

juce::File PresetStore::UserPresetFile (const juce::String& name) const
{
    // Trimming first makes " Bass " and "Bass" name the same file.
    return userFolder.getChildFile (juce::File::createLegalFileName (name.trim()) + presetExtension);
}

bool PresetStore::Save (const juce::String& name, const juce::XmlElement& settings)
{
    // A name whose legal form is empty is refused before the folder is created.
    if (juce::File::createLegalFileName (name.trim()).isEmpty() || ! userFolder.createDirectory())
        return false;

    // Hidden and without the preset extension, so a save cut short never shows as a preset.
    const auto temporary = userFolder.getNonexistentChildFile (".saving", ".tmp", false);

    if (! temporary.replaceWithText (PresetText (settings, {}), false, false, "\n"))
        return false;

    // rename() replaces the old preset in one step, unlike File::moveFileTo.
    if (std::rename (temporary.getFullPathName().toRawUTF8(),
                     UserPresetFile (name).getFullPathName().toRawUTF8()) != 0)
    {
        // Deleting the temporary file on failure keeps failed saves from piling up hidden files in
        // the folder.
        temporary.deleteFile();
        return false;
    }

    Rescan();
    return true;
}
} // namespace kestrin
