#include "EditorFixture.h"

#include "base/AudioProcessorKestrin.h"

// The window's zoom and the open Response view: how they scale the window and how they travel
// in the saved state, including through a version that does not know them.

namespace
{
juce::MemoryBlock saved (MainAudioProcessor& p)
{
    juce::MemoryBlock chunk;
    p.getStateInformation (chunk);
    return chunk;
}

std::unique_ptr<juce::XmlElement> settingsOf (const juce::MemoryBlock& chunk)
{
    return juce::AudioProcessor::getXmlFromBinary (chunk.getData(), (int) chunk.getSize());
}

juce::MemoryBlock withAttributes (MainAudioProcessor& p,
                                  const std::vector<std::pair<const char*, const char*>>& attributes)
{
    auto xml = settingsOf (saved (p));
    for (const auto& [name, value] : attributes)
        xml->setAttribute (name, value);
    juce::MemoryBlock chunk;
    juce::AudioProcessor::copyXmlToBinary (*xml, chunk);
    return chunk;
}

class EditorZoom : public EditorFixture
{
};

TEST_F (EditorZoom, ScalesTheWholeWindowAndRemembersTheChoice)
{
    struct Step
    {
        int percent, width, height;
    };
    const Step steps[] = {
        { 125, 333, 683 }, { 150, 399, 819 }, { 175, 466, 956 }, { 200, 532, 1092 }, { 100, 266, 546 }
    };

    auto& e = openEditor();
    for (const auto& step : steps)
    {
        e.SetZoomPercent (step.percent);
        EXPECT_EQ (e.getWidth(), step.width) << step.percent;
        EXPECT_EQ (e.getHeight(), step.height) << step.percent;
        EXPECT_EQ (processor.editorSettings.GetZoomPercent(), step.percent);
        // The layout itself does not move: children keep their bounds under one scale.
        EXPECT_EQ (e.mainArea.getBounds(), juce::Rectangle<int> (10, 37, 500, 477));
        EXPECT_EQ (e.mainArea.getTransform(), juce::AffineTransform::scale ((float) step.percent / 100.0f));
    }

    e.SetZoomPercent (150);
    click (e.responseButton);
    EXPECT_EQ (e.getWidth(), 780);
}

TEST_F (EditorZoom, AStateWithZoomAndPanelOpensTheEditorThatWay)
{
    MainAudioProcessor source;
    const auto chunk = withAttributes (source, { { "ui_zoom", "150" } });
    processor.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (openEditor().getWidth(), 399);
    EXPECT_EQ (editor->getHeight(), 819);
    editor.reset();

    const auto withPanel = withAttributes (source, { { "ui_panel", "response" } });
    processor.setStateInformation (withPanel.getData(), (int) withPanel.getSize());
    auto& e = openEditor();
    EXPECT_EQ (e.getWidth(), 520);
    EXPECT_EQ (e.getHeight(), 546);
    EXPECT_TRUE (e.responseView.isVisible());
}

TEST_F (EditorZoom, RoundTripsThroughTheState)
{
    processor.editorSettings.SetZoomPercent (175);
    processor.editorSettings.SetResponseOpen (true);
    const auto chunk = saved (processor);
    const auto xml = settingsOf (chunk);
    EXPECT_EQ (xml->getStringAttribute ("ui_zoom"), "175");
    EXPECT_EQ (xml->getStringAttribute ("ui_panel"), "response");

    MainAudioProcessor loaded;
    loaded.setStateInformation (chunk.getData(), (int) chunk.getSize());
    EXPECT_EQ (loaded.editorSettings.GetZoomPercent(), 175);
    EXPECT_TRUE (loaded.editorSettings.IsResponseOpen());

    // Back at 100 % with the view closed, the attributes leave the state again.
    loaded.editorSettings.SetZoomPercent (100);
    loaded.editorSettings.SetResponseOpen (false);
    const auto plain = settingsOf (saved (loaded));
    EXPECT_FALSE (plain->hasAttribute ("ui_zoom"));
    EXPECT_FALSE (plain->hasAttribute ("ui_panel"));
}

TEST_F (EditorZoom, AStateWithoutThemOrWithNonsenseOpensAtDefaults)
{
    const std::vector<std::pair<const char*, const char*>> cases[] = {
        {},
        { { "ui_zoom", "abc" } },
        { { "ui_zoom", "1000" } },
        { { "ui_zoom", "-150" } },
        { { "ui_zoom", "150.5" } },
        { { "ui_zoom", "99" }, { "ui_panel", "lfo" } },
    };

    for (const auto& attributes : cases)
    {
        MainAudioProcessor source, loaded;
        loaded.editorSettings.SetZoomPercent (200);
        loaded.editorSettings.SetResponseOpen (true);
        const auto chunk = withAttributes (source, attributes);
        loaded.setStateInformation (chunk.getData(), (int) chunk.getSize());
        EXPECT_EQ (loaded.editorSettings.GetZoomPercent(), 100);
        EXPECT_FALSE (loaded.editorSettings.IsResponseOpen());
    }
}

TEST_F (EditorZoom, AnEarlierVersionKeepsTheAttributesItDoesNotKnow)
{
    processor.editorSettings.SetZoomPercent (150);
    processor.editorSettings.SetResponseOpen (true);
    const auto chunk = saved (processor);

    // The base class's own load and save, which know nothing of the editor's settings.
    MainAudioProcessor earlier;
    earlier.juce::AudioProcessorKestrin::setStateInformation (chunk.getData(), (int) chunk.getSize());
    juce::MemoryBlock resaved;
    earlier.juce::AudioProcessorKestrin::getStateInformation (resaved);

    const auto xml = settingsOf (resaved);
    EXPECT_EQ (xml->getStringAttribute ("ui_zoom"), "150");
    EXPECT_EQ (xml->getStringAttribute ("ui_panel"), "response");

    MainAudioProcessor later;
    later.setStateInformation (resaved.getData(), (int) resaved.getSize());
    EXPECT_EQ (later.editorSettings.GetZoomPercent(), 150);
    EXPECT_TRUE (later.editorSettings.IsResponseOpen());
}

TEST_F (EditorZoom, PaintsCrispAtTwiceTheSize)
{
    // A zoomed window is drawn at its size, not stretched: the title's glyph edges are as
    // sharp at 200 % as at 100 %, so the share of pixels between background and text grows
    // only with the outline's length, not with blur.
    auto& e = openEditor();
    const auto small = e.createComponentSnapshot (e.getLocalBounds());
    e.SetZoomPercent (200);
    const auto large = e.createComponentSnapshot (e.getLocalBounds());
    ASSERT_EQ (large.getWidth(), 2 * small.getWidth());

    const auto blendedShare = [] (const juce::Image& image, juce::Rectangle<int> area)
    {
        int blended = 0, total = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x, ++total)
            {
                const auto level = image.getPixelAt (x, y).getBrightness();
                if (level > 0.1f && level < 0.55f)
                    ++blended;
            }
        return (double) blended / total;
    };
    const juce::Rectangle<int> title (0, 0, 266, 22);
    EXPECT_LT (blendedShare (large, title * 2), 0.75 * blendedShare (small, title));
}
} // namespace

namespace
{
TEST_F (EditorZoom, AHostsContentScaleMultipliesTheZoom)
{
    // What JUCE's VST3 client does when the host sets a content scale: one transform on the
    // editor itself, which the host's frame is sized from.
    auto& e = openEditor();
    e.SetZoomPercent (150);
    e.setScaleFactor (2.0f);
    EXPECT_EQ (e.getBoundsInParent(), juce::Rectangle<int> (0, 0, 798, 1638));

    e.SetZoomPercent (100);
    EXPECT_EQ (e.getBoundsInParent(), juce::Rectangle<int> (0, 0, 532, 1092));

    // Painted at that scale, the window is filled to its edges.
    const auto image = e.createComponentSnapshot (e.getLocalBounds(), true, 2.0f);
    EXPECT_EQ (image.getWidth(), 532);
    EXPECT_EQ (image.getPixelAt (530, 1090), juce::Colour (0xff404040));
}
} // namespace
