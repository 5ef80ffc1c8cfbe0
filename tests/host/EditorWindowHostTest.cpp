// The editor as a DAW shows it: the built VST3 bundle loaded through JUCE's hosting, the
// plug-in's view embedded in a host window on an X server of the test's own, and the pixels
// read back from that server, where the plug-in's own child window puts them.
#include "HostEnvironment.h"
#include "ImageDifference.h"
#include "ScreenGrab.h"

#include <ostream>
#include <utility>
#include <vector>

using namespace kestrin::test;

namespace
{

// The same bound as the editor's snapshot tests: font rendering may differ a little between
// machines, and the lamps and LFO indicators follow the audio thread, but all of those
// together cover too few pixels to reach it, while a missing panel or the host's black
// background behind an unpainted view are far above it.
constexpr double tolerance = 2.0;

// Time for the plug-in to map and paint its window; a loaded machine may need seconds.
constexpr int paintTimeoutMs = 10000;
constexpr int pumpSliceMs = 50;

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

// A plug-in window as a DAW makes one: the editor is the content, sized by the plug-in, and
// the window does not own it. No window manager runs, so the native title bar adds nothing.
class HostWindow : public juce::DocumentWindow
{
public:
    explicit HostWindow (juce::AudioProcessorEditor& editor)
        : DocumentWindow ("Kestrin Tavrelo Filter", juce::Colours::black, 0)
    {
        setUsingNativeTitleBar (true);
        setContentNonOwned (&editor, true);
        setTopLeftPosition (40, 30);
        setVisible (true);
    }

    ~HostWindow() override { clearContentComponent(); }
};

juce::Image grab (HostWindow& window, juce::Component& content)
{
    auto* peer = window.getPeer();

    if (peer == nullptr)
        return {};

    const auto area = window.getLocalArea (&content, content.getLocalBounds());
    const auto pixels = GrabWindowArea ((unsigned long) (juce::pointer_sized_int) peer->getNativeHandle(),
                                        area.getX(), area.getY(), area.getWidth(), area.getHeight());

    if (pixels.argb.empty())
        return {};

    juce::Image image (juce::Image::RGB, pixels.width, pixels.height, false);

    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            image.setPixelAt (x, y, juce::Colour (pixels.argb[(size_t) (y * pixels.width + x)]));

    return image;
}

// Pumps the host's message loop, which also drives the plug-in's through the run loop the
// host hands it, until the window shows the reference or the time runs out. Returns the last
// difference, or a negative number when the last picture read was not the reference's size.
double waitForPicture (HostWindow& window, juce::Component& content, const juce::Image& reference,
                       juce::Image& shown)
{
    auto difference = -1.0;

    for (int waited = 0; waited < paintTimeoutMs && (difference < 0.0 || difference >= tolerance);
         waited += pumpSliceMs)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (pumpSliceMs);
        shown = grab (window, content);
        difference = shown.getBounds() == reference.getBounds() ? MeanDifference (shown, reference) : -1.0;
    }

    return difference;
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

    juce::XmlElement hostState ("VST3PluginState");
    hostState.createNewChildElement ("IComponent")->addTextElement (componentState.toBase64Encoding());
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (hostState, chunk);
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
        const auto difference = waitForPicture (window, *editor, reference, shown);

        EXPECT_EQ (editor->getWidth(), c.width);
        EXPECT_EQ (editor->getHeight(), c.height);

        if (difference < 0.0 || difference >= tolerance)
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
                              << " on average (bound " << tolerance << "); the window was " << where;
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
