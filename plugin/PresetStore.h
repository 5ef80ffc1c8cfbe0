#pragma once

#include "base/PresetFile.h"

#include <vector>

namespace kestrin
{
// The presets a user can choose from: the factory presets, then the user's own from one
// folder. Files there that are not trustworthy preset XML stay in the list as unreadable.
// Message thread only.
class PresetStore
{
public:
    // $XDG_DATA_HOME/Kestrin/Tavrelo Filter/Presets, or ~/.local/share/... when the variable
    // is unset or not an absolute path (as the XDG base directory rules ask).
    static juce::File DefaultUserFolder();

    explicit PresetStore (juce::File userFolder = DefaultUserFolder());

    // Reads the user folder again (the factory list never changes).
    void Rescan();

    const std::vector<PresetFile>& UserPresets() const { return userPresets; }
    const juce::File& UserFolder() const { return userFolder; }

    // Factory presets in their order, then the readable user presets by name: the order the
    // editor's arrows step through.
    std::vector<const PresetFile*> Browsable() const;

    // The file a user preset of that name is (or would be) saved in.
    juce::File UserPresetFile (const juce::String& name) const;
    bool UserPresetExists (const juce::String& name) const { return UserPresetFile (name).existsAsFile(); }

    // Writes the settings as a user preset, through a temporary file renamed into place so that
    // a crash never leaves half a preset, creating the folder if needed; replaces a preset of
    // the same name. Rescans on success.
    bool Save (const juce::String& name, const juce::XmlElement& settings);

    // Files larger than a preset can be are listed unread; more files than this are ignored.
    static constexpr int maxUserPresets = 2000;

private:
    juce::File userFolder;
    std::vector<PresetFile> userPresets;
};
} // namespace kestrin
