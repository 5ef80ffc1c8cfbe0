// The factory presets in the hosts' own formats, loaded the way hosts load them: the .vstpreset
// files through JUCE's VST3 hosting, the LV2 presets through lilv and JUCE's LV2 hosting. Each
// must give the parameters of the XML it was made from.
#include "HostEnvironment.h"
#include "HostedParameter.h"
#include "RunCommand.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace
{
using namespace kestrin::test;

constexpr auto pluginUri = "https://www.kestrin.example/plugins/tavrelo-filter";
// The four decimals of the stored values, with room for float rounding.
constexpr float tolerance = 0.00006f;

struct XmlPreset
{
    juce::String name;
    std::unique_ptr<juce::XmlElement> settings;
};

std::vector<XmlPreset> xmlPresets()
{
    std::vector<XmlPreset> presets;
    for (const auto& file :
         juce::File (KESTRIN_PRESETS_DIR).findChildFiles (juce::File::findFiles, true, "*.xml"))
        presets.push_back ({ file.getFileNameWithoutExtension(), juce::parseXML (file) });
    return presets;
}

void expectParameters (juce::AudioPluginInstance& plugin, const XmlPreset& preset)
{
    ASSERT_NE (preset.settings, nullptr) << preset.name;
    for (int i = 0; i < preset.settings->getNumAttributes(); ++i)
    {
        const auto id = preset.settings->getAttributeName (i);
        auto* parameter = kestrin::host::FindParameter (plugin, id);
        ASSERT_NE (parameter, nullptr) << id;
        EXPECT_NEAR (parameter->getValue(), preset.settings->getAttributeValue (i).getFloatValue(), tolerance)
            << preset.name << ": " << id;
    }
}

// Hands a .vstpreset file to the plug-in as a VST3 host does, through JUCE's VST3 extensions.
bool loadVstPreset (juce::AudioPluginInstance& plugin, const juce::MemoryBlock& data)
{
    struct Loader : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { loaded = client.setPreset (data); }

        explicit Loader (const juce::MemoryBlock& presetData)
            : data (presetData)
        {
        }

        const juce::MemoryBlock& data;
        bool loaded = false;
    };

    Loader loader (data);
    plugin.getExtensions (loader);
    return loader.loaded;
}

TEST (Vst3Presets, LoadThroughTheHostWithTheParametersOfTheirXml)
{
    const auto presets = xmlPresets();
    ASSERT_GE (presets.size(), 24u);
    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);

    for (const auto& preset : presets)
    {
        juce::MemoryBlock data;
        ASSERT_TRUE (juce::File (KESTRIN_VST3_PRESET_DIR)
                         .getChildFile (preset.name + ".vstpreset")
                         .loadFileAsData (data))
            << preset.name;

        // Settings only: nothing that says who made the file, where or when.
        for (const auto* personal : { "date_modified", "username", "daw", "samplerate" })
            EXPECT_EQ (data.toString().indexOf (personal), -1) << preset.name << " holds " << personal;

        ASSERT_TRUE (loadVstPreset (*plugin, data)) << preset.name;
        expectParameters (*plugin, preset);
    }
}

TEST (Vst3Presets, AreTheSameBytesOnEveryBuild)
{
    const juce::TemporaryFile folder;
    kestrin::test::RunCommand ({ KESTRIN_HOST_PRESET_TOOL, "--presets", KESTRIN_PRESETS_DIR, "--manufacturer",
                                 "Qvta", "--plugin", "Zor8", "--lv2-uri", pluginUri, "--vst3",
                                 folder.getFile().getFullPathName() });

    const auto built =
        juce::File (KESTRIN_VST3_PRESET_DIR).findChildFiles (juce::File::findFiles, false, "*.vstpreset");
    EXPECT_EQ (built.size(), (int) xmlPresets().size());
    for (const auto& file : built)
    {
        juce::MemoryBlock again, original;
        file.loadFileAsData (original);
        folder.getFile().getChildFile (file.getFileName()).loadFileAsData (again);
        EXPECT_TRUE (original == again) << file.getFileName();
    }
    folder.getFile().deleteRecursively();
}

#ifdef KESTRIN_LV2_BUNDLE
TEST (Lv2Presets, LilvListsEveryPreset)
{
    const auto bundle = juce::File (KESTRIN_LV2_BUNDLE);
    const auto info = kestrin::test::RunCommand (
        { "env", "LV2_PATH=" + bundle.getParentDirectory().getFullPathName(), "lv2info", pluginUri });
    for (const auto& preset : xmlPresets())
        EXPECT_TRUE (info.contains (preset.name)) << preset.name << " missing from\n" << info;
}

TEST (Lv2Presets, RestoreTheParametersOfTheirXml)
{
    juce::String error;
    auto plugin = kestrin::host::LoadPlugin (juce::File (KESTRIN_LV2_BUNDLE), 48000.0, 512, error);
    ASSERT_NE (plugin, nullptr) << error;

    for (const auto& preset : xmlPresets())
    {
        int program = -1;
        for (int i = 0; i < plugin->getNumPrograms(); ++i)
            if (plugin->getProgramName (i) == preset.name)
                program = i;

        ASSERT_GE (program, 0) << preset.name << " is not among the LV2 programs";
        plugin->setCurrentProgram (program);

        // JUCE's LV2 hosting leaves its parameter objects where they were after a state load,
        // so the plug-in's own saved state is what tells its parameters.
        const auto saved = Lv2SavedSettings (*plugin);
        ASSERT_NE (saved, nullptr) << preset.name;
        for (int i = 0; i < preset.settings->getNumAttributes(); ++i)
            EXPECT_EQ (saved->getStringAttribute (preset.settings->getAttributeName (i)),
                       preset.settings->getAttributeValue (i))
                << preset.name << ": " << preset.settings->getAttributeName (i);
    }
}
#endif
} // namespace
