// User presets on disk: saved atomically, listed, loaded, replaced, and a folder of files that
// are not presets at all.
#include "plugin/PresetStore.h"
#include "ProcessorFixture.h"
#include "base/PresetParameters.h"
#include "plugin/FactoryPresets.h"
#include "plugin/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>
#include <sys/stat.h>

namespace kestrin::test
{
namespace
{
// Each test gets a fresh, unique root in the temp directory; TearDown removes the whole tree,
// including files the store made.
class UserPresets : public ::testing::Test
{
protected:
    void TearDown() override { root.deleteRecursively(); }

    const juce::File root = juce::File::createTempFile ("user-presets");
    // The same nested path that DefaultUserFolder builds under XDG_DATA_HOME, which lets
    // FolderFollowsXdgDataHome compare against it.
    const juce::File folder = root.getChildFile ("Kestrin/Tavrelo Filter/Presets");
};

TEST_F (UserPresets, SaveCreatesTheFolderAndListsLoadsAndReplaces)
{
    MainAudioProcessor processor;
    ProcessorFixture::set (processor, "hp_freq", 0.25f);
    ProcessorFixture::set (processor, "lfo2_shape", 3.0f / 29.0f);

    // The folder does not exist yet; Save has to create it.
    PresetStore store (folder);
    EXPECT_TRUE (store.UserPresets().empty());
    ASSERT_TRUE (store.Save ("My Sweep", *CaptureSettings (processor)));

    ASSERT_EQ (store.UserPresets().size(), 1u);
    const auto& saved = store.UserPresets().front();
    EXPECT_EQ (saved.name, "My Sweep");
    // The file is named after the preset, with an .xml extension.
    EXPECT_EQ (saved.file, folder.getChildFile ("My Sweep.xml"));
    ASSERT_TRUE (saved.IsReadable());

    MainAudioProcessor other;
    ApplySettingsWithGestures (other, *saved.settings);
    EXPECT_TRUE (MatchesSettings (other, *CaptureSettings (processor)));

    // A browsable list has the factory presets first, then this one.
    const auto browsable = store.Browsable();
    // Factory presets plus the one readable user preset.
    ASSERT_EQ (browsable.size(), FactoryPresets().size() + 1);
    EXPECT_EQ (browsable.back()->name, "My Sweep");

    ProcessorFixture::set (processor, "hp_freq", 0.75f);
    // Saving again under the same name replaces the file: there is still one entry, and it reads
    // back the new value.
    ASSERT_TRUE (store.Save ("My Sweep", *CaptureSettings (processor)));
    ASSERT_EQ (store.UserPresets().size(), 1u);
    EXPECT_DOUBLE_EQ (store.UserPresets().front().settings->getDoubleAttribute ("hp_freq"), 0.75);

    // Nothing but the preset is left behind by the temporary file.
    EXPECT_EQ (folder.getNumberOfChildFiles (
                   juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"),
               1);
    // Counts hidden files too, so a hidden temporary left by the atomic write would raise the
    // count to 2.
    EXPECT_EQ (folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (UserPresets, NamesThatAreNoFileNamesAreMadeLegal)
{
    PresetStore store (folder);
    MainAudioProcessor processor;

    // A name of only whitespace is refused.
    EXPECT_FALSE (store.Save ("   ", *CaptureSettings (processor)));
    // Separators and the colon must not escape the folder: the file lands directly inside it.
    ASSERT_TRUE (store.Save ("../a/b: c", *CaptureSettings (processor)));
    ASSERT_EQ (store.UserPresets().size(), 1u);
    EXPECT_EQ (store.UserPresets().front().file.getParentDirectory(), folder);
}

struct HostileFile
{
    const char* name;
    std::function<void (const juce::File&)> write;
};

// A readable preset for the default settings, named "fine", which the hostile writers mangle or
// stand beside.
juce::String validPresetText()
{
    MainAudioProcessor processor;
    return PresetText (*CaptureSettings (processor), "fine");
}

// Each writer produces one kind of non-preset under an .xml name; the store must list each one
// without hanging or exhausting memory.
const HostileFile hostileFiles[] = {
    { "truncated",
      [] (const juce::File& f) { f.replaceWithText (validPresetText().dropLastCharacters (900)); } },
    { "not utf-8",
      [] (const juce::File& f)
      {
          // An attribute value that is not valid UTF-8.
          const char bytes[] = "<?xml version=\"1.0\"?>\n<settings hp_freq=\"0.5\xff\xfe\xc3\"/>\n";
          // Minus one leaves out the string's terminating NUL.
          f.replaceWithData (bytes, sizeof (bytes) - 1);
      } },
    { "huge",
      [] (const juce::File& f)
      {
          // A three-million-character attribute.
          f.replaceWithText ("<settings hp_freq=\"0.5\" foo=\"" +
                             juce::String::repeatedString ("x", 3000000) + "\"/>");
      } },
    { "entity bomb",
      [] (const juce::File& f)
      {
          // An entity that expands to itself twice.
          f.replaceWithText (
              "<?xml version=\"1.0\"?><!DOCTYPE s [<!ENTITY a \"&a;&a;\">]><settings hp_freq=\"&a;\"/>");
      } },
    { "other root", [] (const juce::File& f) { f.replaceWithText ("<preset hp_freq=\"0.5\"/>"); } },
    { "empty", [] (const juce::File& f) { f.create(); } },
    { "fifo", [] (const juce::File& f) { ASSERT_EQ (mkfifo (f.getFullPathName().toRawUTF8(), 0600), 0); } },
    { "folder", [] (const juce::File& f) { f.createDirectory(); } },
};

TEST_F (UserPresets, FilesThatAreNoPresetsAreListedAsUnreadable)
{
    ASSERT_TRUE (folder.createDirectory());
    for (const auto& hostile : hostileFiles)
        hostile.write (folder.getChildFile (juce::String (hostile.name) + ".xml"));
    folder.getChildFile ("Good.xml").replaceWithText (validPresetText());

    PresetStore store (folder);

    std::map<juce::String, bool> readable;
    for (const auto& preset : store.UserPresets())
        readable[preset.name] = preset.IsReadable();

    EXPECT_TRUE (readable["Good"]);
    for (const auto& hostile : hostileFiles)
    {
        if (juce::String (hostile.name) != "folder")
        {
            // at() throws if a file is missing from the list, so every non-directory file has to
            // appear, marked unreadable.
            EXPECT_FALSE (readable.at (hostile.name)) << hostile.name;
        }
    }

    EXPECT_EQ (readable.count ("folder"), 0u);

    // Only the good one can be stepped to.
    EXPECT_EQ (store.Browsable().size(), FactoryPresets().size() + 1);
}

TEST_F (UserPresets, FolderFollowsXdgDataHome)
{
    // Copied into a juce::String because setenv may invalidate the pointer getenv returned.
    const auto* previous = std::getenv ("XDG_DATA_HOME");
    const juce::String saved = previous != nullptr ? previous : "";
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    setenv ("XDG_DATA_HOME", root.getFullPathName().toRawUTF8(), 1);
    // An absolute XDG_DATA_HOME gives root/Kestrin/Tavrelo Filter/Presets, which is the fixture's
    // folder.
    EXPECT_EQ (PresetStore::DefaultUserFolder(), folder);

    // With the variable unset, the folder falls back to .local/share in the home directory.
    unsetenv ("XDG_DATA_HOME");
    EXPECT_EQ (PresetStore::DefaultUserFolder(),
               home.getChildFile (".local/share/Kestrin/Tavrelo Filter/Presets"));

    // The base directory rules ignore a relative path.
    setenv ("XDG_DATA_HOME", "relative/data", 1);
    EXPECT_EQ (PresetStore::DefaultUserFolder(),
               home.getChildFile (".local/share/Kestrin/Tavrelo Filter/Presets"));

    // Restores the variable as it was, so later tests in the same process see the original
    // environment.
    if (previous != nullptr)
        setenv ("XDG_DATA_HOME", saved.toRawUTF8(), 1);
    else
        unsetenv ("XDG_DATA_HOME");
}
} // namespace
} // namespace kestrin::test
