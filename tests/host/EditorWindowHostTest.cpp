// The editor as a DAW shows it: the built VST3 bundle loaded through JUCE's hosting, the
// plug-in's view embedded in a host window on an X server of the test's own, and the pixels
// read back from that server, where the plug-in's own child window puts them.
#include "HostEnvironment.h"
#include "HostWindow.h"
#include "Vst3HostState.h"

#include <ostream>
#include <utility>
#include <vector>

using namespace kestrin::test;

namespace
{

struct WindowCase
{
    const char* name;
    const char* reference;
    int width;
    std::vector<std::pair<const char*, float>> settings; // host parameter name, normalised value
    int height = 546;
    // Extra attributes of the saved state's settings element, loaded before the editor opens.
    std::vector<std::pair<const char*, const char*>> stateAttributes = {};
};

constexpr int pumpSliceMs = 50;

// The README's pictures are the references: they are rendered with the same settings (see
// tools/render-editor/render-readme-pictures.sh), so the window must look like them.
const WindowCase cases[] = {
    { "narrow", "editor-narrow.png", 266, {} },
    { "withLfos",
      "editor-lfo.png",
      520,
      { { "LFO 1 > HP freq", 0.8f }, { "LFO 2 > LP reso", 0.3f }, { "LFO 1 shape", 0.0f } } },
    { "zoomed", "editor-zoom-200.png", 532, {}, 1092, { { "ui_zoom", "200" } } },
};

// Names the cases in the test list and in CTest's names, instead of their bytes.
[[maybe_unused]] void PrintTo (const WindowCase& c, std::ostream* os)
{
    *os << c.name;
}

juce::AudioProcessorParameter* findParameter (juce::AudioPluginInstance& plugin, const juce::String& name)
{
    for (auto* parameter : plugin.getParameters())
        if (parameter->getName (100) == name)
            return parameter;

    return nullptr;
}

bool writePng (const juce::Image& image, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

// A project whose plug-in state carries these attributes, loaded into the plug-in. JUCE's
// VST3 hosting wraps the component's state in its own element, so the chunk is built as the
// plug-in writes it and wrapped the same way; parameters it does not name keep their values.
void loadStateWith (juce::AudioPluginInstance& plugin,
                    const std::vector<std::pair<const char*, const char*>>& attributes)
{
    juce::XmlElement settings ("settings");
    for (const auto& [name, value] : attributes)
        settings.setAttribute (name, value);

    juce::MemoryBlock componentState;
    juce::AudioProcessor::copyXmlToBinary (settings, componentState);

    const auto chunk = kestrin::host::WrapForVst3Host (componentState);
    plugin.setStateInformation (chunk.getData(), (int) chunk.getSize());
}

class EditorWindowHost : public ::testing::TestWithParam<WindowCase>
{
};

TEST_P (EditorWindowHost, ShowsTheEditorAsTheReadmePicture)
{
    const auto& c = GetParam();
    const auto referenceFile = juce::File (KESTRIN_DOCS_DIR).getChildFile (c.reference);
    const auto reference = juce::ImageFileFormat::loadFrom (referenceFile);
    ASSERT_TRUE (reference.isValid()) << referenceFile.getFullPathName();
    ASSERT_EQ (reference.getBounds(), juce::Rectangle<int> (c.width, c.height));

    auto plugin = loadBuiltPlugin();
    ASSERT_NE (plugin, nullptr);

    if (! c.stateAttributes.empty())
        loadStateWith (*plugin, c.stateAttributes);

    // Set before the editor opens, as a project that is loaded: the editor picks its width
    // from these when it is made.
    for (const auto& [name, value] : c.settings)
    {
        auto* parameter = findParameter (*plugin, name);
        ASSERT_NE (parameter, nullptr) << name;
        parameter->setValueNotifyingHost (value);
    }

    std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
    ASSERT_NE (editor, nullptr);

    {
        HostWindow window (*editor);
        juce::Image shown;
        const auto difference = WaitForPicture (window, *editor, reference, shown);

        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);

        if (difference < 0.0 || difference >= pictureTolerance)
        {
            const auto saved = juce::File (KESTRIN_WINDOW_OUTPUT_DIR)
                                   .getChildFile (juce::String ("editor-window-") + c.name + ".png");
            const auto where = shown.isValid() && writePng (shown, saved)
                                   ? "saved as " + saved.getFullPathName()
                                   : juce::String ("not readable");

            if (difference < 0.0)
                ADD_FAILURE() << "the window shows " << shown.getWidth() << " x " << shown.getHeight()
                              << " pixels, " << c.reference << " has " << reference.getWidth() << " x "
                              << reference.getHeight() << "; the window was " << where;
            else
                ADD_FAILURE() << "the window differs from " << c.reference << " by " << difference
                              << " on average (bound " << pictureTolerance << "); the window was " << where;
        }
    }

    editor.reset();
}

INSTANTIATE_TEST_SUITE_P (Widths, EditorWindowHost, ::testing::ValuesIn (cases),
                          [] (const auto& test) { return std::string (test.param.name); });
} // namespace

namespace
{
// The size a host gets for a saved zoom and panel, before anything is painted.
TEST (EditorWindowHostZoom, AStateWithZoomAndPanelSizesTheHostsWindow)
{
    struct SizeCase
    {
        std::vector<std::pair<const char*, const char*>> attributes;
        int width, height;
    };
    const SizeCase sizeCases[] = {
        { { { "ui_zoom", "150" } }, 399, 819 },
        { { { "ui_panel", "response" } }, 520, 546 },
        { { { "ui_zoom", "150" }, { "ui_panel", "response" } }, 780, 819 },
    };

    for (const auto& c : sizeCases)
    {
        auto plugin = loadBuiltPlugin();
        ASSERT_NE (plugin, nullptr);
        loadStateWith (*plugin, c.attributes);

        std::unique_ptr<juce::AudioProcessorEditor> editor (plugin->createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        HostWindow window (*editor);
        juce::MessageManager::getInstance()->runDispatchLoopUntil (pumpSliceMs);

        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);
        EXPECT_EQ (window.getContentComponent()->getBounds().getWidth(), c.width);
    }
}
} // namespace
